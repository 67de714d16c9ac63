#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Temperatures from the SMC: which sensors exist, which one stands for the
// processor, and a sensor's reading in degrees Celsius.
class TemperatureReader {
public:
    // The keys that begin with "T" and hold a temperature ("sp78", or "flt"
    // for one too hot or too cold for it), in the controller's order; built once per process (absent for good when the SMC could not
    // be opened that first time).
    static std::optional<QStringList> sensorNames();
    // TC0P if present, else the first "TC" sensor, else the first sensor;
    // TC0P when there are none. Computed once per process.
    QString defaultSensor();
    // The sensor that stands for the processor: the user's choice
    // ("CPUTemperatureSensor"), or defaultSensor() while that is the default.
    QString preferredSensor();
    // The key's value decoded by its type: a float for "flt", else the first
    // two bytes as a signed 8.8 fixed-point number; -273.15 when the SMC or
    // the key cannot be read or the value is no temperature.
    float temperatureOfSensorWithName(const QString& name);
    // False for -273.15 (no reading) and anything that is not a number.
    static bool isReading(float degrees);

    // Forgets the once-per-process answers, for tests that change the hardware.
    static void resetForTesting();

    static constexpr float kNoTemperature = -273.15f;
    // Above this a float key is taken for garbage, not a temperature.
    static constexpr float kHighestTemperature = 1000.0f;
};
