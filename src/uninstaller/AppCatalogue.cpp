/*
 * Turns installed applications into AMAppItem records, either in one blocking pass or on a
 * background queue that posts batches to the main thread. Each background walk owns a shared flag;
 * a newer walk or the destructor clears it, and batches still on their way are then dropped.
 */
#include "uninstaller/AppCatalogue.h"

#include "platform/InstalledApps.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/FolderWatch.h"
#include "uninstaller/RelatedAppFilesScanner.h"

#include <QElapsedTimer>
#include <QPointer>

#include <utility>

namespace {

constexpr int kBatchMs = 50;

} // namespace

AppCatalogue::AppCatalogue(QObject* parent) : QObject(parent) {}

AppCatalogue::~AppCatalogue()
{
    if (current_)
        *current_ = false;
}

QList<AppItemRef> AppCatalogue::scan(const QStringList& searchPaths)
{
    QList<AppItemRef> records;
    Platform::current().installedApps().applicationsInPaths(
        searchPaths, [&records](const InstalledApp& app) { records << RelatedAppFilesScanner::constructItem(app, 1); });
    return records;
}

void AppCatalogue::followChanges(const QStringList& searchPaths)
{
    // The first call's folders stay in force; later calls change nothing.
    if (watch_)
        return;
    watch_ = new FolderWatch([searchPaths] { return searchPaths; }, {}, this);
    connect(watch_, &FolderWatch::changed, this, &AppCatalogue::changedOnDisk);
    watch_->start();
}

void AppCatalogue::begimScanFile(const QStringList& searchPaths)
{
    if (current_)
        *current_ = false;
    auto live = std::make_shared<std::atomic<bool>>(true);
    current_ = live;
    scanning_ = true;
    QPointer<AppCatalogue> self(this);
    auto hand = [self, live](QList<AppItemRef> batch, bool last) {
        Dispatch::main([self, live, batch = std::move(batch), last] {
            // Checked on delivery, since a batch may have been posted before its walk was
            // superseded. This also keeps an old walk's last batch from clearing scanning_ while a
            // newer one runs.
            if (!self || !*live)
                return;
            if (!batch.isEmpty())
                emit self->applicationsFound(batch);
            if (last) {
                self->scanning_ = false;
                emit self->scanFinished();
            }
        });
    };
    Dispatch::global([searchPaths, live, hand] {
        QList<AppItemRef> batch;
        QElapsedTimer sinceHandOver;
        sinceHandOver.start();
        Platform::current().installedApps().applicationsInPaths(searchPaths, [&](const InstalledApp& app) {
            // A superseded walk still visits the remaining applications but builds no records for
            // them.
            if (!*live)
                return;
            batch << RelatedAppFilesScanner::constructItem(app, 1);
            // The time is looked at only when an application arrives: with arrivals at 10, 30 and
            // 60 ms, the third sends all three.
            if (sinceHandOver.elapsed() >= kBatchMs) {
                hand(std::exchange(batch, {}), false);
                sinceHandOver.restart();
            }
        });
        // Sent even when empty, because the last flag is what ends the scan.
        hand(batch, true);
    });
}
