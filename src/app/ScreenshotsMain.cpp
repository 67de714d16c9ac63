// zelvorn-screenshots DIR: renders the controls and windows into DIR.
#include "app/Gallery.h"
#include "app/Screenshots.h"
#include "platform/Platform.h"
#include "shell/settings/SettingsStore.h"
#include "shell/AboutViewController.h"
#include "shell/MainViewController.h"
#include "shell/update/QBCheckUpdateViewController.h"
#include "statuspanel/CustomSlider.h"
#include "statuspanel/MStatusAttachedWindow.h"
#include "statuspanel/PopStatusAttachedWindow.h"
#include "statuspanel/StatusAttachedWindow.h"
#include "statuspanel/StatusView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// A desktop of the shots' own: the switch settings on a key file, with a
// few switches on, so the grids show a mix of states.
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
    qunsetenv("XDG_CURRENT_DESKTOP");
    const QStringList settings[] = {
        {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), QStringLiteral("prefer-dark")},
        {QStringLiteral("org.gtk.Settings.FileChooser"), QStringLiteral("show-hidden"), QStringLiteral("true")},
        {QStringLiteral("org.gnome.shell.extensions.dash-to-dock"), QStringLiteral("dock-fixed"), QStringLiteral("false")},
    };
    for (const QStringList& setting : settings)
        QProcess::execute(QStringLiteral("gsettings"), QStringList{QStringLiteral("set")} + setting);
    SettingsStore::setValue(QStringLiteral("openNight"), true, PropertyList::WriteMode::InPlace);
}

// The update dialog in each of its outcomes.
bool saveUpdateOutcomes(const QString& dir)
{
    QFont noteFont;
    noteFont.setPointSizeF(10);
    const QVariantMap offered{
        {QStringLiteral("VersionCheck"), qint64(200)},
        {QStringLiteral("Version"), QStringLiteral("2.0")},
        {QStringLiteral("1"), QStringLiteral("任务管理器显示每个应用的图标与名称")},
        {QStringLiteral("2"), QStringLiteral("快捷面板新增夜览与保持唤醒开关")},
        {QStringLiteral("3"), QStringLiteral("修复了在多显示器上调节亮度的问题")},
    };
    const struct {
        const char* name;
        UpdateOutcome outcome;
    } shots[] = {
        {"update-new-version", UpdateCheck::whatIsNewVersionDiff(offered, 100, noteFont)},
        {"update-no-update", UpdateCheck::whatIsNewVersionDiff(std::nullopt, 100, noteFont)},
        {"update-no-network", UpdateOutcome{UpdateOutcome::Area::NoNetwork, {}, {}, 391, 140}},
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
    Platform::reload();
    SettingsStore::seedFromBundle();
    useDemoDesktop(home.path());

    bool ok = true;
    {
        QWidget* gallery = Gallery::build();
        ok &= Screenshots::save(gallery, dir, QStringLiteral("controls"), false);
        delete gallery;
    }
    {
        auto* view = new StatusView;
        MStatusAttachedWindow window(view, QPointF(200, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QStringLiteral("status-panel"));
        // The slider pop-ups; without a sound server or a backlight here the
        // devices read as 0, so the sliders are set for the picture.
        view->sonderButtonAction();
        view->sonderVC()->mySoundSlider()->setValue(0.6);
        ok &= Screenshots::save(&window, dir, QStringLiteral("status-panel-volume"));
        view->mouseExitForPopVC();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->lightButtonAction();
        view->lightVC()->mySoundSlider()->setValue(0.8);
        ok &= Screenshots::save(&window, dir, QStringLiteral("status-panel-brightness"));
    }
    {
        auto* controller = new MainViewController;
        controller->changeTabWithidStr(QStringLiteral("TaskManager"));
        StatusAttachedWindow window(controller, QPointF(300, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QStringLiteral("main-window"));
    }
    {
        auto* controller = new MainViewController;
        controller->changeTabWithidStr(QStringLiteral("SwitchManager"));
        StatusAttachedWindow window(controller, QPointF(300, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QStringLiteral("switches"));
    }
    {
        auto* about = new AboutViewController;
        PopStatusAttachedWindow window(about, QPointF(200, 0), nullptr, 1, 5.0);
        ok &= Screenshots::save(&window, dir, QStringLiteral("about"));
    }
    ok &= saveUpdateOutcomes(dir);
    QThreadPool::globalInstance()->waitForDone();
    return ok ? 0 : 1;
}
