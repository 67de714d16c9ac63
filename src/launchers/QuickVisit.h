#pragma once

#include "platform/Workspace.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the quick-visit column.
struct QuickVisitRow {
    // What the user does when the launcher's tool is not installed.
    enum class Fallback {
        None,
        // Hide our window: the user sees the desktop behind it.
        MinimiseWindow,
        // Show one of our own tabs instead (toolId).
        ShowTab,
    };

    QString name;        // the row's label, in Chinese; shownName() for the window
    QString iconImage;   // image name
    QString operation;   // the controller's operation for the row
    QString commandName; // the word `zelvorn open` takes
    Workspace::Launcher launcher;
    Fallback fallback = Fallback::None;
    QString toolId;      // the tab of a ShowTab fallback
};

// The nine launchers, top to bottom, and how each opens.
namespace QuickVisit {

const QList<QuickVisitRow>& rows();
// The user's desktop folder: no row of the column, a link beside it.
const QuickVisitRow& desktopFolder();
const QuickVisitRow* rowNamed(const QString& commandName);
// The label in the window's language.
QString shownName(const QuickVisitRow& row);
QStringList commandNames();

// Whether the row's own tool is there; the failure says what is missing.
// Both may look up programs or ask the session bus: call off the main thread.
Result available(const QuickVisitRow& row);
Result open(const QuickVisitRow& row);

} // namespace QuickVisit
