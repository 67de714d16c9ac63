#pragma once

#include "platform/SwitchBackend.h"

// The Finder, Dock and notification-centre preferences through the system's
// own tools, run as shell lines exactly as a Mac expects them.
class MacSwitchBackend : public SwitchBackend {
public:
    bool isAvailable(SwitchKind kind) override;

    std::optional<bool> desktopIconsHidden() override;
    void setDesktopIconsHidden(bool hidden) override;

    std::optional<bool> showsAllFiles() override;
    void setShowsAllFiles(bool show) override;

    std::optional<bool> darkAppearance() override;

    void startScreenSaver() override;

    std::optional<bool> doNotDisturb() override;
    QVariantMap doNotDisturbPreferences() override;
    void turnDoNotDisturbOn() override;
    void turnDoNotDisturbOff() override;

    std::optional<bool> dockHidden() override;
    void setDockHidden(bool hide) override;

    // The notification centre's ByHost preference file (the last match in
    // the folder), or the folder itself when there is none.
    static QString getDoNotDisturbPath();
    // The script that sets the Dock's auto-hide through System Events.
    static QString dockScript(bool hide);
};
