#include "platform/macos/MacSystemInfo.h"

#include "platform/Platform.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Options for commands whose text is parsed. LC_ALL=C keeps the wording and number format
// independent of the user's language, and the limit of 10,000 ms keeps a hung tool from holding up
// the caller for good.
RunOptions parsedOutput()
{
    RunOptions options;
    options.environment << QStringLiteral("LC_ALL=C");
    options.timeoutMs = 10'000;
    return options;
}

} // namespace

bool MacSystemInfo::systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode)
{
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/sw_vers")),
                                            {QStringLiteral("-productVersion")});
    // The second and third parts are optional, and an absent one converts to 0: "14" gives 14, 0,
    // 0 and "10.15.7" gives 10, 15, 7. Any other trailing text makes the match fail.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?\\s*$"));
    const auto match = pattern.match(QString::fromUtf8(result.output));
    if (!result.succeeded() || !match.hasMatch()) {
        // A failure must not carry the code 0, so a tool that exits with 0 but prints something
        // unreadable is reported as -1, like one that never started. The three version numbers are
        // left untouched.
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
    // Success of the command is not enough; the class name must also appear in its output before
    // the service counts as found.
    result.serviceFound = run.succeeded() && output.contains(QLatin1String("IOPlatformExpertDevice"));
    if (!result.serviceFound)
        return result;
    // Captures the text between the value's quotes, so "IOPlatformUUID" = "AB-12" yields AB-12.
    static const QRegularExpression uuid(QStringLiteral("\"IOPlatformUUID\"\\s*=\\s*\"([^\"]+)\""));
    const auto match = uuid.match(output);
    // The service can be found and still show no UUID; serviceFound then stays true while uuid
    // keeps its default.
    if (match.hasMatch())
        result.uuid = match.captured(1);
    return result;
}

bool MacSystemInfo::processorLoad(QList<ProcessorTicks>&)
{
    return false;
}

MemorySizes MacSystemInfo::memorySizes()
{
    MemorySizes sizes;
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/sbin/sysctl")),
                                            {QStringLiteral("-n"), QStringLiteral("hw.pagesize"), QStringLiteral("hw.memsize")},
                                            parsedOutput());
    // A nonzero exit is let through here, because the line count below decides whether the answer
    // is usable.
    if (!result.started || result.timedOut) {
        qCWarning(lcPlatform).noquote() << "sysctl could not be run";
        return sizes;
    }
    // One value per line in the order asked; a name sysctl does not know
    // prints nothing on standard output, so only a full answer is trusted.
    const QList<QByteArray> lines = result.output.trimmed().split('\n');
    // With a single line there would be no telling whether it is the page size or the memory size,
    // so neither is taken.
    if (lines.size() != 2)
        return sizes;
    // Each number is converted on its own, so a bad page size does not discard a good memory size.
    bool ok = false;
    const quint64 page = lines[0].trimmed().toULongLong(&ok);
    if (ok)
        sizes.pageSize = page;
    const quint64 memory = lines[1].trimmed().toULongLong(&ok);
    if (ok)
        sizes.memorySize = memory;
    return sizes;
}

bool MacSystemInfo::vmStatistics(VmStatistics& statistics)
{
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/vm_stat")), {}, parsedOutput());
    if (!result.succeeded())
        return false;
    QHash<QString, quint64> values;
    // Accepts names with or without quotes and drops the closing full stop: "Pages free: 1200." is
    // stored as 1200 under "Pages free". The heading line does not match, since its colon is not
    // followed by a bare number.
    static const QRegularExpression line(QStringLiteral("^\"?([^\":]+)\"?:\\s+(\\d+)\\.?\\s*$"));
    // The object cache line carries two numbers in running text, which the general pattern
    // rejects, so it needs a pattern of its own.
    static const QRegularExpression cache(QStringLiteral("^Object cache: (\\d+) hits of (\\d+) lookups"));
    for (const QString& text : QString::fromUtf8(result.output).split(QLatin1Char('\n'))) {
        if (const auto match = line.match(text); match.hasMatch())
            values.insert(match.captured(1).trimmed(), match.captured(2).toULongLong());
        else if (const auto hits = cache.match(text); hits.hasMatch()) {
            values.insert(QStringLiteral("hits"), hits.captured(1).toULongLong());
            values.insert(QStringLiteral("lookups"), hits.captured(2).toULongLong());
        }
    }
    // These two counts serve as the test that the output was understood. Other names may be absent
    // and then count as 0.
    if (!values.contains(QStringLiteral("Pages free")) || !values.contains(QStringLiteral("Pages active")))
        return false;
    // An absent name gives 0, and the 64-bit count is cut to its low 32 bits to fit the statistics
    // words.
    const auto word = [&values](const char* name) { return quint32(values.value(QLatin1String(name))); };
    VmStatistics words{};
    // vm_stat prints the free count less the speculative pages; the kernel's
    // statistics count them as free.
    words[VmFree] = quint32(values.value(QStringLiteral("Pages free")) + values.value(QStringLiteral("Pages speculative")));
    words[VmActive] = word("Pages active");
    words[VmInactive] = word("Pages inactive");
    words[VmWired] = word("Pages wired down");
    words[VmZeroFill] = word("Pages zero filled");
    words[VmReactivations] = word("Pages reactivated");
    words[VmPageIns] = word("Pageins");
    words[VmPageOuts] = word("Pageouts");
    words[VmFaults] = word("Translation faults");
    words[VmCowFaults] = word("Pages copy-on-write");
    words[VmLookups] = word("lookups");
    words[VmHits] = word("hits");
    words[VmPurgeable] = word("Pages purgeable");
    words[VmPurges] = word("Pages purged");
    words[VmSpeculative] = word("Pages speculative");
    // The caller's statistics are replaced only here, so a failed call leaves them as they were.
    statistics = words;
    return true;
}

QHash<QString, QString> MacSystemInfo::sysctlValues(const QStringList& names)
{
    // One run for every name; a name sysctl does not know is missing from
    // the answer, which the caller treats as unreadable.
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/sbin/sysctl")), names, parsedOutput());
    QHash<QString, QString> values;
    for (const QString& line : QString::fromUtf8(result.output).split(QLatin1Char('\n'))) {
        // Only the first ": " separates name from value, so a value may contain colons itself.
        // Lines that do not start with a requested name, such as the continuation of a multi-line
        // value, are ignored.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon > 0 && names.contains(line.left(colon)))
            values.insert(line.left(colon), line.mid(colon + 2).trimmed());
    }
    return values;
}

MachineFacts MacSystemInfo::machineFacts()
{
    MachineFacts facts;
    const QHash<QString, QString> values = sysctlValues({QStringLiteral("kern.ostype"), QStringLiteral("kern.osrelease"), QStringLiteral("kern.osversion"),
                                                         QStringLiteral("hw.model"), QStringLiteral("machdep.cpu.brand_string"),
                                                         QStringLiteral("hw.cpufrequency"), QStringLiteral("hw.memsize"), QStringLiteral("hw.ncpu"),
                                                         QStringLiteral("hw.activecpu")});
    facts.kernelType = values.value(QStringLiteral("kern.ostype"));
    facts.kernelRelease = values.value(QStringLiteral("kern.osrelease"));
    facts.kernelVersion = values.value(QStringLiteral("kern.osversion"));
    facts.model = values.value(QStringLiteral("hw.model"));
    facts.cpu = values.value(QStringLiteral("machdep.cpu.brand_string"));
    bool ok = false;
    // A missing key arrives as an empty string, which sets ok to false, so cpuFrequency keeps its
    // default.
    const quint64 frequency = values.value(QStringLiteral("hw.cpufrequency")).toULongLong(&ok);
    if (ok)
        facts.cpuFrequency = quint32(frequency);
    const quint64 memory = values.value(QStringLiteral("hw.memsize")).toULongLong(&ok);
    if (ok)
        facts.memoryBytes = memory;
    // Unlike the two values above, the processor counts become 0 when they are missing or
    // unreadable.
    facts.processorCount = values.value(QStringLiteral("hw.ncpu")).toInt();
    facts.activeProcessorCount = values.value(QStringLiteral("hw.activecpu")).toInt();

    const QString swVers = platform_.toolPath(QStringLiteral("/usr/bin/sw_vers"));
    const CommandResult version = RunCommand(swVers, {QStringLiteral("-productVersion")}, parsedOutput());
    const CommandResult build = RunCommand(swVers, {QStringLiteral("-buildVersion")}, parsedOutput());
    // Both runs must succeed, otherwise osVersion stays unset instead of showing half a text.
    // Outputs "14.1" and "23B74" give "Version 14.1 (Build 23B74)".
    if (version.succeeded() && build.succeeded())
        facts.osVersion = QStringLiteral("Version %1 (Build %2)").arg(QString::fromUtf8(version.output).trimmed(), QString::fromUtf8(build.output).trimmed());

    const CommandResult registry = RunCommand(platform_.toolPath(QStringLiteral("/usr/sbin/ioreg")),
                                              {QStringLiteral("-rd1"), QStringLiteral("-c"), QStringLiteral("IOPlatformExpertDevice")});
    static const QRegularExpression serial(QStringLiteral("\"IOPlatformSerialNumber\"\\s*=\\s*\"([^\"]+)\""));
    // The match is made before the exit status is tested, but the serial number is stored only
    // when both hold.
    if (const auto match = serial.match(QString::fromUtf8(registry.output)); registry.succeeded() && match.hasMatch())
        facts.serialNumber = match.captured(1);
    return facts;
}

// The code is shown as a signed 32-bit number, so 0xe00002c7 appears in the message as -536870201.
ResultOf<QList<ProcessorId>> MacSystemInfo::processorIds()
{
    // kIOReturnUnsupported, as IOMasterPort answers without IOKit.
    return Result::failure(QStringLiteral("IOMasterPort failed: %1\n").arg(qint32(0xe00002c7)));
}

bool MacSystemInfo::hasAdjustableBacklight()
{
    // "Macmini9,1" is lowered to "macmini9,1" and gives false. A model that cannot be read is an
    // empty string, which gives true.
    return !sysctlValues({QStringLiteral("hw.model")}).value(QStringLiteral("hw.model")).toLower().contains(QLatin1String("macmini"));
}
