#include "startup/StartupItems.h"

#include "platform/Platform.h"
#include "shell/Dispatch.h"
#include "shell/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>

namespace {

Dispatch::SerialQueue& startupQueue()
{
    return Dispatch::queue(QStringLiteral("startup"));
}

// Bursts of file events (an editor's temporary file, a copy in steps) make
// one refresh.
constexpr int kCoalesceMs = 200;

} // namespace

StartupItems::StartupItems(QObject* parent) : QObject(parent)
{
    coalesce_.setSingleShot(true);
    coalesce_.setInterval(kCoalesceMs);
    connect(&coalesce_, &QTimer::timeout, this, [this] {
        watchFolders();
        refreshAfterChange();
    });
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
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        if (QFileInfo(*it).isDir())
            return *it;
    }
    return QDir::homePath();
}

void StartupItems::getAllItmes()
{
    if (watcher_)
        return;
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { coalesce_.start(); });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { coalesce_.start(); });
    watchFolders();
}

void StartupItems::watchFolders()
{
    if (!watcher_)
        return;
    // A folder that does not exist yet is watched through its nearest
    // existing parent, so its creation is seen too. The entries themselves
    // are watched as well: a folder does not report a file edited in place.
    QStringList wanted;
    for (QString folder : Platform::current().loginItems().watchedFolders()) {
        while (!folder.isEmpty() && !QFileInfo(folder).isDir() && folder != QDir::rootPath())
            folder = QFileInfo(folder).path();
        if (!QFileInfo(folder).isDir() || wanted.contains(folder))
            continue;
        wanted << folder;
        for (const QFileInfo& entry : QDir(folder).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files))
            wanted << entry.filePath();
    }
    const QStringList watched = watcher_->directories() + watcher_->files();
    for (const QString& path : watched) {
        if (!wanted.contains(path))
            watcher_->removePath(path);
    }
    for (const QString& path : std::as_const(wanted)) {
        if (!watched.contains(path))
            watcher_->addPath(path);
    }
}

void StartupItems::updateLoginItemsList()
{
    if (isScan_)
        return;
    isScan_ = true;
    changedDuringScan_ = false;
    allItems_.clear();
    emit itemsChanged();
    Dispatch::onResult(startupQueue(), this, &StartupItems::scan, [this](ResultOf<LoginStartItems> rows) {
        rows.warnIfFailed(lcStartup(), "Reading the login items");
        allItems_ = rows.value();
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
            refreshAfterChange();
        });
}

void StartupItems::removeItem(const std::shared_ptr<ASLoginStartItem>& item)
{
    if (!item)
        return;
    Dispatch::onResult(
        startupQueue(), this, [entry = item->entry] { return Platform::current().loginItems().removeItem(entry); },
        [this](const Result& result) {
            if (!result.warnIfFailed(lcStartup(), "Removing a login item"))
                emit actionFailed(result.describe());
            refreshAfterChange();
        });
}
