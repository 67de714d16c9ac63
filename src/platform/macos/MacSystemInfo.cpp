#include "platform/macos/MacSystemInfo.h"

#include "platform/Platform.h"
#include "shell/runner/Runner.h"

#include <QRegularExpression>

bool MacSystemInfo::systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode)
{
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/sw_vers")),
                                            {QStringLiteral("-productVersion")});
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?\\s*$"));
    const auto match = pattern.match(QString::fromUtf8(result.output));
    if (!result.succeeded() || !match.hasMatch()) {
        errorCode = result.started ? result.exitCode : -1;
        if (errorCode == 0)
            errorCode = -1;
        return false;
    }
    major = match.captured(1).toUInt();
    minor = match.captured(2).toUInt();
    bugFix = match.captured(3).toUInt();
    errorCode = 0;
    return true;
}

SystemInfo::HardwareUuid MacSystemInfo::hardwareUuid()
{
    HardwareUuid result;
    const CommandResult run = RunCommand(platform_.toolPath(QStringLiteral("/usr/sbin/ioreg")),
                                         {QStringLiteral("-rd1"), QStringLiteral("-c"), QStringLiteral("IOPlatformExpertDevice")});
    const QString output = QString::fromUtf8(run.output);
    result.serviceFound = run.succeeded() && output.contains(QLatin1String("IOPlatformExpertDevice"));
    if (!result.serviceFound)
        return result;
    static const QRegularExpression uuid(QStringLiteral("\"IOPlatformUUID\"\\s*=\\s*\"([^\"]+)\""));
    const auto match = uuid.match(output);
    if (match.hasMatch())
        result.uuid = match.captured(1);
    return result;
}
