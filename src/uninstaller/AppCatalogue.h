#pragma once

#include "uninstaller/AMAppItem.h"

#include <QList>

class FolderWatch;
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

// The installed applications, found on the uninstaller's queue and handed to
// the main thread in ordered batches as the walk goes (a batch at most every
// 50 ms). Records enter with the size "0KB"; nothing is measured here.
class AppCatalogue : public QObject {
    Q_OBJECT
public:
    explicit AppCatalogue(QObject* parent = nullptr);
    ~AppCatalogue() override;

    // Starts a walk of the folders (a running one is left to end unheard).
    void begimScanFile(const QStringList& searchPaths);
    bool isScanning() const { return scanning_; }

    // The whole walk on the calling thread.
    static QList<AppItemRef> scan(const QStringList& searchPaths);

    // From now on changedOnDisk tells when an application or desktop entry
    // comes or goes in the search folders.
    void followChanges(const QStringList& searchPaths);

signals:
    void applicationsFound(const QList<AppItemRef>& records);
    void scanFinished();
    void changedOnDisk();

private:
    bool scanning_ = false;
    FolderWatch* watch_ = nullptr;
    // Tells a superseded walk that nobody listens any more.
    std::shared_ptr<std::atomic<bool>> current_;
};
