#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileSystemWatcher;

// Tells when folders change: an entry added, removed or renamed in one of
// them, or (for names matching the patterns) a file edited in place. A
// folder that does not exist yet is watched through its nearest existing
// parent, so its creation is seen too. Changes that come close together
// make one signal. Main thread.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    // folders is asked again after every change: the set may move.
    FolderWatch(std::function<QStringList()> folders, QStringList filePatterns = {}, QObject* parent = nullptr);

    void start();
    bool isStarted() const { return watcher_ != nullptr; }

    static constexpr int kCoalesceMs = 200;

signals:
    void changed();

private:
    void watchFolders();

    std::function<QStringList()> folders_;
    QStringList filePatterns_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer coalesce_;
};
