#pragma once

#include <QString>
#include <QStringList>

class Sandbox;

// Desktop settings of the sandbox: gsettings on a key file under the
// sandbox's config folder, with only the named schemas from
// tests/fixtures/schemas installed (none of the machine's own).
namespace DesktopSettings {

inline const QStringList kAllSchemas{
    QStringLiteral("org.gnome.desktop.interface"),
    QStringLiteral("org.gnome.desktop.notifications"),
    QStringLiteral("org.gnome.desktop.background"),
    QStringLiteral("org.gtk.gtk4.Settings.FileChooser"),
    QStringLiteral("org.gtk.Settings.FileChooser"),
    QStringLiteral("org.gnome.shell.extensions.dash-to-dock"),
    QStringLiteral("org.gnome.settings-daemon.plugins.color"),
    QStringLiteral("org.mate.background"),
    QStringLiteral("org.nemo.desktop"),
};

// Also names GNOME as the running desktop.
bool use(Sandbox& sandbox, const QStringList& schemas = kAllSchemas);
// The raw value as gsettings prints it; empty when missing.
QString get(const QString& schema, const QString& key);
bool set(const QString& schema, const QString& key, const QString& value);

} // namespace DesktopSettings
