#pragma once

#include "platform/SwitchBackend.h"

#include <QList>
#include <QMutex>

// Desktop settings through gsettings and the desktop's own services. A
// switch is offered only where the running desktop (XDG_CURRENT_DESKTOP)
// uses its mechanism: GNOME's settings on GNOME, its desktop icons and Dock
// only through extensions the running shell knows, the colour scheme and
// notification inhibition on KDE Plasma, the desktop icons of MATE and
// Cinnamon; a schema that is merely installed offers nothing.
class LinuxSwitchBackend : public SwitchBackend {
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

    ResultOf<bool> nightShift() override;

    ResultOf<bool> dockHidden() override;
    Result setDockHidden(bool hide) override;

    std::unique_ptr<QObject> watchChanges(std::function<void()> changed) override;
    void prepareWatch() override;

    enum class Desktop { Gnome, Kde, Mate, Cinnamon, Other };
    static Desktop runningDesktop();

private:
    // What hides the desktop icons on the running desktop.
    enum class IconMechanism { DesktopIconsExtension, Mate, Nemo };
    static std::optional<IconMechanism> iconMechanism();

    // Where the settings of the dock that runs in GNOME Shell now are: an
    // empty folder for the installed schemas, else the schemas folder of the
    // dock extension; null when no dock runs.
    static QString dockSchemaDir();
    static bool hasMechanism(IconMechanism mechanism);
    static std::optional<bool> iconsHidden(IconMechanism mechanism);
    static Result setIconsHidden(IconMechanism mechanism, bool hidden);

    // The cookie of our do-not-disturb inhibition on KDE; 0 when none.
    QMutex inhibitionLock_;
    quint32 inhibition_ = 0;
};
