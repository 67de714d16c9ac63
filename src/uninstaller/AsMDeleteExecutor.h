#pragma once

#include "fs/TreeRemoval.h"
#include "ops/Operation.h"
#include "uninstaller/AMAppItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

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
class AsMDeleteExecutor : public Operation {
    Q_OBJECT
public:
    // How an entry is removed with the user's own rights; tests that run
    // with every right put one there that refuses.
    using Remover = std::function<RemovalReport(int folderFd, const char* name, const FileIdentity* expected)>;

    explicit AsMDeleteExecutor(RemovalScope scope = RemovalScope::current(), Remover userRemoval = &TreeRemoval::removeEntry,
                               QObject* parent = nullptr);

    // What the next run takes. finished() lists them in this order, each
    // under its path.
    void setItems(const QList<AppItemRef>& items);
    // Something is chosen; each item is judged against the scope as it goes.
    Result canRun() const override;
    QString description() const override;

    // Sets the items and runs on the uninstaller's queue; returns at once.
    void executeDelete(const QList<AppItemRef>& items);
    // The same run in place; true when every item is gone.
    bool runDelete(const QList<AppItemRef>& items);
    // A run of one item.
    bool removeTrahFile(const AppItemRef& item);

    // True after administrator rights were given in this executor's life.
    bool isValidAuth() const { return *isValidAuth_; }

protected:
    Job makeJob() const override;
    Dispatch::SerialQueue& queue() const override;

private:
    RemovalScope scope_;
    Remover userRemoval_;
    QList<AppItemRef> items_;
    // Shared with the runs, which outlive nothing but may outlive this.
    std::shared_ptr<std::atomic<bool>> isValidAuth_ = std::make_shared<std::atomic<bool>>(false);
};
