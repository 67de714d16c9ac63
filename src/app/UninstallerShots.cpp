/*
 * Takes screenshots of the uninstaller and launcher views against a made-up home in a temporary
 * folder. The environment variables are shared by the whole process, so their order matters: they
 * are saved, pointed at the demo home, and followed by a platform reload before a view is built.
 * Two shots go through the main window's tabs and two build their views directly. Afterwards the
 * variables are put back and the platform is reloaded once more. One failed shot makes the result
 * false but does not stop the later ones.
 */
#include "app/Screenshots.h"
#include "launchers/ApplicationsViewController.h"
#include "platform/Platform.h"
#include "app/MainViewController.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/StatusAttachedWindow.h"
#include "uninstaller/AMRelatedFilesViewController.h"
#include "uninstaller/RelatedFilesModel.h"
#include "uninstaller/UninstallListModel.h"
#include "uninstaller/UninstallProgressViewController.h"
#include "uninstaller/UninstallViewController.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Runs a nested event loop rather than sleeping, so painting, timers and results posted to this
// thread are still handled while the time passes.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void write(const QString& path, const QByteArray& contents, bool executable = false)
{
    // Opening a QFile for writing creates the file but not its parent folders, so these come
    // first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A home of the shots' own: a few AppImages with entries and leftovers, and
// a distribution entry for the Applications tab.
void fillDemoHome(const QString& root)
{
    struct Demo {
        const char* file;
        const char* name;
        const char* id;
        const char* icon;
        int megabytes;
    } demos[] = {
        {"Inkline-2.4-x86_64.AppImage", "Inkline", "org.example.Inkline", "applications-graphics", 96},
        {"Notely-1.9-x86_64.AppImage", "Notely", "org.example.Notely", "accessories-text-editor", 41},
        {"Orbit Chat-3.2-x86_64.AppImage", "Orbit Chat", "org.example.OrbitChat", "internet-chat", 138},
        {"Pixel Forge-0.8-x86_64.AppImage", "Pixel Forge", "org.example.PixelForge", "applications-games", 212},
        {"Tempo-5.0-x86_64.AppImage", "Tempo", "org.example.Tempo", "multimedia-audio-player", 67},
    };
    for (const Demo& demo : demos) {
        const QString appImage = root + QStringLiteral("/home/Applications/") + QLatin1String(demo.file);
        // The file is a scaled-down stand for the app: 96 gives 9,600,000 filler bytes after the
        // ten of the script line.
        write(appImage, "#!/bin/sh\n" + QByteArray(demo.megabytes * 100'000, '#'), true);
        // The path in Exec is quoted because names such as "Orbit Chat" put a space in it.
        write(root + QStringLiteral("/home/.local/share/applications/%1.desktop").arg(QLatin1String(demo.id)),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\"\nIcon=%3\n")
                  .arg(QLatin1String(demo.name), appImage, QLatin1String(demo.icon))
                  .toUtf8());
        // Leftovers use two spellings of a name: "Orbit Chat" keeps its space under .config and
        // .local/state, but its cache folder is "orbitchat".
        QString squeezed = QLatin1String(demo.name);
        squeezed.remove(QLatin1Char(' '));
        write(root + QStringLiteral("/home/.config/%1/settings.json").arg(QLatin1String(demo.name)), QByteArray(2400, '{'));
        write(root + QStringLiteral("/home/.cache/%1/index").arg(squeezed.toLower()), QByteArray(demo.megabytes * 20'000, 'c'));
        write(root + QStringLiteral("/home/.local/state/%1.log").arg(QLatin1String(demo.name)), QByteArray(5600, 'l'));
    }
    // This entry lies outside the demo home, in the folder that XDG_DATA_DIRS is pointed at.
    write(root + QStringLiteral("/usr/share/applications/system-monitor.desktop"),
          "[Desktop Entry]\nType=Application\nName=System Monitor\nExec=true\nIcon=utilities-system-monitor\n");
}

// The tab is chosen before the window exists, then the event loop gets 1.5 seconds to fill and
// paint it before the picture is taken.
bool saveTab(const QString& dir, const QString& tool, const QString& name)
{
    auto* controller = new MainViewController;
    controller->changeTabWithidStr(tool);
    StatusAttachedWindow window(controller, QPointF(300, 0), nullptr, 1, 5.0);
    window.show();
    wait(1500);
    return Screenshots::save(&window, dir, name);
}

} // namespace

namespace Screenshots {

bool saveUninstaller(const QString& dir)
{
    // Declared first and so destroyed last: the demo files are removed only after the views in the
    // blocks below have gone.
    QTemporaryDir root;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("HOME", root.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_STATE_HOME", root.filePath(QStringLiteral("home/.local/state")).toUtf8());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral("home/.cache")).toUtf8());
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", root.filePath(QStringLiteral("usr/share")).toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("home/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("home/.config")).toUtf8());
    fillDemoHome(root.path());
    // Has to follow both the variables and the files, so that the reload happens with the demo
    // home complete.
    Platform::reload();

    bool ok = saveTab(dir, QStringLiteral("AppUininstaller"), QStringLiteral("uninstaller"));
    // Unlike &&, this operator still evaluates its right side when ok is already false, so this
    // shot is attempted regardless.
    ok &= saveTab(dir, QStringLiteral("Applications"), QStringLiteral("applications"));

    {
        UninstallViewController list;
        wait(1500);
        for (int row : {0, 2})
            list.model()->clickButtonAction(row);
        AMRelatedFilesViewController* review = nullptr;
        // The presenter only keeps the pointer, which lets the view be placed in a window made
        // here. It must be set before the button action that leads to it.
        list.setReviewPresenter([&](AMRelatedFilesViewController* shown) { review = shown; });
        list.uninstallAppButtonAction();
        wait(1500);
        // Still null if the presenter was not called within the wait, which counts as a failed
        // shot.
        if (review) {
            PopStatusAttachedWindow window(review, QPointF(200, 0), nullptr, 1, 5.0);
            ok &= save(&window, dir, QStringLiteral("uninstall-review"));
            // Detached while the window still exists, so that the window's destruction does not
            // delete the view as its child.
            review->setParent(nullptr);
        } else {
            ok = false;
        }
    }
    {
        auto* progress = new UninstallProgressViewController;
        // No uninstall runs for this picture: the finished state is set directly through the label
        // and a progress of 100.
        progress->changeLabel(RelatedFilesModel::completionMessage({QStringLiteral("Pixel Studio")}, 262'000'000, {}));
        progress->changeProgressValue(100, QString());
        PopStatusAttachedWindow window(progress, QPointF(200, 0), nullptr, 1, 5.0);
        ok &= save(&window, dir, QStringLiteral("uninstall-done"));
    }

    qputenv("HOME", savedHome);
    qputenv("XDG_STATE_HOME", savedState);
    qputenv("XDG_CACHE_HOME", savedCache);
    qputenv("XDG_DATA_HOME", savedData);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_DIRS", savedDirs);
    Platform::reload();
    return ok;
}

} // namespace Screenshots
