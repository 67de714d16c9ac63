#pragma once

#include <QString>

// The monitor's user defaults. The program only reads them.
class VoriZorirDefaults {
public:
    static VoriZorirDefaults& sharedVoriZorirDefaults();

    // "CPUTemperatureSensor", read afresh each time; kDefaultSensor when absent.
    QString cpuTemperatureSensor() const;

    static inline const QString kSensorKey = QStringLiteral("CPUTemperatureSensor");
    // Stands for TemperatureReader::defaultSensor.
    static inline const QString kDefaultSensor = QStringLiteral("CPUTemperatureSensorDefault");
};
