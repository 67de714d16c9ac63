#pragma once

#include "uninstaller/AMAppItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

// Told about every finished item, on the remover's worker thread.
class AsMDeleteExecutorDelegate {
public:
    virtual ~AsMDeleteExecutorDelegate() = default;
    virtual void deleteRelatedFile(const AppItemRef& item) = 0;
    virtual void deleteRelatedFileFail(const AppItemRef& item, const QString& reason) = 0;
};

// What a removal may touch: an application's own path (not reached through a
// link below its search folder) or an entry directly inside one of the
// folders related files are looked for in; never those folders themselves,
// a folder holding one of them, the home folder or "/".
class RemovalScope {
public:
    RemovalScope(QStringList applicationFolders, QStringList relatedFolders, QString home);
    // The folders of the running platform.
    static RemovalScope current();

    Result permits(const AMAppItem& item) const;

private:
    bool isProtected(const QString& path) const;

    QStringList applicationFolders_;
    QStringList relatedFolders_;
    QString home_;
};

// Deletes confirmed items for good, one after another: first with the
// user's rights ("/bin/rm -rf PATH"), then once more with administrator
// rights for what the user may not delete. A Flatpak application goes
// through flatpak instead. An item counts as removed only when it is gone.
class AsMDeleteExecutor : public std::enable_shared_from_this<AsMDeleteExecutor> {
public:
    // userRemoveTool is the program of the removal with the user's own
    // rights ("/bin/rm"); tests that run with every right put one there that
    // refuses.
    explicit AsMDeleteExecutor(RemovalScope scope = RemovalScope::current(), QString userRemoveTool = QStringLiteral("/bin/rm"));
    ~AsMDeleteExecutor();

    // A delegate that goes away sets none first; a run then goes on silently.
    void setDelegate(AsMDeleteExecutorDelegate* delegate);

    // Copies the list and removes its items on the uninstaller's queue;
    // returns at once. The run keeps the executor alive.
    void executeDelete(const QList<AppItemRef>& items);
    // Removes one item and tells the delegate; true when it is gone.
    bool removeTrahFile(const AppItemRef& item);
    // "/bin/rm -rf PATH" with administrator rights; true when it printed
    // nothing and the item is gone.
    bool authDeleteAtPath(const QString& path);

    // True after administrator rights were given in this executor's life.
    bool isValidAuth() const { return isValidAuth_; }

private:
    void finished(const AppItemRef& item, bool removed, const QString& reason);

    RemovalScope scope_;
    QString userRemoveTool_;
    std::mutex delegateMutex_;
    AsMDeleteExecutorDelegate* delegate_ = nullptr;
    std::atomic<bool> isValidAuth_ = false;
};
