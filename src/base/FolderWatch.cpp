/*
 * Keeps a QFileSystemWatcher matched to a set of folders that may move or not exist yet. start()
 * creates the watcher; each event restarts one timer, and when it runs out the set is asked for
 * again, the watches are adjusted and changed() goes out.
 */
#include "base/FolderWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

FolderWatch::FolderWatch(std::function<QStringList()> folders, QStringList filePatterns, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), filePatterns_(std::move(filePatterns))
{
    coalesce_.setSingleShot(true);
    coalesce_.setInterval(kCoalesceMs);
    connect(&coalesce_, &QTimer::timeout, this, [this] {
        watchFolders();
        emit changed();
    });
}

void FolderWatch::start()
{
    if (watcher_)
        return;
    watcher_ = new QFileSystemWatcher(this);
    // Starting a running timer restarts it, so events at 0, 150 and 300 ms give one signal at
    // about 500 ms.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { coalesce_.start(); });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { coalesce_.start(); });
    watchFolders();
}

void FolderWatch::watchFolders()
{
    if (!watcher_)
        return;
    QStringList wanted;
    for (QString folder : folders_()) {
        // With only /a present, /a/b/c ends at /a; several missing folders may meet there, and the
        // check below keeps it once.
        while (!folder.isEmpty() && !QFileInfo(folder).isDir() && folder != QDir::rootPath())
            folder = QFileInfo(folder).path();
        if (!QFileInfo(folder).isDir() || wanted.contains(folder))
            continue;
        wanted << folder;
        if (filePatterns_.isEmpty())
            continue;
        // A folder does not report a file edited in place.
        for (const QFileInfo& entry : QDir(folder).entryInfoList(filePatterns_, QDir::Files))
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
