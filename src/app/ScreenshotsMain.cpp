// zelvorn-screenshots DIR: renders the controls and windows into DIR.
#include "app/Gallery.h"
#include "app/Screenshots.h"
#include "platform/Platform.h"
#include "shell/settings/SettingsStore.h"
#include "statuspanel/MStatusAttachedWindow.h"
#include "statuspanel/StatusView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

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
    }
    return ok ? 0 : 1;
}
