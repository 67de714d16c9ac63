/*
 * Reads, adds and removes login items on one named work queue and keeps the result as shared rows.
 * A refresh empties the rows, scans on the queue and stores what comes back; adding and removing
 * leave the rows alone and ask for a refresh once they have ended. Folder changes take the same
 * path through refreshAfterChange. Two flags tie this together: one says a scan is running, the
 * other that the list changed meanwhile and must be read once more.
 */
#include "startup/StartupItems.h"

#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/FolderWatch.h"
#include "base/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

Dispatch::SerialQueue& startupQueue()
{
    return Dispatch::queue(QStringLiteral("startup"));
}

} // namespace

StartupItems::StartupItems(QObject* parent)
    : QObject(parent)
    // The entries themselves are watched too: an entry edited in place is
    // no change of its folder.
    , watch_(new FolderWatch([] { return Platform::current().loginItems().watchedFolders(); }, {QStringLiteral("*.desktop")}, this))
{
    connect(watch_, &FolderWatch::changed, this, &StartupItems::refreshAfterChange);
}

StartupItems::~StartupItems() = default;

ResultOf<LoginStartItems> StartupItems::scan()
{
    ResultOf<QList<LoginItem>> listed = Platform::current().loginItems().loginItems();
    if (!listed)
        return Result(listed);
    LoginStartItems rows;
    rows.reserve(listed.value().size());
    for (LoginItem& item : listed.value())
        rows << std::make_shared<ASLoginStartItem>(std::move(item));
    return rows;
}

QString StartupItems::chooserStartFolder()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // Walked from the back: for folders A, B and C where C does not exist, B is returned even if A
    // exists too.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        if (QFileInfo(*it).isDir())
            return *it;
    }
    return QDir::homePath();
}

void StartupItems::getAllItmes()
{
    watch_->start();
}

void StartupItems::updateLoginItemsList()
{
    if (isScan_)
        return;
    isScan_ = true;
    // Changes up to here are covered by the scan about to start; only later ones need another.
    changedDuringScan_ = false;
    allItems_.clear();
    emit itemsChanged();
    Dispatch::onResult(startupQueue(), this, &StartupItems::scan, [this](ResultOf<LoginStartItems> rows) {
        rows.warnIfFailed(lcStartup(), "Reading the login items");
        allItems_ = rows.value();
        // Cleared before the signals and the repeat below, because updateLoginItemsList returns at
        // once while it is set.
        isScan_ = false;
        emit itemsChanged();
        emit scanFinished();
        if (changedDuringScan_)
            updateLoginItemsList();
    });
}

void StartupItems::refreshAfterChange()
{
    if (isScan_)
        changedDuringScan_ = true;
    else
        updateLoginItemsList();
}

void StartupItems::addItem(const QString& path)
{
    Dispatch::onResult(
        startupQueue(), this, [path] { return Platform::current().loginItems().addItem(QFile::encodeName(path)); },
        [this](const Result& result) {
            if (!result.warnIfFailed(lcStartup(), "Adding a login item"))
                emit actionFailed(result.describe());
            // Read back after a failure too, so the rows follow the platform's list and not the
            // request.
            refreshAfterChange();
        });
}

void StartupItems::removeItem(const std::shared_ptr<ASLoginStartItem>& item)
{
    if (!item)
        return;
    // The entry is copied into the task, which therefore does not depend on the row staying in the
    // list.
    Dispatch::onResult(
        startupQueue(), this, [entry = item->entry] { return Platform::current().loginItems().removeItem(entry); },
        [this](const Result& result) {
            if (!result.warnIfFailed(lcStartup(), "Removing a login item"))
                emit actionFailed(result.describe());
            refreshAfterChange();
        });
}
