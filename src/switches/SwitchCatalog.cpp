/*
 * Holds one static table of the switches and answers lookups over it by kind, name or button
 * number. Per-panel questions, such as build order and version gates, pick the main or status
 * column of the same row. The table is built once and stays constant, so references and pointers
 * into it can be kept while the program runs.
 */
#include "switches/SwitchCatalog.h"

#include <QCoreApplication>


#include <algorithm>

namespace SwitchCatalog {

namespace {

SwitchIcons both(const char* name)
{
    return {QLatin1String(name), QLatin1String(name)};
}

SwitchIcons pair(const char* on, const char* off)
{
    return {QLatin1String(on), QLatin1String(off)};
}

} // namespace

// Rows are filled by position and must follow the field order of SwitchInfo: in each pair of
// versions, icon sets and build steps, the first belongs to the main window and the second to the
// status panel. Captions are only marked for translation here; shownCaption() translates them.
const QList<SwitchInfo>& all()
{
    // The night-shift and keep-awake steps come first in both builds, then
    // the probes; the main window's gated switches come last, Bluetooth
    // after them. AirPods are never probed at build time.
    static const QList<SwitchInfo> table{
        {SwitchKind::DesktopIcons, 1, QStringLiteral("desktop-icons"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "隐藏桌面图标")), true, true, 0, 0,
         pair("ic_about", "ic_desktop_on"), pair("tab_hide_desktop", "tab_desktop"), 4, 4},
        {SwitchKind::DarkMode, 2, QStringLiteral("dark-mode"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "深色模式")), true, true, 1011, 0,
         both("ic_dark"), pair("tab_dark", "tab_light"), 8, 8},
        {SwitchKind::HiddenFiles, 3, QStringLiteral("hidden-files"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "显示隐藏文件")), true, true, 0, 0,
         pair("ic_hide_on", "ic_hide_off"), pair("tab_unhide", "tab_hide"), 6, 6},
        {SwitchKind::ScreenSaver, 4, QStringLiteral("screen-saver"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "屏幕保护")), false, true, 1010, 0,
         both("ic_screensaver"), both("tab_screensaver"), 2, 2},
        {SwitchKind::KeepAwake, 5, QStringLiteral("keep-awake"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "保持唤醒")), true, true, 0, 0,
         both("ic_awake"), both("tab_awake"), 3, 3},
        {SwitchKind::DoNotDisturb, 6, QStringLiteral("do-not-disturb"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "勿扰模式")), true, true, 1013, 0,
         pair("ic_disturb_on", "ic_disturb_off"), pair("tab_notice_close", "tab_notice"), 7, 7},
        {SwitchKind::NightShift, 7, QStringLiteral("night-shift"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "夜览")), true, true, 1013, 1014,
         pair("ic_night_on", "ic_night_off"), pair("tab_Nighton", "tab_Night"), 1, 1},
        {SwitchKind::DockAutohide, 8, QStringLiteral("dock-autohide"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "隐藏程序坞")), true, true, 0, 0,
         pair("ic_about", "ic_desktop_on"), pair("tab_hide_desktop", "tab_dock"), 5, 5},
        {SwitchKind::AirPods, 9, QStringLiteral("airpods"), QStringLiteral("AirPods"), true, false, 0, 0, both("ic_airpods"), {}, 0, 0},
        {SwitchKind::Bluetooth, 10, QStringLiteral("bluetooth"), QStringLiteral(QT_TRANSLATE_NOOP("SwitchCatalog", "蓝牙")), true, false, 0, 0, both("ic_bluetooth"), {}, 9, 0},
    };
    return table;
}

QString shownCaption(const SwitchInfo& info)
{
    // The context must match the one in the table's QT_TRANSLATE_NOOP marks, or the lookup finds
    // no translation and gives back the source text.
    return QCoreApplication::translate("SwitchCatalog", info.caption.toUtf8().constData());
}

const SwitchInfo& info(SwitchKind kind)
{
    for (const SwitchInfo& entry : all()) {
        if (entry.kind == kind)
            return entry;
    }
    // Every SwitchKind needs a row in the table: getting here is undefined behaviour, not an error
    // return.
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

const SwitchInfo* byButton(int number)
{
    for (const SwitchInfo& entry : all()) {
        if (entry.button == number)
            return &entry;
    }
    return nullptr;
}

QList<SwitchInfo> buildSequence(SwitchPanel panel)
{
    const auto step = [panel](const SwitchInfo& entry) { return panel == SwitchPanel::Main ? entry.mainBuildStep : entry.statusBuildStep; };
    QList<SwitchInfo> sequence;
    for (const SwitchInfo& entry : all()) {
        if (step(entry) > 0)
            sequence << entry;
    }
    // For the main window this gives buttons 7, 4, 5, 1, 8, 3, 6, 2, 10; AirPods have step 0 and
    // are left out. Entries with equal steps would keep their table order.
    std::stable_sort(sequence.begin(), sequence.end(), [&](const SwitchInfo& a, const SwitchInfo& b) { return step(a) < step(b); });
    return sequence;
}

bool passesVersionGate(SwitchKind kind, SwitchPanel panel, qint32 version)
{
    const SwitchInfo& entry = info(kind);
    // Without this test the main-only switches would pass, as their status minimum is 0.
    if (panel == SwitchPanel::Status && !entry.inStatusPanel)
        return false;
    // Night shift on version 1013 passes in the main window (minimum 1013) but not in the status
    // panel (1014).
    return version >= (panel == SwitchPanel::Main ? entry.mainPanelMinVersion : entry.statusPanelMinVersion);
}

} // namespace SwitchCatalog
