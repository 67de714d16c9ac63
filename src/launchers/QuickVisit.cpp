/*
 * Holds the fixed table of quick-visit launchers and the calls that look them up, name them and
 * open them. Labels stay in Chinese in the table and are translated when shown, while the launcher
 * value is what goes to the platform's workspace. open() does not carry out a row's fallback: it
 * returns the failure, and the fallback and toolId fields tell the caller what to do.
 */
#include "launchers/QuickVisit.h"

#include "platform/Platform.h"
#include "base/Logging.h"

#include <QCoreApplication>


namespace QuickVisit {

const QList<QuickVisitRow>& rows()
{
    using L = Workspace::Launcher;
    using F = QuickVisitRow::Fallback;
    // Built once and never changed, so references and the pointers from rowNamed() stay valid
    // while the program runs. QT_TRANSLATE_NOOP marks the labels for the translation tools but
    // leaves the text as it is.
    static const QList<QuickVisitRow> all{
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "返回桌面")), QStringLiteral("ic_desktop"), QStringLiteral("doBackToDesktop"), QStringLiteral("desktop"), L::Desktop,
         F::MinimiseWindow, {}},
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "控制中心")), QStringLiteral("ic_control"), QStringLiteral("doOpenEnergySet"), QStringLiteral("control"), L::ControlCenter,
         F::None, {}},
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "终端")), QStringLiteral("ic_terminal"), QStringLiteral("doOpenTerminal"), QStringLiteral("terminal"), L::Terminal, F::None, {}},
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "启动台")), QStringLiteral("ic_launchpad"), QStringLiteral("doOpenLaunchpad"), QStringLiteral("launcher"), L::Launchpad,
         F::ShowTab, QStringLiteral("Applications")},
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "应用程序")), QStringLiteral("ic_apps"), QStringLiteral("doOpenApplications"), QStringLiteral("applications"),
         L::Applications, F::None, {}},
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "我的文稿")), QStringLiteral("ic_docs"), QStringLiteral("doOpenMyDocuments"), QStringLiteral("documents"), L::Documents,
         F::None, {}},
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "系统设置")), QStringLiteral("ic_setting"), QStringLiteral("doOpenSystemPrerence"), QStringLiteral("settings"),
         L::SystemSettings, F::None, {}},
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "磁盘工具")), QStringLiteral("ic_disk_but"), QStringLiteral("doOpenDiskUtiliy"), QStringLiteral("disks"), L::DiskUtility,
         F::ShowTab, QStringLiteral("DiskManager")},
        {QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "时间机器")), QStringLiteral("ic_timemachine"), QStringLiteral("doOpenTimemachine"), QStringLiteral("backup"), L::TimeMachine,
         F::None, {}},
    };
    return all;
}

const QuickVisitRow& desktopFolder()
{
    static const QuickVisitRow row{QStringLiteral(QT_TRANSLATE_NOOP("QuickVisit", "桌面文件夹")), QStringLiteral("ic_desktop"), QStringLiteral("doOpenDesktop"),
                                   QStringLiteral("desktop-folder"), Workspace::Launcher::DesktopFolder, QuickVisitRow::Fallback::None, {}};
    return row;
}

const QuickVisitRow* rowNamed(const QString& commandName)
{
    // The match is exact and minds case: "terminal" finds its row, "Terminal" gives null.
    // "desktop-folder" gives null too, as desktopFolder() is kept out of rows().
    for (const QuickVisitRow& row : rows()) {
        if (row.commandName == commandName)
            return &row;
    }
    return nullptr;
}

QString shownName(const QuickVisitRow& row)
{
    // The context and the Chinese text together are the lookup key, so both must match what the
    // table marks; without a translation Qt returns the Chinese text.
    return QCoreApplication::translate("QuickVisit", row.name.toUtf8().constData());
}

QStringList commandNames()
{
    QStringList names;
    for (const QuickVisitRow& row : rows())
        names << row.commandName;
    return names;
}

Result available(const QuickVisitRow& row)
{
    return Platform::current().workspace().launcherAvailable(row.launcher);
}

Result open(const QuickVisitRow& row)
{
    // A failure is logged under the command name and still returned, so the caller can act on it.
    Result opened = Platform::current().workspace().openLauncher(row.launcher);
    opened.warnIfFailed(lcLaunchers(), qPrintable(QStringLiteral("Opening ") + row.commandName));
    return opened;
}

} // namespace QuickVisit
