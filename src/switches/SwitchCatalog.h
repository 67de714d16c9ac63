#pragma once

#include "platform/SwitchBackend.h"

#include <QList>
#include <QString>

// The main window's grid (HightActionVC) and the status panel's
// (HightActionViewController).
enum class SwitchPanel { Main, Status };

struct SwitchInfo {
    SwitchKind kind;
    // The panels' button number (but_1 ... but_10).
    int button;
    // The command-line name ("dark-mode").
    QString name;
    QString caption;
    // False for the screen saver, which is an action.
    bool hasState;
    bool inStatusPanel;
    // The lowest system version integer on which each panel enables the
    // switch; 0 when it has no gate.
    int mainPanelMinVersion;
    int statusPanelMinVersion;
};

// One table of the switches for both panels and the command line.
namespace SwitchCatalog {

// In button order.
const QList<SwitchInfo>& all();
const SwitchInfo& info(SwitchKind kind);
// Null for an unknown name.
const SwitchInfo* byName(const QString& name);
// Whether the panel enables the switch on a system with this version
// integer (PublicUtilities::getSystemVersion()).
bool passesVersionGate(SwitchKind kind, SwitchPanel panel, qint32 version);

} // namespace SwitchCatalog
