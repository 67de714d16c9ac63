#pragma once

#include "platform/SwitchBackend.h"

#include <QList>

// Desktop settings through gsettings and the desktop's own services:
// GNOME first, with MATE and Cinnamon for the desktop icons.
class LinuxSwitchBackend : public SwitchBackend {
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

    // What hides the desktop icons, tried in this order; the running
    // desktop's own mechanism comes first.
    enum class IconMechanism { DesktopIconsExtension, Mate, Nemo, LegacyGnome };
    static QList<IconMechanism> iconMechanisms();

private:
    static bool hasMechanism(IconMechanism mechanism);
    static std::optional<bool> iconsHidden(IconMechanism mechanism);
    static bool setIconsHidden(IconMechanism mechanism, bool hidden);
};
