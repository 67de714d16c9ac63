#pragma once

#include <QString>

class QWidget;

// Renders windows offscreen into PNG files for the README.
namespace Screenshots {

// Saves the widget (a top-level window is drawn with its translucency over a
// soft backdrop) as dir/name.png; false when the file cannot be written.
bool save(QWidget* widget, const QString& dir, const QString& name, bool backdrop = true);

// Both application tabs, the uninstall review and its completion message,
// over a demo home of their own.
bool saveUninstaller(const QString& dir);

} // namespace Screenshots
