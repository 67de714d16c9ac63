#pragma once

#include "platform/SwitchBackend.h"

#include <QList>
#include <QString>

// The main window's grid (HightActionVC) and the status panel's
// (HightActionViewController).
enum class SwitchPanel { Main, Status };

// A switch's icons in one panel, on and off (the same for a switch whose
// icon does not change).
struct SwitchIcons {
    QString on;
    QString off;
};

struct SwitchInfo {
    SwitchKind kind;
    // The panels' button number (but_1 ... but_10).
    int button;
    // The command-line name ("dark-mode").
    QString name;
    // In Chinese, as `switch --json` gives it; shownCaption() is the one in
    // the window's (or the command line's) language.
    QString caption;
    // False for the screen saver, which is an action.
    bool hasState;
    bool inStatusPanel;
    // The lowest system version integer on which each panel enables the
    // switch; 0 when it has no gate.
    int mainPanelMinVersion;
    int statusPanelMinVersion;
    SwitchIcons mainIcons;
    SwitchIcons statusIcons;
    // Where the switch comes in each panel's build (1 first); 0 when the
    // build leaves it alone.
    int mainBuildStep;
    int statusBuildStep;

    const QString& icon(SwitchPanel panel, bool on) const
    {
        const SwitchIcons& icons = panel == SwitchPanel::Main ? mainIcons : statusIcons;
        return on ? icons.on : icons.off;
    }
};

// One table of the switches for both panels and the command line.
namespace SwitchCatalog {

// In button order.
const QList<SwitchInfo>& all();
// The caption in the window's language.
QString shownCaption(const SwitchInfo& info);
const SwitchInfo& info(SwitchKind kind);
// Null for an unknown name or button number.
const SwitchInfo* byName(const QString& name);
const SwitchInfo* byButton(int number);
// The switches of a panel in the order its build sets them up.
QList<SwitchInfo> buildSequence(SwitchPanel panel);
// Whether the panel enables the switch on a system with this version
// integer (PublicUtilities::getSystemVersion()).
bool passesVersionGate(SwitchKind kind, SwitchPanel panel, qint32 version);

} // namespace SwitchCatalog
