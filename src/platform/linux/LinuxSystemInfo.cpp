/*
 * Collects facts about the machine from text files, mostly under /proc, /sys and /etc, and from
 * uname and sysconf. The reading methods hand the bytes to parse functions that work on text
 * alone, so these can be run on any sample. The proc and sys roots come from the Platform, and two
 * environment variables can name other os-release and machine-id files. Missing data travels as an
 * empty string, a figure below zero or a false return, and callers test for it before they
 * compute. Nothing read is kept between calls.
 */
#include "platform/linux/LinuxSystemInfo.h"

#include "platform/Platform.h"
#include "base/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUuid>

#include <glib.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace {

// This program's application id for machine-id derived identifiers.
const QByteArray kApplicationId = QUuid(QStringLiteral("8f3c2a6e-4b1d-4e7a-9c5f-2d7b1e0a6c34")).toRfc4122();

// A missing file and a blank one both give an empty array. Trimming removes white space but not
// NUL bytes, which firmware files may end with.
QByteArray readTrimmed(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

QByteArray readProcFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files under /proc report size 0; readAll reads to the end regardless.
    return file.readAll();
}

quint64 pageSize()
{
    // The result is above zero even when sysconf fails, which vmStatistics relies on when it
    // divides by it.
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? quint64(size) : 4096;
}

// True means only that the file had content. A field may still be absent, so callers test each
// figure they use for being below zero.
bool readMemInfo(const QString& procRoot, LinuxSystemInfo::MemInfo& info)
{
    const QByteArray text = readProcFile(procRoot + QStringLiteral("/meminfo"));
    if (text.isEmpty())
        return false;
    info = LinuxSystemInfo::parseMemInfo(text);
    return true;
}

QByteArray readOsRelease()
{
    QStringList candidates{QStringLiteral("/etc/os-release"), QStringLiteral("/usr/lib/os-release")};
    // The variable holds a path and replaces both usual places; if that file cannot be opened,
    // there is no fallback to them.
    const QString chosen = qEnvironmentVariable("ZELVORN_OS_RELEASE");
    if (!chosen.isEmpty())
        candidates = {chosen};
    for (const QString& path : std::as_const(candidates)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

QString firmwareText(const QString& path)
{
    return LinuxSystemInfo::parseFirmwareText(readTrimmed(path));
}

// "arm,cortex-a72" as "ARM Cortex-A72".
QString compatibleName(const QString& compatible)
{
    const qsizetype comma = compatible.indexOf(QLatin1Char(','));
    if (comma < 0)
        return compatible;
    // Only the part after the first comma is split at its hyphens, so "brcm,bcm2711" becomes "BRCM
    // Bcm2711". A name without a comma is returned unchanged.
    QStringList parts = compatible.mid(comma + 1).split(QLatin1Char('-'));
    for (QString& part : parts) {
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    }
    return compatible.left(comma).toUpper() + QLatin1Char(' ') + parts.join(QLatin1Char('-'));
}

// The "key : value" blocks of /proc/cpuinfo, one per processor.
QList<QHash<QString, QString>> cpuinfoBlocks(const QByteArray& cpuinfo)
{
    // Starts with one open block, so that last() is valid from the first line on.
    QList<QHash<QString, QString>> blocks(1);
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) {
            // A line without a colon ends a block, but only one that has content. Several blank
            // lines in a row therefore add no empty blocks, and the one that a final blank line
            // leaves open is removed after the loop.
            if (!blocks.last().isEmpty())
                blocks.append(QHash<QString, QString>());
            continue;
        }
        blocks.last().insert(QString::fromUtf8(line.left(colon)).trimmed(), QString::fromUtf8(line.mid(colon + 1)).trimmed());
    }
    if (blocks.last().isEmpty())
        blocks.removeLast();
    return blocks;
}

} // namespace

LinuxSystemInfo::LinuxSystemInfo(Platform& platform) : platform_(platform), procRoot_(platform.procRoot()) {}

// Reports a fixed 15.0.0 and success without asking the system; the distribution's real name and
// version are in machineFacts.
bool LinuxSystemInfo::systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode)
{
    major = 15;
    minor = 0;
    bugFix = 0;
    errorCode = 0;
    return true;
}

// The picture kept by AccountsService goes before ~/.face. A file that exists but cannot be read
// is passed over, and null means there is no usable picture.
QString LinuxSystemInfo::userPicturePath()
{
    const QString accounts = QStringLiteral("/var/lib/AccountsService/icons/") + loginName();
    for (const QString& path : {accounts, QDir::homePath() + QStringLiteral("/.face")}) {
        if (QFileInfo(path).isFile() && QFileInfo(path).isReadable())
            return path;
    }
    return {};
}

QString LinuxSystemInfo::appSpecificId(const QByteArray& machineIdHex, const QByteArray& applicationId)
{
    const QByteArray key = QByteArray::fromHex(machineIdHex);
    // Both lengths are tested because fromHex skips characters that are not hex digits. A machine
    // id written with four dashes has 36 characters and still decodes to 16 bytes; the first test
    // refuses it.
    if (machineIdHex.size() != 32 || key.size() != 16)
        return {};
    // The machine id is the key and the application id the message, so the result cannot be turned
    // back into the machine id. Half of the 32-byte digest is enough for a UUID.
    QByteArray digest = QMessageAuthenticationCode::hash(applicationId, key, QCryptographicHash::Sha256).left(16);
    // Sets the version 4 and variant bits of a random UUID and keeps the other bits: a byte 6 of
    // 0xAB becomes 0x4B, and a byte 8 of 0xFF becomes 0xBF.
    digest[6] = char((digest[6] & 0x0F) | 0x40);
    digest[8] = char((digest[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
}

SystemInfo::HardwareUuid LinuxSystemInfo::hardwareUuid()
{
    // Never the DMI product UUID, even where it can be read: that one names
    // the hardware for good, to anyone. The derived identifier says nothing
    // about the machine id and changes with the application id.
    QStringList candidates{QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
    const QString chosen = qEnvironmentVariable("ZELVORN_MACHINE_ID");
    if (!chosen.isEmpty())
        candidates = {chosen};
    HardwareUuid result;
    for (const QString& path : std::as_const(candidates)) {
        const QByteArray machineId = readTrimmed(path);
        if (machineId.isEmpty())
            continue;
        // The first file with content settles the matter. If that content is not a valid machine
        // id, serviceFound is true while the uuid stays null.
        result.serviceFound = true;
        result.uuid = appSpecificId(machineId, kApplicationId);
        break;
    }
    return result;
}

bool LinuxSystemInfo::processorLoad(QList<ProcessorTicks>& ticks)
{
    return parseStat(readProcFile(procRoot_ + QStringLiteral("/stat")), ticks);
}

MemorySizes LinuxSystemInfo::memorySizes()
{
    MemorySizes sizes;
    sizes.pageSize = pageSize();
    MemInfo info;
    // /proc/meminfo counts in units of 1024 bytes. When the total is missing, memorySize keeps its
    // initial value.
    if (readMemInfo(procRoot_, info) && info.total >= 0)
        sizes.memorySize = quint64(info.total) * 1024;
    return sizes;
}

bool LinuxSystemInfo::vmStatistics(VmStatistics& statistics)
{
    MemInfo info;
    if (!readMemInfo(procRoot_, info) || info.free < 0 || info.active < 0 || info.inactive < 0)
        return false;
    const quint64 page = pageSize();
    // Converts kilobytes to pages: with 4096-byte pages, 8 kB are 8192 / 4096 = 2 pages. The test
    // for a negative figure matters for Unevictable, the one field that was not required above.
    const auto pages = [page](qint64 kb) { return kb < 0 ? 0u : quint32(quint64(kb) * 1024 / page); };
    VmStatistics words{};
    words[VmFree] = pages(info.free);
    words[VmActive] = pages(info.active);
    words[VmInactive] = pages(info.inactive);
    words[VmWired] = pages(info.unevictable);
    // Assigned at the end, so the caller's statistics stay untouched when the method returns
    // false.
    statistics = words;
    return true;
}

MachineFacts LinuxSystemInfo::machineFacts()
{
    MachineFacts facts;
    const QHash<QString, QString> release = parseOsRelease(readOsRelease());
    facts.osName = release.value(QStringLiteral("NAME"), QStringLiteral("Linux"));
    facts.osVersion = release.value(QStringLiteral("PRETTY_NAME"));
    // Without PRETTY_NAME, NAME "Debian" and VERSION "12" give "Debian 12"; without VERSION too,
    // trimming drops the space left at the end.
    if (facts.osVersion.isEmpty())
        facts.osVersion = (facts.osName + QLatin1Char(' ') + release.value(QStringLiteral("VERSION"))).trimmed();

    utsname names;
    if (::uname(&names) == 0) {
        facts.kernelType = QString::fromLocal8Bit(names.sysname);
        facts.kernelRelease = QString::fromLocal8Bit(names.release);
        facts.kernelVersion = QString::fromLocal8Bit(names.version);
    }

    const QString dmi = platform_.sysRoot() + QStringLiteral("/class/dmi/id/");
    QStringList model;
    for (const char* field : {"sys_vendor", "product_name", "product_version"}) {
        const QString text = firmwareText(dmi + QLatin1String(field));
        // Makers repeat themselves ("LENOVO", "ThinkPad X1" in both fields).
        if (!text.isNull() && !model.contains(text))
            model << text;
    }
    const QString deviceTree = platform_.sysRoot() + QStringLiteral("/firmware/devicetree/base/");
    // Boards without DMI data, as is common on ARM, describe themselves in the device tree
    // instead.
    facts.model = model.isEmpty() ? firmwareText(deviceTree + QStringLiteral("model")) : model.join(QLatin1Char(' '));
    facts.serialNumber = firmwareText(dmi + QStringLiteral("product_serial"));

    parseCpuinfo(readProcFile(procRoot_ + QStringLiteral("/cpuinfo")), facts);
    if (facts.cpu.isEmpty()) {
        const QByteArray compatible = readTrimmed(deviceTree + QStringLiteral("cpus/cpu@0/compatible"));
        // The property is a list of NUL-terminated names, the most specific first, so the text up
        // to the first NUL is taken.
        facts.cpu = compatibleName(QString::fromUtf8(compatible.left(compatible.indexOf('\0'))));
        if (facts.cpu.isEmpty())
            facts.cpu = QString();
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // Used when /proc/cpuinfo listed no processors. sysconf returns -1 on failure, which qMax
    // lifts to 1.
    if (facts.processorCount == 0)
        facts.processorCount = int(qMax(1L, ::sysconf(_SC_NPROCESSORS_CONF)));
    // The active count cannot exceed the total, even though the two may come from different
    // sources. If the online count is unknown, all processors count as active.
    facts.activeProcessorCount = online > 0 ? qMin(int(online), facts.processorCount) : facts.processorCount;

    MemInfo memory;
    if (readMemInfo(procRoot_, memory) && memory.total >= 0)
        facts.memoryBytes = quint64(memory.total) * 1024;
    return facts;
}

ResultOf<QList<ProcessorId>> LinuxSystemInfo::processorIds()
{
    // An empty list becomes a failure, so a caller that gets a value has at least one processor in
    // it.
    const QList<ProcessorId> ids = parseProcessorIds(readProcFile(procRoot_ + QStringLiteral("/cpuinfo")));
    if (ids.isEmpty())
        return Result::failure(QStringLiteral("IOServiceGetMatchingServices failed: %1\n").arg(-1));
    return ids;
}

bool LinuxSystemInfo::hasAdjustableBacklight()
{
    // Each backlight device appears as an entry in this folder; a folder that is missing or empty
    // means there is none.
    return !QDir(platform_.sysRoot() + QStringLiteral("/class/backlight")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

LinuxSystemInfo::MemInfo LinuxSystemInfo::parseMemInfo(const QByteArray& text)
{
    struct Field {
        const char* name;
        qint64 MemInfo::*slot;
    };
    static constexpr Field fields[] = {{"MemTotal", &MemInfo::total}, {"MemFree", &MemInfo::free}, {"Active", &MemInfo::active},
                                       {"Inactive", &MemInfo::inactive}, {"Unevictable", &MemInfo::unevictable}};
    // Figures are turned into bytes; one that would not fit is no figure.
    constexpr qint64 kMostKb = std::numeric_limits<qint64>::max() / 1024;
    MemInfo info;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArrayView name(line.constData(), colon);
        for (const Field& field : fields) {
            // The whole name has to match, so "Active(anon)" is not taken for "Active".
            if (name != field.name)
                continue;
            QByteArray value = line.mid(colon + 1).trimmed();
            if (value.endsWith(" kB"))
                value.chop(3);
            bool ok = false;
            const qint64 kb = value.trimmed().toLongLong(&ok);
            // A refused figure leaves the field at its initial value, just as if the line were
            // missing.
            if (ok && kb >= 0 && kb <= kMostKb)
                info.*field.slot = kb;
        }
    }
    return info;
}

bool LinuxSystemInfo::parseStat(const QByteArray& text, QList<ProcessorTicks>& ticks)
{
    QList<ProcessorTicks> result;
    for (const QByteArray& line : text.split('\n')) {
        // "cpuN user nice system idle iowait irq softirq steal ..."; the
        // summary line "cpu " is not a processor.
        if (line.size() < 4 || !line.startsWith("cpu") || line[3] < '0' || line[3] > '9')
            continue;
        const QList<QByteArray> words = line.simplified().split(' ');
        // The name and the first four counters are required; the later ones count as 0 when they
        // are absent.
        if (words.size() < 5) {
            qCWarning(lcPlatform).noquote() << "Unreadable processor line in /proc/stat:" << QString::fromLatin1(line);
            return false;
        }
        quint64 value[8] = {};
        for (int i = 0; i < 8 && i + 1 < words.size(); ++i) {
            bool ok = false;
            value[i] = words[i + 1].toULongLong(&ok);
            if (!ok) {
                qCWarning(lcPlatform).noquote() << "Unreadable processor line in /proc/stat:" << QString::fromLatin1(line);
                return false;
            }
        }
        enum { User, Nice, System, Idle, IoWait, Irq, SoftIrq, Steal };
        ProcessorTicks t;
        // Narrowing keeps the low 32 bits, so a counter wraps on a long-running machine. Unsigned
        // subtraction of two readings still gives the right difference if it wrapped once at most.
        t.user = quint32(value[User]);
        t.nice = quint32(value[Nice]);
        // Eight counters are folded into four. "cpu0 10 1 5 100 7 2 3 4" gives user 10, nice 1,
        // system 5 + 2 + 3 + 4 = 14 and idle 100 + 7 = 107.
        t.system = quint32(value[System] + value[Irq] + value[SoftIrq] + value[Steal]);
        t.idle = quint32(value[Idle] + value[IoWait]);
        result.append(t);
    }
    if (result.isEmpty())
        return false;
    // The caller's list is replaced only when every processor line could be read; on a false
    // return it is unchanged.
    ticks = std::move(result);
    return true;
}

QHash<QString, QString> LinuxSystemInfo::parseOsRelease(const QByteArray& text)
{
    QHash<QString, QString> values;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const qsizetype equals = trimmed.indexOf('=');
        if (trimmed.startsWith('#') || equals <= 0)
            continue;
        // os-release values follow shell quoting, so NAME="Debian" yields Debian. Text with
        // unbalanced quotes gives null and its key is left out; g_free accepts that null.
        gchar* value = g_shell_unquote(trimmed.mid(equals + 1).constData(), nullptr);
        if (value)
            values.insert(QString::fromUtf8(trimmed.left(equals)), QString::fromUtf8(value));
        g_free(value);
    }
    return values;
}

QString LinuxSystemInfo::parseFirmwareText(QByteArray bytes)
{
    bytes = bytes.trimmed();
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    // Trimmed a second time, because white space in front of the NUL bytes only comes to the end
    // once they are gone.
    const QString text = QString::fromUtf8(bytes).trimmed();
    static const QRegularExpression placeholder(QStringLiteral(
        "^(to be filled by o\\.?e\\.?m\\.?|system (product name|manufacturer|version|serial number)|default string|not specified|not applicable|none|n/a|0+|0123456789|123456789|x\\.x+|\\s*)$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern covers the whole text, so "None" is dropped but a longer name that contains the
    // word is kept. Empty text matches too, so a missing file gives the same null as a filler.
    return placeholder.match(text).hasMatch() ? QString() : text;
}

void LinuxSystemInfo::parseCpuinfo(const QByteArray& cpuinfo, MachineFacts& facts)
{
    // The name and the frequency come from the first block that has a usable one, while the
    // processors are counted over all blocks.
    for (const auto& block : cpuinfoBlocks(cpuinfo)) {
        if (facts.cpu.isEmpty())
            facts.cpu = block.value(QStringLiteral("model name"));
        bool ok = false;
        const double hertz = block.value(QStringLiteral("cpu MHz")).toDouble(&ok) * 1'000'000.0;
        // What does not fit the 32 bits (or is no number) is refused, not cast.
        if (ok && !facts.cpuFrequency && std::isfinite(hertz) && hertz >= 0 && hertz <= double(std::numeric_limits<quint32>::max()))
            facts.cpuFrequency = quint32(std::llround(hertz));
        if (block.contains(QStringLiteral("processor")))
            ++facts.processorCount;
    }
}

QList<ProcessorId> LinuxSystemInfo::parseProcessorIds(const QByteArray& cpuinfo)
{
    QList<ProcessorId> ids;
    for (const auto& block : cpuinfoBlocks(cpuinfo)) {
        bool ok = false;
        const uint number = block.value(QStringLiteral("processor")).toUInt(&ok);
        // Skips blocks that do not describe a processor, such as a closing block with general
        // board data.
        if (!ok)
            continue;
        // Where there is no "apicid" line, or it is not a number, the processor number stands in
        // for it. Processor 2 with apicid 4 gives "cpu2" and 4; without the line it gives "cpu2"
        // and 2.
        const uint apic = block.value(QStringLiteral("apicid"), QString::number(number)).toUInt(&ok);
        ids << ProcessorId(QStringLiteral("cpu%1").arg(number), ok ? apic : number);
    }
    return ids;
}
