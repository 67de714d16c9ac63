// zelvorn-screenshots DIR: renders the controls and windows into DIR.
#include "app/Gallery.h"
#include "app/Screenshots.h"
#include "disk/DiskBoxViewController.h"
#include "disk/DiskManagerViewController.h"
#include "disk/FormatEndViewController.h"
#include "disk/MakeSureFormatViewController.h"
#include "disk/VolumeOperations.h"
#include "cleanup/CleanupRemoval.h"
#include "cleanup/DownloadViewController.h"
#include "cleanup/ProgressViewController.h"
#include "platform/Platform.h"
#include "base/settings/SettingsStore.h"
#include "launchers/AboutThisMacViewController.h"
#include "launchers/QuickVisitViewController.h"
#include "app/AboutViewController.h"
#include "base/Dispatch.h"
#include "base/InterfaceLanguage.h"
#include "app/MainViewController.h"
#include "base/format/RemovalText.h"
#include "update/QBCheckUpdateViewController.h"
#include "startup/StartupItems.h"
#include "startup/StartupItemsViewController.h"
#include "statuspanel/CustomSlider.h"
#include "ui/MStatusAttachedWindow.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/StatusAttachedWindow.h"
#include "statuspanel/StatusView.h"
#include "switches/SwitchStates.h"
#include "statuspanel/SystemActions.h"
#include "taskmanager/TaskManager.h"
#include "taskmanager/TaskManagerViewController.h"
#include "ui/ConfirmViewController.h"
#include "ui/TransientNote.h"

#include <QApplication>
#include <QFileDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

// Sample content (file, folder and application names, notes) in the
// language of the shots.
QString sample(const char* chinese, const char* english)
{
    return QString::fromUtf8(InterfaceLanguage::current() == InterfaceLanguage::Language::Chinese ? chinese : english);
}

// A backlight at 80 % in a /sys of the shots' own; read once the platform
// is loaded again.
void useDemoBacklight(const QString& home)
{
    const QString backlight = home + QStringLiteral("/sys/class/backlight/demo_backlight");
    QDir().mkpath(backlight);
    for (const auto& [name, level] : {std::pair("max_brightness", "100\n"), std::pair("brightness", "80\n")}) {
        QFile file(backlight + QLatin1Char('/') + QLatin1String(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(level);
    }
    qputenv("ZELVORN_SYS_ROOT", (home + QStringLiteral("/sys")).toUtf8());
}

// A desktop of the shots' own: the switch settings on a key file, with a
// few switches on, so the grids show a mix of states. No GNOME Shell runs,
// so its desktop icons and Dock show as not offered.
void useDemoDesktop(const QString& home)
{
    const QString schemas = home + QStringLiteral("/schemas");
    QDir().mkpath(schemas);
    const QDir fixtures(QStringLiteral(ZELVORN_SCHEMA_FIXTURES));
    for (const QString& file : fixtures.entryList({QStringLiteral("*.gschema.xml")}))
        QFile::copy(fixtures.filePath(file), schemas + QLatin1Char('/') + file);
    QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas});
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8());
    // The switches offer what the running desktop uses: a GNOME session here.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    const QStringList settings[] = {
        {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), QStringLiteral("prefer-dark")},
        // GTK 4's is the one read first.
        {QStringLiteral("org.gtk.gtk4.Settings.FileChooser"), QStringLiteral("show-hidden"), QStringLiteral("true")},
        {QStringLiteral("org.gnome.settings-daemon.plugins.color"), QStringLiteral("night-light-enabled"), QStringLiteral("true")},
    };
    for (const QStringList& setting : settings)
        QProcess::execute(QStringLiteral("gsettings"), QStringList{QStringLiteral("set")} + setting);
    SettingsStore::setValue(QStringLiteral("openNight"), true);
}

// A few applications for the task manager to list: copies of sleep, each
// started by an entry of its own in our private data folder, so the shot
// never shows (or depends on) what runs on this machine. The processes are
// ours and end with this object.
class DemoApplications {
public:
    explicit DemoApplications(const QString& root)
    {
        const struct {
            const char* id;
            const char* name;
            const char* englishName;
            const char* themeIcon;
            const char* glyph;
        } apps[] = {
            {"browser", "网页浏览器", "Web Browser", "web-browser", "ic_open"},
            {"editor", "文本编辑器", "Text Editor", "accessories-text-editor", "ic_docs"},
            {"terminal", "终端", "Terminal", "utilities-terminal", "ic_terminal"},
            {"files", "文件", "Files", "system-file-manager", "ic_disk_but"},
            {"music", "音乐播放器", "Music Player", "multimedia-player", "ic_volume"},
            {"calculator", "计算器", "Calculator", "accessories-calculator", "ic_apps"},
        };
        const QDir dir(root);
        dir.mkpath(QStringLiteral("applications"));
        dir.mkpath(QStringLiteral("programs"));
        for (const auto& app : apps) {
            const QString id = QLatin1String(app.id);
            const QString program = dir.filePath(QStringLiteral("programs/demo-") + id);
            QFile::copy(QStringLiteral("/bin/sleep"), program);
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // The desktop's own artwork where it is installed, else one of ours.
            QString icon = QStringLiteral("/usr/share/icons/Adwaita/48x48/legacy/%1.png").arg(QLatin1String(app.themeIcon));
            if (!QFile::exists(icon)) {
                icon = dir.filePath(id + QStringLiteral(".svg"));
                QFile::copy(QStringLiteral(":/images/%1.svg").arg(QLatin1String(app.glyph)), icon);
            }
            QFile entry(dir.filePath(QStringLiteral("applications/demo-%1.desktop").arg(id)));
            if (entry.open(QIODevice::WriteOnly)) {
                entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nIcon=%3\n")
                                .arg(sample(app.name, app.englishName), program, icon)
                                .toUtf8());
            }
            auto process = std::make_unique<QProcess>();
            process->start(program, {QStringLiteral("300")});
            if (process->waitForStarted(5000))
                processes_.push_back(std::move(process));
        }
    }

    ~DemoApplications()
    {
        for (const auto& process : processes_) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// Lets the views' background work arrive: the list, then a few figure ticks.
void settle(int ms)
{
    // Wait rather than spin: a busy loop of ours would show in the CPU figure.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The switch grids fill in as their probes answer on a worker.
void waitForSwitches()
{
    QElapsedTimer timer;
    timer.start();
    while (SwitchStates::shared().isBusy() && timer.elapsed() < 20000)
        settle(50);
}

// The page as the main window shows it: on white at 0.9, rounded 8.
class PageBackdrop : public QWidget {
public:
    explicit PageBackdrop(QWidget* page)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        page->setParent(this);
        page->move(0, 0);
        setFixedSize(page->size());
    }

protected:
    void paintEvent(QPaintEvent*) override { MainViewController::paintMainBase(this); }
};

// The task manager with two applications ticked and one highlighted.
bool saveTaskManager(const QString& dir)
{
    auto* view = new TaskManagerViewController;
    auto* page = new PageBackdrop(view);
    StatusAttachedWindow window(page, QPointF(300, 0), nullptr, 1, 5.0);
    window.show();
    settle(2500);
    TaskManager* manager = view->taskManager();
    if (manager->allApplications().size() >= 4) {
        manager->changeCloseButtonState(1);
        manager->changeCloseButtonState(3);
        view->listTableView()->selectRow(3);
    }
    return Screenshots::save(&window, dir, QStringLiteral("task-manager"));
}

// The volumes of a captured desktop with a USB stick, never this machine's:
// an lsblk of our own answers from the fixture.
void useDemoDisks(const QString& home)
{
    const QString bin = home + QStringLiteral("/bin");
    QDir().mkpath(bin);
    QFile script(bin + QStringLiteral("/lsblk"));
    if (script.open(QIODevice::WriteOnly)) {
        script.write("#!/bin/sh\nexec cat '" ZELVORN_DISK_FIXTURES "/lsblk-desktop-usb.json'\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    qputenv("PATH", (bin + QLatin1Char(':')).toUtf8() + qgetenv("PATH"));
}

// The disk manager tab, the erase question with its type menu open, and the
// dialog that ends a failed erase.
bool saveDiskManager(const QString& dir)
{
    auto* view = new DiskManagerViewController;
    auto* page = new PageBackdrop(view);
    StatusAttachedWindow window(page, QPointF(300, 0), nullptr, 1, 5.0);
    window.show();
    view->createView();
    QElapsedTimer timer;
    timer.start();
    while ((view->isEmpty() || view->isLoading()) && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    settle(500);
    bool ok = Screenshots::save(&window, dir, QStringLiteral("disk-manager"));

    auto* question = new MakeSureFormatViewController;
    question->setName(QStringLiteral("KINGSTON"), QStringLiteral("MS-DOS FAT32"), EraseVolume::question(QStringLiteral("KINGSTON")));
    PopStatusAttachedWindow questionWindow(question, QPointF(200, 0), nullptr, 1, 5.0);
    questionWindow.show();
    settle(300);
    question->openMenuAction();
    question->mouseEixtView(true);
    settle(300);
    ok &= Screenshots::save(&questionWindow, dir, QStringLiteral("disk-format"));
    // The menu is a window of its own beside the question.
    if (question->typeMenu())
        ok &= Screenshots::save(question->typeMenu()->window(), dir, QStringLiteral("disk-format-menu"));
    question->closeMattachedWindow();

    auto* end = new FormatEndViewController(Result::failure(sample("无法卸载磁盘：资源忙", "Could not unmount the disk: it is busy")));
    PopStatusAttachedWindow endWindow(end, QPointF(200, 0), nullptr, 1, 5.0);
    ok &= Screenshots::save(&endWindow, dir, QStringLiteral("disk-format-end"));
    return ok;
}

// A Downloads folder of our own for the cleanup shots: a few folders of
// sparse files, so sizes look real without using the disk.
void makeDemoDownloads(const QString& downloads)
{
    const struct {
        const char* folder;
        const char* englishFolder;
        int files;
        qint64 size;
    } folders[] = {
        {"电影", "Movies", 400, 90'000'000},  {"安装包", "Installers", 300, 40'000'000}, {"照片", "Photos", 900, 4'500'000},
        {"文档", "Documents", 600, 800'000}, {"音乐", "Music", 500, 6'000'000},
        {"Zelvorn.app/Contents", "Zelvorn.app/Contents", 40, 2'000'000},
    };
    for (const auto& f : folders) {
        const QString folder = downloads + QLatin1Char('/') + sample(f.folder, f.englishFolder);
        QDir().mkpath(folder);
        for (int i = 0; i < f.files; ++i) {
            QFile file(folder + QStringLiteral("/%1.bin").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.resize(f.size + i * 997);
        }
    }
    QFile iso(downloads + QStringLiteral("/ubuntu-24.04-desktop-amd64.iso"));
    if (iso.open(QIODevice::WriteOnly))
        iso.resize(6'114'656'256);
}

// The cleanup tab, the Downloads dialog while it scans, and the removal
// progress dialog.
bool saveCleanup(const QString& dir)
{
    bool ok = true;
    {
        auto* controller = new MainViewController;
        controller->changeTabWithidStr(QStringLiteral("Cleanup"));
        StatusAttachedWindow window(controller, QPointF(300, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QStringLiteral("cleanup"));
    }
    {
        const QString downloads = DownloadViewController::downloadsPath();
        makeDemoDownloads(downloads);
        auto* dialog = new DownloadViewController;
        PopStatusAttachedWindow window(dialog, QPointF(200, 0), nullptr, 1, 5.0);
        window.show();
        dialog->doScanWithPath(downloads);
        // Hold the scan part-way, the way a large folder looks while it is read.
        QElapsedTimer timer;
        timer.start();
        while (dialog->rootNodeArr().size() < 4 && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        dialog->pauseButtonAction();
        settle(700);
        ok &= Screenshots::save(&window, dir, QStringLiteral("cleanup-downloads-scanning"));
        dialog->pauseButtonAction();
        dialog->closeWindow();
    }
    {
        auto* progress = new ProgressViewController;
        PopStatusAttachedWindow window(progress, QPointF(200, 0), nullptr, 1, 5.0);
        progress->changeProgressValue(40, DownloadViewController::downloadsPath() + QLatin1Char('/') + sample("安装包", "Installers"));
        ok &= Screenshots::save(&window, dir, QStringLiteral("cleanup-progress"));
    }
    {
        auto* question = new ConfirmViewController(DownloadViewController::tr("彻底清除所选项目？"),
                                                   CleanupRemoval::deletionText(2742, 16'352'118'000),
                                                   DownloadViewController::tr("彻底清除"));
        PopStatusAttachedWindow window(question, QPointF(200, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QStringLiteral("cleanup-delete-question"));
    }
    {
        auto* progress = new ProgressViewController;
        PopStatusAttachedWindow window(progress, QPointF(200, 0), nullptr, 1, 5.0);
        progress->superDelegate = &window;
        const QString downloads = DownloadViewController::downloadsPath();
        const QString photos = downloads + QLatin1Char('/') + sample("照片", "Photos");
        const QString backup = downloads + QLatin1Char('/') + sample("旧备份", "Old backup");
        progress->showFailures({{photos, sample("这里挂载着另一个文件系统（相机: another file system is mounted there）",
                                                "Another file system is mounted here (camera: another file system is mounted there)")},
                                {backup, leftReasonText(LeftReason::Changed)}});
        progress->changeProgressValue(100, backup);
        ok &= Screenshots::save(&window, dir, QStringLiteral("cleanup-stayed"));
    }
    return ok;
}

// The update dialog in each of its outcomes.
bool saveUpdateOutcomes(const QString& dir)
{
    QFont noteFont;
    noteFont.setPointSizeF(10);
    const QVariantMap offered{
        {QStringLiteral("VersionCheck"), qint64(200)},
        {QStringLiteral("Version"), QStringLiteral("2.0")},
        {QStringLiteral("1"), sample("任务管理器显示每个应用的图标与名称", "Application icons in the task manager")},
        {QStringLiteral("2"), sample("快捷面板新增夜览与保持唤醒开关", "Night Shift and Keep Awake in the panel")},
        {QStringLiteral("3"), sample("修复了在多显示器上调节亮度的问题", "Brightness fixed on several displays")},
    };
    const struct {
        const char* name;
        UpdateOutcome outcome;
    } shots[] = {
        {"update-new-version", UpdateCheck::whatIsNewVersionDiff(offered, 100, noteFont)},
        {"update-no-update", UpdateCheck::whatIsNewVersionDiff(std::nullopt, 100, noteFont)},
        {"update-no-network", UpdateOutcome{UpdateOutcome::Area::NoNetwork, {}, {}, 391, 140}},
        {"update-package-manager", UpdateOutcome{UpdateOutcome::Area::FromPackageManager, {}, {}, 391, 140}},
    };
    bool ok = true;
    for (const auto& shot : shots) {
        auto* dialog = new QBCheckUpdateViewController;
        // Let the dialog's own check finish first, then show the outcome wanted.
        QElapsedTimer timer;
        timer.start();
        while (!dialog->isCheckDone() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        dialog->whatIsNewVersionDiff(shot.outcome);
        PopStatusAttachedWindow window(dialog, QPointF(200, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QLatin1String(shot.name));
    }
    return ok;
}

// Login items of the shots' own: three of our demo applications (the entry
// of one of them points at a program that is gone) and a folder.
bool saveStartupItems(const QString& dir, const QString& home)
{
    const QString autostart = home + QStringLiteral("/autostart");
    QDir().mkpath(autostart);
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home + QStringLiteral("/xdg")));
    Platform::reload();
    const QDir applications(home + QStringLiteral("/data/applications"));
    for (const char* id : {"browser", "music"})
        QFile::copy(applications.filePath(QStringLiteral("demo-%1.desktop").arg(QLatin1String(id))),
                    autostart + QStringLiteral("/demo-%1.desktop").arg(QLatin1String(id)));
    QFile broken(autostart + QStringLiteral("/sync.desktop"));
    if (broken.open(QIODevice::WriteOnly))
        broken.write("[Desktop Entry]\nType=Application\nName=" + sample("云同步助手", "Cloud Sync Agent").toUtf8()
                     + "\nExec=/opt/sync/sync-agent --background\nIcon=folder-remote\n");
    broken.close();
    const QString projects = home + QLatin1Char('/') + sample("项目资料", "Project files");
    QDir().mkpath(projects);
    auto* view = new StartupItemsViewController;
    view->startupItems()->addItem(projects);
    auto* page = new PageBackdrop(view);
    StatusAttachedWindow window(page, QPointF(300, 0), nullptr, 1, 5.0);
    window.show();
    settle(1000);
    view->updateLoginItemsList();
    settle(1000);
    bool ok = Screenshots::save(&window, dir, QStringLiteral("startup-items"));
    // "添加启动项" opens Qt's own file dialog, in the window's language.
    view->addButtonAction();
    settle(500);
    if (QFileDialog* chooser = view->fileChooser()) {
        chooser->resize(560, 400);
        settle(500);
        ok &= Screenshots::save(chooser, dir, QStringLiteral("startup-add"));
        chooser->reject();
    }
    return ok;
}

bool saveQuickVisit(const QString& dir)
{
    auto* view = new QuickVisitViewController;
    auto* page = new PageBackdrop(view);
    StatusAttachedWindow window(page, QPointF(300, 0), nullptr, 1, 5.0);
    window.show();
    settle(1500);
    bool ok = Screenshots::save(&window, dir, QStringLiteral("quick-visit"));
    auto* about = new AboutThisMacViewController;
    PopStatusAttachedWindow popUp(about, QPointF(200, 0), nullptr, 1, 5.0);
    popUp.show();
    settle(1500);
    ok &= Screenshots::save(&popUp, dir, QStringLiteral("about-this-computer"));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InterfaceLanguage::install(InterfaceLanguage::fromDesktop());
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: zelvorn-screenshots DIR\n";
        return 2;
    }
    const QString dir = args.at(1);
    // Settings of our own, so the shots never depend on the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    // Only our demo applications are installed.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("data")).toUtf8());
    useDemoBacklight(home.path());
    Platform::reload();
    SettingsStore::seedFromBundle();
    useDemoDesktop(home.path());
    DemoApplications demo(home.filePath(QStringLiteral("data")));
    useDemoDisks(home.path());

    bool ok = true;
    {
        QWidget* gallery = Gallery::build();
        ok &= Screenshots::save(gallery, dir, QStringLiteral("controls"), false);
        delete gallery;
    }
    {
        auto* view = new StatusView;
        MStatusAttachedWindow window(view, QPointF(200, 0), nullptr, 1, 5.0);
        waitForSwitches();
        settle(500);
        ok &= Screenshots::save(&window, dir, QStringLiteral("status-panel"));
        // The slider pop-ups; without a sound server here the volume reads
        // as 0, so its slider is set for the picture.
        view->sonderButtonAction();
        view->sonderVC()->mySoundSlider()->setValue(0.6);
        ok &= Screenshots::save(&window, dir, QStringLiteral("status-panel-volume"));
        view->mouseExitForPopVC();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->lightButtonAction();
        settle(300);
        ok &= Screenshots::save(&window, dir, QStringLiteral("status-panel-brightness"));
    }
    {
        // What a shutdown asks where nothing else does (logind).
        Power::Route route;
        route.action = Power::Action::ShutDown;
        const SystemActions::PowerQuestion texts = SystemActions::powerQuestion(route);
        auto* question = new ConfirmViewController(texts.title, texts.message, texts.actionTitle);
        PopStatusAttachedWindow window(question, QPointF(200, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QStringLiteral("power-question"));
    }
    {
        auto* controller = new MainViewController;
        controller->changeTabWithidStr(QStringLiteral("TaskManager"));
        StatusAttachedWindow window(controller, QPointF(300, 0), nullptr, 1, 5.0);
        window.show();
        settle(2500);
        ok &= Screenshots::save(&window, dir, QStringLiteral("main-window"));
        TransientNote::show(controller, SystemActions::failureNote(SystemActions::PowerAction::Sleep));
        ok &= Screenshots::save(&window, dir, QStringLiteral("main-window-note"));
    }
    ok &= saveTaskManager(dir);
    ok &= saveDiskManager(dir);
    {
        auto* controller = new MainViewController;
        controller->changeTabWithidStr(QStringLiteral("SwitchManager"));
        StatusAttachedWindow window(controller, QPointF(300, 0), nullptr, 1, 5.0);
        waitForSwitches();
        settle(500);
        ok &= Screenshots::save(&window, dir, QStringLiteral("switches"));
    }
    {
        auto* about = new AboutViewController;
        PopStatusAttachedWindow window(about, QPointF(200, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QStringLiteral("about"));
    }
    ok &= saveUpdateOutcomes(dir);
    ok &= saveStartupItems(dir, home.path());
    ok &= saveQuickVisit(dir);
    ok &= Screenshots::saveUninstaller(dir);
    qputenv("HOME", home.filePath(QStringLiteral("home")).toUtf8());
    ok &= saveCleanup(dir);
    Dispatch::finishBackgroundWork();
    return ok ? 0 : 1;
}
