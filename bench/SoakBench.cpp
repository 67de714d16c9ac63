// Whether the program holds steady over a long session: the window runs
// (under Xvfb, ./dev soak) while a loop switches through every tab, opens
// and closes the tray panel, scans a Downloads tree and reloads the disk
// list. Every 10 seconds the resident memory, the open descriptors and the
// threads are sampled; after the first minute none may grow beyond what
// that minute reached (memory by more than kRssSlackKb; threads and
// descriptors beyond its end, once what the start used has gone). Exit
// status 1 when one does. Everything the window writes goes to a temporary
// home.
#include "cleanup/CleanUpViewController.h"
#include "cleanup/DownloadViewController.h"
#include "disk/DiskManagerViewController.h"
#include "app/AppDelegate.h"
#include "base/Dispatch.h"
#include "app/MainViewController.h"
#include "app/MyNSApplication.h"
#include "base/settings/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kSampleSeconds = 10;
constexpr int kWarmUpSeconds = 60;
// Allocators keep freed pages for a while, and the pixmap cache fills to
// its limit as long as the window runs; growth within this is noise.
constexpr qint64 kRssSlackKb = 4 * 1024;
static_assert(MyNSApplication::kPixmapCacheKb < kRssSlackKb, "a full pixmap cache alone would pass for growth");

struct Sample {
    int second = 0;
    qint64 rssKb = 0;
    int descriptors = 0;
    int threads = 0;
};

Sample sample(int second)
{
    Sample s;
    s.second = second;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                s.rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
            else if (line.startsWith("Threads:"))
                s.threads = line.mid(8).trimmed().toInt();
        }
    }
    s.descriptors = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
    return s;
}

// A home of its own: settings, caches, the runtime folder and a Downloads
// tree of 100 folders of 30 files to scan.
void makeHome(const QTemporaryDir& root)
{
    const QString home = root.filePath(QStringLiteral("home"));
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = QString::fromLatin1(name) == QLatin1String("HOME") ? home : root.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, QFile::encodeName(path));
    }
    // Switch states are read, and anything written stays in this process.
    qputenv("GSETTINGS_BACKEND", "memory");
    const QString downloads = home + QStringLiteral("/Downloads");
    for (int folder = 0; folder < 100; ++folder) {
        const QString dir = downloads + QStringLiteral("/folder %1").arg(folder);
        QDir().mkpath(dir);
        for (int file = 0; file < 30; ++file) {
            QFile out(dir + QStringLiteral("/file %1.bin").arg(file));
            if (out.open(QIODevice::WriteOnly))
                out.write(QByteArray(512 * (file + 1), 'z'));
        }
    }
}

// One step of the loop a second; a step that opens a modal dialog returns
// first and the dialog is closed by a later step.
class Driver {
public:
    explicit Driver(AppDelegate& delegate) : delegate_(delegate)
    {
        for (const QString& id : MainViewController::toolIds())
            steps_.push_back([this, id] { delegate_.changeSelectTypeWithIdStr(id); });
        // The window's own button: without a tray it is what opens the panel.
        steps_.push_back([this] {
            if (auto* button = delegate_.mainWC()->findChild<QToolButton*>(QStringLiteral("panelButton")))
                button->click();
        });
        steps_.push_back([this] {
            if (delegate_.startBarView())
                delegate_.startBarView()->cleanWindow();
        });
        steps_.push_back([this] {
            delegate_.changeSelectTypeWithIdStr(QStringLiteral("Cleanup"));
            if (auto* cleanup = delegate_.mainWC()->findChild<CleanUpViewController*>())
                QTimer::singleShot(0, cleanup, &CleanUpViewController::cleanDownload);
        });
        steps_.push_back([this] { closeScanWhenDone(); });
        steps_.push_back([this] {
            delegate_.changeSelectTypeWithIdStr(QStringLiteral("DiskManager"));
            if (auto* disks = delegate_.mainWC()->findChild<DiskManagerViewController*>())
                disks->reLoadVolumes();
        });
    }

    void step()
    {
        if (waitingForScan_) {
            closeScanWhenDone();
            return;
        }
        steps_[next_]();
        next_ = (next_ + 1) % steps_.size();
    }

private:
    void closeScanWhenDone()
    {
        auto* cleanup = delegate_.mainWC()->findChild<CleanUpViewController*>();
        DownloadViewController* scan = cleanup ? cleanup->downloadView() : nullptr;
        waitingForScan_ = scan && scan->isScan();
        if (!waitingForScan_ && scan && scan->superDelegate)
            scan->superDelegate->reject();
    }

    AppDelegate& delegate_;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    bool waitingForScan_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    const int minutes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    makeHome(root);

    MyNSApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvorn"));
    QCoreApplication::setApplicationName(QStringLiteral("zelvorn-soak"));
    QApplication::setQuitOnLastWindowClosed(false);
    SettingsStore::seedFromBundle();
    // Not a first start: nothing is reported to the project's server.
    SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
    AppDelegate::awakeFromNib();
    Dispatch::setMainThreadShowsWindows(true);
    AppDelegate::Options options;
    options.trayAvailable = false;
    AppDelegate delegate(options);
    if (!delegate.applicationDidFinishLaunching())
        return 2;

    Driver driver(delegate);
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&driver] { driver.step(); });
    steps.start(1000);

    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const Sample s = sample(int(clock.elapsed() / 1000));
        samples.push_back(s);
        std::printf("%4d s  rss %7.1f MB  descriptors %4d  threads %3d\n", s.second, double(s.rssKb) / 1024.0, s.descriptors, s.threads);
        std::fflush(stdout);
        if (s.second >= minutes * 60 && steps.isActive()) {
            // The last step may have queued a dialog: it opens, and closes
            // with the exit, inside the loop. Opened after the loop, while
            // background work finishes, nothing would close it.
            steps.stop();
            QTimer::singleShot(2000, [] { QCoreApplication::exit(0); });
        }
    });
    sampler.start(kSampleSeconds * 1000);
    app.exec();
    steps.stop();
    sampler.stop();
    Dispatch::finishBackgroundWork();

    // Threads the start used once, and their descriptors, stay until they
    // have been idle for Dispatch::kIdleThreadSeconds; counted in, they
    // would hide as much growth later.
    constexpr int kSettledSeconds = Dispatch::kIdleThreadSeconds + kSampleSeconds;
    static_assert(kSettledSeconds < kWarmUpSeconds, "no reading of the settled window");
    Sample warm;
    for (const Sample& s : samples) {
        if (s.second > kWarmUpSeconds)
            continue;
        warm.rssKb = std::max(warm.rssKb, s.rssKb);
        if (s.second < kSettledSeconds)
            continue;
        warm.descriptors = std::max(warm.descriptors, s.descriptors);
        warm.threads = std::max(warm.threads, s.threads);
    }
    bool steady = true;
    for (const Sample& s : samples) {
        if (s.second <= kWarmUpSeconds)
            continue;
        const auto grew = [&](const char* what, qint64 value, qint64 limit) {
            if (value <= limit)
                return;
            std::printf("grew after the first minute: %s %lld at %d s, at most %lld in the first minute\n", what, (long long)value,
                        s.second, (long long)limit);
            steady = false;
        };
        grew("resident kB", s.rssKb, warm.rssKb + kRssSlackKb);
        grew("descriptors", s.descriptors, warm.descriptors);
        grew("threads", s.threads, warm.threads);
    }
    std::printf("%s\n", steady ? "steady" : "not steady");
    return steady ? 0 : 1;
}
