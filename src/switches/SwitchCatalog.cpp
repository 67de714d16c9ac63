#include "switches/SwitchCatalog.h"

namespace SwitchCatalog {

const QList<SwitchInfo>& all()
{
    static const QList<SwitchInfo> table{
        {SwitchKind::DesktopIcons, 1, QStringLiteral("desktop-icons"), QStringLiteral("隐藏桌面图标"), true, true, 0, 0},
        {SwitchKind::DarkMode, 2, QStringLiteral("dark-mode"), QStringLiteral("深色模式"), true, true, 1011, 0},
        {SwitchKind::HiddenFiles, 3, QStringLiteral("hidden-files"), QStringLiteral("显示隐藏文件"), true, true, 0, 0},
        {SwitchKind::ScreenSaver, 4, QStringLiteral("screen-saver"), QStringLiteral("屏幕保护"), false, true, 1010, 0},
        {SwitchKind::KeepAwake, 5, QStringLiteral("keep-awake"), QStringLiteral("保持唤醒"), true, true, 0, 0},
        {SwitchKind::DoNotDisturb, 6, QStringLiteral("do-not-disturb"), QStringLiteral("勿扰模式"), true, true, 1013, 0},
        {SwitchKind::NightShift, 7, QStringLiteral("night-shift"), QStringLiteral("夜览"), true, true, 1013, 1014},
        {SwitchKind::DockAutohide, 8, QStringLiteral("dock-autohide"), QStringLiteral("隐藏程序坞"), true, true, 0, 0},
        {SwitchKind::AirPods, 9, QStringLiteral("airpods"), QStringLiteral("AirPods"), true, false, 0, 0},
        {SwitchKind::Bluetooth, 10, QStringLiteral("bluetooth"), QStringLiteral("蓝牙"), true, false, 0, 0},
    };
    return table;
}

const SwitchInfo& info(SwitchKind kind)
{
    for (const SwitchInfo& entry : all()) {
        if (entry.kind == kind)
            return entry;
    }
    Q_UNREACHABLE();
}

const SwitchInfo* byName(const QString& name)
{
    for (const SwitchInfo& entry : all()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

bool passesVersionGate(SwitchKind kind, SwitchPanel panel, qint32 version)
{
    const SwitchInfo& entry = info(kind);
    if (panel == SwitchPanel::Status && !entry.inStatusPanel)
        return false;
    return version >= (panel == SwitchPanel::Main ? entry.mainPanelMinVersion : entry.statusPanelMinVersion);
}

} // namespace SwitchCatalog
