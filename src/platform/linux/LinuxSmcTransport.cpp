#include "platform/linux/LinuxSmcTransport.h"

#include "platform/Platform.h"
#include "platform/SmcKeyData.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Must not be 0, which firstMatchingService hands out when nothing matches.
constexpr quint32 kService = 1;

// Result bytes of the controller.
constexpr quint8 kSmcSuccess = 0;
// Stands both for a sensor that cannot be read at the moment and for an unknown command.
constexpr quint8 kSmcError = 1;
constexpr quint8 kSmcKeyNotFound = 0x84;
constexpr quint8 kSmcIndexRangeError = 0xB8;

constexpr quint8 kAttributeReadable = 0x80;

// Trimming removes the newline that ends a sysfs attribute, without which the comparisons with
// chip names and labels would fail. A file that cannot be opened reads as empty.
QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(128).trimmed();
}

// hwmon promises millidegrees; anything beyond this range is a broken driver
// (and would overflow the fixed-point scaling).
constexpr qint64 kLowestMillidegrees = -273'150;
// At this bound the product with 256 is 256'000'000'000, well within a qint64.
constexpr qint64 kHighestMillidegrees = 1'000'000'000;

std::optional<qint64> millidegreesOf(const QByteArray& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < kLowestMillidegrees || value > kHighestMillidegrees)
        return std::nullopt;
    return value;
}

// "Core 12" gives 12 and "hwmon3" gives 3. Text without digits at its end gives -1, which
// indexChar turns into no character and withIndex into no key.
int trailingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("(\\d+)$"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// One character has to hold the index, so 10 is 'A', 35 is 'Z' and from 36 on there is none.
QChar indexChar(int n)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return n >= 0 && n < 36 ? QLatin1Char(digits[n]) : QChar();
}

// The first character goes into the highest byte, so numeric order of keys is alphabetical order
// of names: "TC0P" becomes 0x54433050. Shorter names are padded with zero bytes.
quint32 packKey(const QString& name)
{
    const QByteArray bytes = name.toLatin1();
    quint32 key = 0;
    for (int i = 0; i < 4; ++i)
        key = (key << 8) | quint32(i < bytes.size() ? quint8(bytes[i]) : 0);
    return key;
}

// Shared by all devices of one scan, so that a second graphics card or disk gets index 1 instead
// of claiming the keys of the first.
struct Counters {
    int ambient = 0;
    int disk = 0;
    int gpu = 0;
    int battery = 0;
};

// A key name from a template with one "%" for an index character; null when
// the index has no character.
QString withIndex(const char* pattern, int n)
{
    const QChar c = indexChar(n);
    if (c.isNull())
        return {};
    QString name = QLatin1String(pattern);
    name.replace(QLatin1Char('%'), c);
    return name;
}

struct DeviceInputs {
    QString chip;
    // (input number, label, path) in input order.
    struct Input {
        int number;
        QString label;
        QString path;
    };
    QList<Input> inputs;
};

bool hasLabel(const DeviceInputs& device, const QString& label)
{
    return std::any_of(device.inputs.cbegin(), device.inputs.cend(), [&label](const DeviceInputs::Input& input) { return input.label == label; });
}

// Key names for each of one hwmon device's temperature inputs (none, one or more).
QList<QStringList> keyNames(const DeviceInputs& device, Counters& counters)
{
    QList<QStringList> names;
    const QString& chip = device.chip;
    const bool gpu = chip == QLatin1String("amdgpu") || chip == QLatin1String("radeon") || chip == QLatin1String("nouveau");
    // The index is taken once per device, before its inputs are looked at, so that all inputs of
    // one card share it.
    const int gpuIndex = gpu ? counters.gpu++ : -1;
    const bool disk = chip == QLatin1String("nvme") || chip == QLatin1String("drivetemp");
    const int diskIndex = disk ? counters.disk++ : -1;
    const bool battery = chip.startsWith(QLatin1String("BAT"));
    const int batteryIndex = battery ? counters.battery++ : -1;

    // Tctl carries a fixed offset on the models that also have Tdie: the die
    // reading is the processor's temperature there.
    const bool dieAndControl = hasLabel(device, QStringLiteral("Tdie")) && hasLabel(device, QStringLiteral("Tctl"));
    for (qsizetype i = 0; i < device.inputs.size(); ++i) {
        const QString& label = device.inputs[i].label;
        const bool first = i == 0;
        QString name;
        QString alsoName;
        if (chip == QLatin1String("coretemp")) {
            // "Package id 0" becomes TC0P and "Core 3" becomes TC3C. A core numbered 36 or higher
            // gets no key.
            if (label.startsWith(QLatin1String("Package id ")))
                name = withIndex("TC%P", trailingNumber(label));
            else if (label.startsWith(QLatin1String("Core ")))
                name = withIndex("TC%C", trailingNumber(label));
        } else if (chip == QLatin1String("k10temp") || chip == QLatin1String("zenpower")) {
            // With both labels present, Tdie supplies TC0D and TC0P and Tctl gets no key. Tdie
            // alone gives just TC0D, Tctl alone TC0P. "Tccd1" becomes TC1c, where the lower-case c
            // keeps it apart from a core key.
            if (label == QLatin1String("Tdie")) {
                name = QStringLiteral("TC0D");
                if (dieAndControl)
                    alsoName = QStringLiteral("TC0P");
            } else if ((label == QLatin1String("Tctl") && !dieAndControl) || (label.isEmpty() && first)) {
                name = QStringLiteral("TC0P");
            }
            else if (label.startsWith(QLatin1String("Tccd")))
                name = withIndex("TC%c", trailingNumber(label));
        } else if (chip == QLatin1String("acpitz")) {
            // Counts inputs, not devices: two inputs of one device take two indexes.
            name = withIndex("TA%P", counters.ambient++);
        } else if (disk) {
            // The first input and "Composite" can be different inputs claiming the same key.
            // scanKeys goes in input order, so the first one keeps it.
            if (first || label == QLatin1String("Composite"))
                name = withIndex("TH%P", diskIndex);
        } else if (gpu) {
            if (label == QLatin1String("edge") || (label.isEmpty() && first))
                name = withIndex("TG%P", gpuIndex);
            else if (label == QLatin1String("junction"))
                name = withIndex("TG%D", gpuIndex);
        } else if (chip.startsWith(QLatin1String("pch_"))) {
            if (first)
                name = QStringLiteral("TPCD");
        } else if (chip.startsWith(QLatin1String("iwlwifi"))) {
            if (first)
                name = QStringLiteral("TW0P");
        } else if (battery) {
            if (first)
                name = withIndex("TB%T", batteryIndex);
        }
        QStringList inputNames;
        for (const QString& each : {name, alsoName}) {
            if (!each.isEmpty())
                inputNames << each;
        }
        // Appended even when empty, because scanKeys pairs names[i] with inputs[i] by position.
        names << inputNames;
    }
    return names;
}

// The order matters beyond looks: it decides which device gets index 0 and which one keeps a key
// that two devices claim.
QStringList hwmonEntries(const QString& root)
{
    QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // hwmon2 before hwmon10.
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        const int na = trailingNumber(a);
        const int nb = trailingNumber(b);
        return na != nb ? na < nb : a < b;
    });
    return entries;
}

} // namespace

LinuxSmcTransport::LinuxSmcTransport(Platform& platform) : hwmonRoot_(platform.sysRoot() + QStringLiteral("/class/hwmon")) {}

std::optional<LinuxSmcTransport::Value> LinuxSmcTransport::temperatureValue(const QByteArray& input)
{
    const std::optional<qint64> millidegrees = millidegreesOf(input);
    if (!millidegrees)
        return std::nullopt;
    Value value;
    const qint64 fixed = (*millidegrees * 256 + (*millidegrees >= 0 ? 500 : -500)) / 1000;
    if (fixed >= -32768 && fixed <= 32767) {
        const quint16 raw = quint16(qint16(fixed));
        value.type = Smc::kTypeSp78;
        value.size = 2;
        value.bytes[0] = quint8(raw >> 8);
        value.bytes[1] = quint8(raw & 0xFF);
        return value;
    }
    const float degrees = float(*millidegrees) / 1000.0f;
    quint32 bits = 0;
    std::memcpy(&bits, &degrees, sizeof bits);
    value.type = Smc::kTypeFlt;
    value.size = 4;
    for (int i = 0; i < 4; ++i)
        value.bytes[i] = quint8(bits >> (24 - 8 * i));
    return value;
}

QList<LinuxSmcTransport::Key> LinuxSmcTransport::scanKeys(const QString& hwmonRoot)
{
    static const QRegularExpression inputName(QStringLiteral("^temp(\\d+)_input$"));
    // The count key has no file behind it and is always present, so a finished scan is never
    // empty; keysForOpen relies on that to recognise that no scan has run yet. Entering it in seen
    // keeps a sensor from taking it.
    QList<Key> keys{Key{Smc::kKeyCount, {}}};
    QSet<quint32> seen{Smc::kKeyCount};
    Counters counters;
    for (const QString& entry : hwmonEntries(hwmonRoot)) {
        const QString dir = hwmonRoot + QLatin1Char('/') + entry;
        DeviceInputs device;
        device.chip = QString::fromUtf8(readSmallFile(dir + QStringLiteral("/name")));
        for (const QString& file : QDir(dir).entryList({QStringLiteral("temp*_input")}, QDir::Files | QDir::System)) {
            // The glob also lets through names without a number between "temp" and "_input"; the
            // expression insists on digits.
            const auto match = inputName.match(file);
            if (!match.hasMatch())
                continue;
            const int number = match.captured(1).toInt();
            // Labels are optional in hwmon. A missing one reads as empty, which keyNames accepts
            // for the first input of some chips.
            const QString label =
                QString::fromUtf8(readSmallFile(dir + QStringLiteral("/temp%1_label").arg(number)));
            device.inputs.append({number, label, dir + QLatin1Char('/') + file});
        }
        // Puts temp2 before temp10, so that "first" in keyNames means the lowest input number.
        std::sort(device.inputs.begin(), device.inputs.end(),
                  [](const DeviceInputs::Input& a, const DeviceInputs::Input& b) { return a.number < b.number; });
        const QList<QStringList> names = keyNames(device, counters);
        for (qsizetype i = 0; i < names.size(); ++i) {
            for (const QString& name : names[i]) {
                const quint32 key = packKey(name);
                // Two packages can both have a "Core 0": the first one keeps the key.
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                keys.append(Key{key, device.inputs[i].path});
            }
        }
    }
    // The controller keeps its keys sorted; index order is key order.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.key < b.key; });
    return keys;
}

// The caller must hold the mutex. The entries are read before the scan: a device that appears in
// between is missing from scannedEntries_, so the next open sees a difference and scans again.
QList<LinuxSmcTransport::Key> LinuxSmcTransport::keysForOpen()
{
    const QStringList entries = hwmonEntries(hwmonRoot_);
    if (scannedKeys_.isEmpty() || entries != scannedEntries_) {
        scannedKeys_ = scanKeys(hwmonRoot_);
        scannedEntries_ = entries;
    }
    return scannedKeys_;
}

// Returns Success even when nothing matches, so callers have to test service for 0.
qint32 LinuxSmcTransport::firstMatchingService(const char* serviceClass, quint32& service)
{
    service = 0;
    if (qstrcmp(serviceClass, "AppleSMC") == 0 && QFileInfo(hwmonRoot_).isDir())
        service = kService;
    return SmcReturn::Success;
}

qint32 LinuxSmcTransport::serviceOpen(quint32 service, quint32 type, quint32& connection)
{
    if (service != kService || type != 0)
        return SmcReturn::BadArgument;
    std::lock_guard lock(mutex_);
    connection = nextConnection_++;
    // Skips 0 when the counter wraps around, so that 0 is not handed out as a connection then.
    if (nextConnection_ == 0)
        nextConnection_ = 1;
    connections_.insert(connection, keysForOpen());
    return SmcReturn::Success;
}

// The service handle is a plain constant, so there is nothing to give back.
void LinuxSmcTransport::objectRelease(quint32) {}

void LinuxSmcTransport::serviceClose(quint32 connection)
{
    std::lock_guard lock(mutex_);
    connections_.remove(connection);
}

qint32 LinuxSmcTransport::callStructMethod(quint32 connection, quint32 selector, const void* input, std::size_t inputSize,
                                           void* output, std::size_t* outputSize)
{
    if (selector != Smc::kKernelIndexSmc)
        return SmcReturn::Unsupported;
    if (!input || !output || !outputSize || inputSize != sizeof(SMCKeyData) || *outputSize < sizeof(SMCKeyData))
        return SmcReturn::BadArgument;
    QList<Key> keys;
    {
        std::lock_guard lock(mutex_);
        const auto it = connections_.constFind(connection);
        if (it == connections_.constEnd())
            return SmcReturn::NotOpen;
        keys = it.value();
    }
    SMCKeyData request;
    std::memcpy(&request, input, sizeof request);
    SMCKeyData answer;
    std::memset(&answer, 0, sizeof answer);
    *outputSize = sizeof(SMCKeyData);

    const auto find = [&keys](quint32 key) -> const Key* {
        const auto it = std::lower_bound(keys.cbegin(), keys.cend(), key, [](const Key& k, quint32 wanted) { return k.key < wanted; });
        return it != keys.cend() && it->key == key ? &*it : nullptr;
    };
    const auto valueOf = [&keys](const Key& key) -> std::optional<Value> {
        if (key.key != Smc::kKeyCount)
            return temperatureValue(readSmallFile(key.inputPath));
        Value value;
        value.type = Smc::kTypeUi32;
        value.size = 4;
        const quint32 count = quint32(keys.size());
        for (int i = 0; i < 4; ++i)
            value.bytes[i] = quint8(count >> (24 - 8 * i));
        return value;
    };

    switch (request.data8) {
    case Smc::kCmdReadKeyInfo:
    case Smc::kCmdReadBytes: {
        const Key* key = find(request.key);
        if (!key) {
            answer.result = kSmcKeyNotFound;
            break;
        }
        const std::optional<Value> value = valueOf(*key);
        if (!value) {
            answer.result = kSmcError;
            break;
        }
        answer.key = request.key;
        if (request.data8 == Smc::kCmdReadKeyInfo) {
            answer.keyInfo.dataSize = value->size;
            answer.keyInfo.dataType = value->type;
            answer.keyInfo.dataAttributes = kAttributeReadable;
        } else {
            const quint32 size = std::min<quint32>(request.keyInfo.dataSize, sizeof answer.bytes);
            std::memcpy(answer.bytes, value->bytes, size);
        }
        answer.result = kSmcSuccess;
        break;
    }
    case Smc::kCmdReadIndex:
        if (request.data32 >= quint32(keys.size())) {
            answer.result = kSmcIndexRangeError;
            break;
        }
        answer.key = keys[request.data32].key;
        answer.result = kSmcSuccess;
        break;
    default:
        answer.result = kSmcError;
        break;
    }
    std::memcpy(output, &answer, sizeof answer);
    return SmcReturn::Success;
}
