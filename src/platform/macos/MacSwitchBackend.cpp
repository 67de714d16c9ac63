#include "platform/macos/MacSwitchBackend.h"

#include "platform/ScriptHost.h"
#include "base/Logging.h"
#include "base/format/Format.h"
#include "base/runner/Runner.h"
#include "base/settings/PropertyList.h"
#include "base/settings/SettingsStore.h"

#include <QDir>
#include <QObject>

namespace {

const QString kBash = QStringLiteral("/bin/bash");
const QString kNotificationCenterUi = QStringLiteral("com.apple.notificationcenterui");

// Probes read standard output and error together: a missing key answers with
// the tool's error text, and the substring rules run on that text as is.
QString probe(const QString& command)
{
    return PipeCommand(kBash, {QStringLiteral("-c"), command}, true, false);
}

// Each step finishes before the next starts; the outcome is the line's
// exit status.
Result run(const QString& command)
{
    return RunCommand(kBash, {QStringLiteral("-c"), command}).outcome(command).warnIfFailed(lcSwitches(), "switch");
}

} // namespace

bool MacSwitchBackend::isAvailable(SwitchKind kind)
{
    // Only these two kinds are refused; a kind added to SwitchKind later counts as available until
    // it is named here.
    return kind != SwitchKind::AirPods && kind != SwitchKind::Bluetooth;
}

ResultOf<bool> MacSwitchBackend::desktopIconsHidden()
{
    // The match is case-sensitive and expects the spelling that the setter writes. The error text
    // for a missing key does not contain it, so the icons then count as shown.
    return probe(QStringLiteral("defaults read com.apple.finder CreateDesktop")).contains(QLatin1String("FALSE"));
}

Result MacSwitchBackend::setDesktopIconsHidden(bool hidden)
{
    // With ";" the shell goes on to killall whatever the write returned, and the line's exit
    // status is that of killall.
    return run(hidden ? QStringLiteral("defaults write com.apple.finder CreateDesktop FALSE;killall Finder")
                  : QStringLiteral("defaults write com.apple.finder CreateDesktop TRUE;killall Finder"));
}

ResultOf<bool> MacSwitchBackend::showsAllFiles()
{
    // Here the search is for "TRUE", so a missing key means that hidden files are not shown.
    return probe(QStringLiteral("defaults read com.apple.finder AppleShowAllFiles")).contains(QLatin1String("TRUE"));
}

Result MacSwitchBackend::setShowsAllFiles(bool show)
{
    return run(show ? QStringLiteral("defaults write com.apple.finder AppleShowAllFiles TRUE;killall Finder")
                : QStringLiteral("defaults write com.apple.finder AppleShowAllFiles FALSE;killall Finder"));
}

ResultOf<bool> MacSwitchBackend::darkAppearance()
{
    // The global domain's value; a missing key makes the tool fail.
    const CommandResult result = RunCommand(kBash, {QStringLiteral("-c"), QStringLiteral("defaults read -g AppleInterfaceStyle")});
    // A failed read is reported as a light appearance, not as an error.
    if (!result.succeeded())
        return false;
    // Trimming removes the tool's line end, so "Dark\n" compares equal to "dark".
    return QString::fromUtf8(result.output).trimmed().compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0;
}

Result MacSwitchBackend::startScreenSaver()
{
    return run(QStringLiteral("open -a ScreenSaverEngine.app"));
}

QString MacSwitchBackend::getDoNotDisturbPath()
{
    const QString folder = QStringLiteral("%1/Preferences/ByHost/").arg(QDir::homePath() + QStringLiteral("/Library"));
    // Sorting by name makes the choice below repeatable: of two matching entries ending in A.plist
    // and B.plist, the loop keeps the B one.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QString match;
    for (const QString& entry : entries) {
        if (entry.contains(kNotificationCenterUi))
            match = entry;
    }
    return folder + match;
}

ResultOf<bool> MacSwitchBackend::doNotDisturb()
{
    // Below 1015 the flag is taken from the parsed preference file; from 1015 on, defaults is
    // asked and its text searched for "1".
    if (PublicUtilities::getSystemVersion() < 1015)
        return SettingsStore::boolValue(doNotDisturbPreferences().value(QStringLiteral("doNotDisturb")));
    return probe(QStringLiteral("defaults -currentHost read ~/Library/Preferences/ByHost/com.apple.notificationcenterui doNotDisturb"))
        .contains(QLatin1String("1"));
}

QVariantMap MacSwitchBackend::doNotDisturbPreferences()
{
    return PropertyList::readDictionary(getDoNotDisturbPath());
}

Result MacSwitchBackend::turnDoNotDisturbOn()
{
    // The backquoted date command is expanded by bash when its step runs, not when the string is
    // built. The killall comes last so that NotificationCenter restarts with both values already
    // written.
    const QString steps[] = {
        QStringLiteral("defaults -currentHost write ~/Library/Preferences/ByHost/com.apple.notificationcenterui doNotDisturb -boolean true"),
        QStringLiteral("defaults -currentHost write ~/Library/Preferences/ByHost/com.apple.notificationcenterui doNotDisturbDate -date \"`date -u +\"%Y-%m-%d %H:%M:%S +000\"`\""),
        QStringLiteral("killall NotificationCenter"),
    };
    // The first failing step ends the sequence and its result is returned. Values written by
    // earlier steps stay in place, and NotificationCenter is then not restarted by this call.
    for (const QString& step : steps) {
        if (const Result result = run(step); !result)
            return result;
    }
    return {};
}

Result MacSwitchBackend::turnDoNotDisturbOff()
{
    return run(QStringLiteral("defaults -currentHost write ~/Library/Preferences/ByHost/com.apple.notificationcenterui doNotDisturb -boolean false;killall NotificationCenter"));
}

ResultOf<bool> MacSwitchBackend::dockHidden()
{
    // Hidden is the answer unless a 0 appears in the output: "1" gives true and "0" gives false.
    return !probe(QStringLiteral("defaults read com.apple.dock autohide")).contains(QLatin1Char('0'));
}

QString MacSwitchBackend::dockScript(bool hide)
{
    // The indentation is part of the stored script; System Events ignores it.
    return QStringLiteral("tell application \"System Events\"\n") + QString(76, QLatin1Char(' '))
        + QStringLiteral("set autohide of dock preferences to ") + (hide ? QStringLiteral("true") : QStringLiteral("no"))
        + QLatin1Char('\n') + QString(74, QLatin1Char(' ')) + QStringLiteral("end tell");
}

Result MacSwitchBackend::setDockHidden(bool hide)
{
    // Goes through the script runner instead of bash, and no killall follows because System Events
    // applies the change itself.
    return RunScriptSource(dockScript(hide));
}

ResultOf<bool> MacSwitchBackend::nightShift()
{
    return SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight")));
}

std::unique_ptr<QObject> MacSwitchBackend::watchChanges(std::function<void()>)
{
    // The callback is dropped and never called; callers must accept a null watcher.
    return nullptr;
}
