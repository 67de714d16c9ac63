#include "monitor/TemperatureReader.h"

#include "monitor/SMC.h"
#include "monitor/VoriZorirDefaults.h"

#include <mutex>

namespace {

std::mutex onceMutex;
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
        if (name.startsWith(QLatin1Char('T')) && value.dataType == Smc::kTypeSp78)
            list << name;
    }
    SMCClose();
    return list;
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
    const float t = float((quint32(value.bytes[0]) << 8) | quint32(value.bytes[1])) / 256.0f;
    SMCClose();
    return t;
}

void TemperatureReader::resetForTesting()
{
    std::lock_guard lock(onceMutex);
    namesComputed = false;
    names.reset();
    defaultName.reset();
}
