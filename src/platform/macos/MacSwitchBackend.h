#pragma once

#include "platform/SwitchBackend.h"

// The Finder, Dock and notification-centre preferences through the system's
// own tools, run as shell lines exactly as a Mac expects them. Toggles are
// awaited (callers run them on a worker) so that their outcome is known.
class MacSwitchBackend : public SwitchBackend {
public:
    bool isAvailable(SwitchKind kind) override;

    ResultOf<bool> desktopIconsHidden() override;
    Result setDesktopIconsHidden(bool hidden) override;

    ResultOf<bool> showsAllFiles() override;
    Result setShowsAllFiles(bool show) override;

    ResultOf<bool> darkAppearance() override;

    Result startScreenSaver() override;

    ResultOf<bool> doNotDisturb() override;
    QVariantMap doNotDisturbPreferences() override;
    Result turnDoNotDisturbOn() override;
    Result turnDoNotDisturbOff() override;

    // What the program last asked of night shift ("openNight"): the Mac
    // offers no way to read the real state.
    ResultOf<bool> nightShift() override;

    ResultOf<bool> dockHidden() override;
    Result setDockHidden(bool hide) override;

    // The Mac's settings are read again when a panel is built or shown.
    std::unique_ptr<QObject> watchChanges(std::function<void()> changed) override;

    // The notification centre's ByHost preference file (the last match in
    // the folder), or the folder itself when there is none.
    static QString getDoNotDisturbPath();
    // The script that sets the Dock's auto-hide through System Events.
    static QString dockScript(bool hide);
};
