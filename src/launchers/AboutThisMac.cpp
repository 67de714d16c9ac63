/*
 * Collects facts about the machine from the platform layer and turns them into text for the About
 * window and for a diagnostic report. readFacts() is the shared first step: the constructor keeps
 * the model from it, with the backlight answer, for the life of the program, while readAndReport()
 * reads afresh, lists the processors and hands both to printReport(). The report is written on
 * macOS alone.
 */
#include "launchers/AboutThisMac.h"

#include "platform/Platform.h"
#include "base/Logging.h"
#include "base/format/Format.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace {

// How the report shows a value that could not be read, as the Mac's own
// diagnostics do.
const QString kMissing = QStringLiteral("(null)");

// Null alone counts as missing; a value that was read but is empty prints as nothing after its
// key.
QString orMissing(const QString& text)
{
    return text.isNull() ? kMissing : text;
}

// The report names sysctl keys and the IOKit registry: it belongs to the
// Mac, where those are what was read. Elsewhere it would be a column of
// "(null)" on every start.
bool writesReport()
{
    return Platform::current().name() == QLatin1String("macos");
}

} // namespace

void objc_println(const QString& text)
{
    // The line end joins the text before the write, so both go out in one call; empty text gives a
    // blank line.
    QByteArray line = text.toUtf8();
    if (!line.endsWith('\n'))
        line += '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

AboutThisMac& AboutThisMac::shareInstall()
{
    static AboutThisMac instance;
    return instance;
}

AboutThisMac::AboutThisMac()
{
    SystemInfo& info = Platform::current().systemInfo();
    const MachineFacts facts = readFacts();
    if (writesReport())
        printSysctlInfo(facts);
    macModel_ = facts.model;
    adjustableBacklight_ = info.hasAdjustableBacklight();
}

bool AboutThisMac::getMacModel() const
{
    // The identifier is read anew for the log on each call, but the answer comes from the
    // backlight state the constructor stored.
    qCInfo(lcLaunchers).noquote() << QStringLiteral("Device identifier: %1").arg(Platform::current().systemInfo().machineType());
    return !adjustableBacklight_;
}

QString AboutThisMac::brightnessToolTip()
{
    // Only a Mac can be a Mac mini; elsewhere the machine has no backlight.
    if (Platform::current().name() == QLatin1String("macos"))
        return QCoreApplication::translate("AboutThisMac", "抱歉，Mac mini无法调节亮度。");
    return QCoreApplication::translate("AboutThisMac", "抱歉，这台电脑没有可调节的背光，无法调节亮度。");
}

QString AboutThisMac::osNameForVersion(qint32 versionInteger)
{
    if (versionInteger >= 1100) {
        static const char* const names[] = {"macOS Big Sur", "macOS Monterey", "macOS Ventura", "macOS Sonoma", "macOS Sequoia"};
        const qint32 major = versionInteger / 100;
        // The integer is major times 100 plus minor, so 1402 gives major 14, index 3, "macOS
        // Sonoma". The table ends at 15, and 1600 becomes "macOS 16"; a new name needs a table
        // entry and a higher limit here.
        if (major <= 15)
            return QLatin1String(names[major - 11]);
        return QStringLiteral("macOS %1").arg(major);
    }
    static const char* const tenNames[] = {"Mac OS X Snow Leopard", "OS X Lion",     "OS X Mountain Lion", "OS X Mavericks",
                                           "OS X Yosemite",         "OS X El Capitan", "macOS Sierra",     "macOS High Sierra",
                                           "macOS Mojave",          "macOS Catalina"};
    // Within 10.x the minor number picks the name: 1006 gives index 0 and 1015 index 9. Anything
    // outside 6 to 15, such as 1005 or 1016, gets the fixed name below.
    const qint32 minor = versionInteger % 100;
    if (versionInteger / 100 == 10 && minor >= 6 && minor <= 15)
        return QLatin1String(tenNames[minor - 6]);
    return QStringLiteral("macOS Catalina");
}

MachineFacts AboutThisMac::readFacts()
{
    MachineFacts facts = Platform::current().systemInfo().machineFacts();
    // A name the system gave is kept, even an empty one; null alone asks the version table.
    if (facts.osName.isNull())
        facts.osName = osNameForVersion(PublicUtilities::getSystemVersion());
    return facts;
}

QString AboutThisMac::memorySize(const MachineFacts& facts)
{
    // Unknown memory stays a null string, which shownValue() turns into a dash; the report prints
    // 0 for it instead.
    return facts.memoryBytes ? PublicUtilities::longlongConvertVolSpace(qint64(*facts.memoryBytes)) : QString();
}

QString AboutThisMac::shownValue(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("—") : value;
}

// Makes no platform check itself: the constructor and printReport() ask writesReport() first, and
// a new caller must too if the report is to stay on the Mac.
void AboutThisMac::printSysctlInfo(const MachineFacts& facts)
{
    objc_println(QStringLiteral("sysctl:"));
    objc_println(QStringLiteral("\tkern.ostype: %1").arg(orMissing(facts.kernelType)));
    objc_println(QStringLiteral("\tkern.osrelease: %1").arg(orMissing(facts.kernelRelease)));
    objc_println(QStringLiteral("\tkern.osversion: %1").arg(orMissing(facts.kernelVersion)));
    objc_println(QStringLiteral("\thw.model: %1").arg(orMissing(facts.model)));
    objc_println(QStringLiteral("\tmachdep.cpu.brand_string: %1").arg(orMissing(facts.cpu)));
    objc_println(QStringLiteral("\thw.cpufrequency: %1").arg(facts.cpuFrequency.value_or(0)));
}

MachineFacts AboutThisMac::readAndReport()
{
    const MachineFacts facts = readFacts();
    const ResultOf<QList<ProcessorId>> processors = Platform::current().systemInfo().processorIds();
    printReport(facts, processors.value(), processors);
    return facts;
}

void AboutThisMac::printReport(const MachineFacts& facts, const QList<ProcessorId>& processors, const Result& processorListing)
{
    if (!writesReport())
        return;
    objc_println(QStringLiteral("Beginning system data collection..."));
    objc_println(QStringLiteral("NSProcessInfo:"));
    objc_println(QStringLiteral("\tProcess Name: %1").arg(QCoreApplication::applicationName()));
    objc_println(QStringLiteral("\tPID: %1").arg(QCoreApplication::applicationPid()));
    objc_println(QStringLiteral("\tProcess GUID: %1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    objc_println(QStringLiteral("\tOS Version: %1").arg(orMissing(facts.osVersion)));
    objc_println(QStringLiteral("\tTotal Processors: %1").arg(facts.processorCount));
    objc_println(QStringLiteral("\tActive Processors: %1").arg(facts.activeProcessorCount));
    objc_println(QStringLiteral("\tTotal RAM: %1 bytes").arg(facts.memoryBytes.value_or(0)));
    printSysctlInfo(facts);
    objc_println(QStringLiteral("IOKit:"));
    if (processorListing.ok()) {
        // Sorts a copy by name without regard to case; names that compare equal keep the order
        // they were listed in.
        QList<ProcessorId> sorted = processors;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ProcessorId& a, const ProcessorId& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        for (const ProcessorId& processor : std::as_const(sorted))
            objc_println(QStringLiteral("\t%1 has ID: 0x%2").arg(processor.first).arg(processor.second, 8, 16, QLatin1Char('0')));
    } else {
        // A failed listing does not end the report: its message goes to stdout in place of the
        // processor lines, and the serial number still follows.
        std::fputs(processorListing.message().toUtf8().constData(), stdout);
        std::fflush(stdout);
    }
    objc_println(QStringLiteral("\tSerial Number: %1").arg(orMissing(facts.serialNumber)));
}
