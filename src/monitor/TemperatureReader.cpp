#include "monitor/TemperatureReader.h"

#include "monitor/SMC.h"
#include "monitor/VoriZorirDefaults.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace {

std::mutex onceMutex;
// Kept apart from names, which is also empty after a failed attempt; that failure must not start
// another one.
bool namesComputed = false;
std::optional<QStringList> names;
std::optional<QString> defaultName;

std::optional<QStringList> computeSensorNames()
{
    if (SMCOpen() != SmcReturn::Success)
        return std::nullopt;
    quint32 count = 0;
    SMCReadKeysCount(count);
    QStringList list;
    for (quint32 i = 0; i < count; ++i) {
        SMCValue value;
        if (SMCReadKeyAtIndex(i, value) != SmcReturn::Success)
            continue;
        const QString name = SMCKeyName(value.key);
        // A sensor at 128 °C or more no longer fits an "sp78" and is
        // answered as "flt": it is the same sensor, and dropping it would
        // change the default sensor for the rest of the run.
        if (name.startsWith(QLatin1Char('T')) && (value.dataType == Smc::kTypeSp78 || value.dataType == Smc::kTypeFlt))
            list << name;
    }
    SMCClose();
    return list;
}

// Degrees from a key's bytes by its type: "flt" a big-endian single-precision
// float, everything else the signed 8.8 fixed point of "sp78". A value that
// is not a temperature at all reads as none.
float degreesOf(const SMCValue& value)
{
    float degrees = 0;
    if (value.dataType == Smc::kTypeFlt) {
        if (value.dataSize < 4)
            return TemperatureReader::kNoTemperature;
        // Shifting gives the same number on either host byte order: 42 2A 00 00 becomes
        // 0x422A0000, which is 42.5.
        const quint32 bits = (quint32(value.bytes[0]) << 24) | (quint32(value.bytes[1]) << 16) | (quint32(value.bytes[2]) << 8) | quint32(value.bytes[3]);
        std::memcpy(&degrees, &bits, sizeof degrees);
    } else {
        // The cast to qint16 supplies the sign: 2A 80 is 10880 / 256 = 42.5, FF 80 is -128 / 256 =
        // -0.5.
        degrees = float(qint16(quint16((quint32(value.bytes[0]) << 8) | quint32(value.bytes[1])))) / 256.0f;
    }
    // Both comparisons are false for NaN, hence the separate isfinite test.
    if (!std::isfinite(degrees) || degrees < TemperatureReader::kNoTemperature || degrees > TemperatureReader::kHighestTemperature)
        return TemperatureReader::kNoTemperature;
    return degrees;
}

} // namespace

std::optional<QStringList> TemperatureReader::sensorNames()
{
    std::lock_guard lock(onceMutex);
    if (!namesComputed) {
        names = computeSensorNames();
        namesComputed = true;
    }
    return names;
}

QString TemperatureReader::defaultSensor()
{
    // Fetched before locking: sensorNames() takes the same non-recursive mutex, so calling it
    // under the lock would deadlock.
    const std::optional<QStringList> list = sensorNames();
    std::lock_guard lock(onceMutex);
    if (defaultName)
        return *defaultName;
    const QString fallback = QStringLiteral("TC0P");
    if (!list || list->isEmpty() || list->contains(fallback)) {
        defaultName = fallback;
    } else {
        defaultName = list->first();
        for (const QString& name : *list) {
            if (name.startsWith(QLatin1String("TC"))) {
                defaultName = name;
                break;
            }
        }
    }
    return *defaultName;
}

QString TemperatureReader::preferredSensor()
{
    const QString chosen = VoriZorirDefaults::sharedVoriZorirDefaults().cpuTemperatureSensor();
    return chosen == VoriZorirDefaults::kDefaultSensor ? defaultSensor() : chosen;
}

float TemperatureReader::temperatureOfSensorWithName(const QString& name)
{
    if (SMCOpen() != SmcReturn::Success)
        return kNoTemperature;
    SMCValue value;
    if (SMCReadKey(SMCKeyFromName(name), value) != SmcReturn::Success) {
        SMCClose();
        return kNoTemperature;
    }
    const float t = degreesOf(value);
    SMCClose();
    return t;
}

bool TemperatureReader::isReading(float degrees)
{
    return std::isfinite(degrees) && degrees > kNoTemperature;
}

void TemperatureReader::resetForTesting()
{
    SMCResetForTesting();
    std::lock_guard lock(onceMutex);
    // The default is derived from the list, so both must go; a kept default would be returned
    // without a look at the new list.
    namesComputed = false;
    names.reset();
    defaultName.reset();
}
