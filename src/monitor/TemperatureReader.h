#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Temperatures from the SMC: which sensors exist, which one stands for the
// processor, and a sensor's reading in degrees Celsius.
class TemperatureReader {
public:
    // The keys that begin with "T" and hold an "sp78", in the controller's
    // order; built once per process (absent for good when the SMC could not
    // be opened that first time).
    static std::optional<QStringList> sensorNames();
    // TC0P if present, else the first "TC" sensor, else the first sensor;
    // TC0P when there are none. Computed once per process.
    QString defaultSensor();
    // The sensor that stands for the processor: the user's choice
    // ("CPUTemperatureSensor"), or defaultSensor() while that is the default.
    QString preferredSensor();
    // The key's first two bytes as an unsigned 8.8 fixed-point number,
    // whatever its type; -273.15 when the SMC or the key cannot be read.
    float temperatureOfSensorWithName(const QString& name);

    // Forgets the once-per-process answers, for tests that change the hardware.
    static void resetForTesting();

    static constexpr float kNoTemperature = -273.15f;
};
