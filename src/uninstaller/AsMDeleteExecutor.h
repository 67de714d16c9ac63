#pragma once

#include "fs/TreeRemoval.h"
#include "uninstaller/AMAppItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Told about every finished item, on the remover's worker thread.
class AsMDeleteExecutorDelegate {
public:
    virtual ~AsMDeleteExecutorDelegate() = default;
    // The item is gone; bytesFreed is what its removal freed.
    virtual void deleteRelatedFile(const AppItemRef& item, quint64 bytesFreed) = 0;
    // The item stayed, for the reason given in the user's words.
    virtual void deleteRelatedFileFail(const AppItemRef& item, const QString& reason) = 0;
};

// What a removal may touch, judged on where an item was when it was listed
// (its folder with links resolved then): an application at any depth below
// an application folder, or an entry directly inside one of the folders
// related files are looked for in; never those folders themselves, a
// folder holding one of them, the home folder or "/".
class RemovalScope {
public:
    RemovalScope(const QStringList& applicationFolders, const QStringList& relatedFolders, const QString& home);
    // The folders of the running platform.
    static RemovalScope current();

    Result permits(const AMAppItem& item) const;

private:
    bool isProtected(const QString& path) const;

    // Each as named and, where it exists, with links resolved.
    QStringList applicationFolders_;
    QStringList relatedFolders_;
    QStringList homes_;
};

// Deletes confirmed items for good. A run removes the applications first and
// the files an application left only once it is gone (an application the
// user chose to keep leaves its ticked files to go). A running application
// is ended first, as the task manager ends it; one that still runs stays.
// Each item is removed beneath the folder it was listed in, opened again
// without links and checked, so nothing that took its place and nothing
// behind a link goes. What the user's rights cannot remove goes, in one
// request per run, to the removal with administrator rights. A Flatpak
// application goes through flatpak instead. An item counts as removed only
// when it is gone.
class AsMDeleteExecutor : public std::enable_shared_from_this<AsMDeleteExecutor> {
public:
    // How an entry is removed with the user's own rights; tests that run
    // with every right put one there that refuses.
    using Remover = std::function<RemovalReport(int folderFd, const char* name, const FileIdentity* expected)>;

    explicit AsMDeleteExecutor(RemovalScope scope = RemovalScope::current(), Remover userRemoval = &TreeRemoval::removeEntry);
    ~AsMDeleteExecutor();

    // A delegate that goes away sets none first; a run then goes on silently.
    void setDelegate(AsMDeleteExecutorDelegate* delegate);

    // Copies the list and removes its items on the uninstaller's queue;
    // returns at once. The run keeps the executor alive.
    void executeDelete(const QList<AppItemRef>& items);
    // The same run on the calling thread; true when every item is gone.
    bool runDelete(const QList<AppItemRef>& items);
    // A run of one item.
    bool removeTrahFile(const AppItemRef& item);

    // True after administrator rights were given in this executor's life.
    bool isValidAuth() const { return isValidAuth_; }

private:
    struct Step;
    void removeApplication(Step& step);
    void removeWithUserRights(Step& step);
    void removeWithAdministratorRights(QList<Step>& steps);
    void finished(const Step& step);

    RemovalScope scope_;
    Remover userRemoval_;
    std::mutex delegateMutex_;
    AsMDeleteExecutorDelegate* delegate_ = nullptr;
    std::atomic<bool> isValidAuth_ = false;
};
