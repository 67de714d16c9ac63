/*
 * Takes readings of processor load, memory use and temperature and prints them as text or JSON.
 * All of them are taken before the first is printed, and one that is missing is shown as
 * unavailable or null while the others still appear. The exit status is worked out last, from the
 * same values, with a reason on standard error for each failure.
 */
#include "cli/Handlers.h"

#include "monitor/LoadFigures.h"
#include "monitor/SSCpuMonitor.h"
#include "monitor/SSMemoryMonitor.h"
#include "monitor/TemperatureReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QThread>

namespace Cli {
namespace {

// The figure as its text shows it, so that both forms agree.
QJsonValue shownNumber(const QString& text)
{
    // The number is read back from the finished text and not from the reading: "43%" gives 43.
    // Text that is no number once the signs are gone gives 0.
    QString digits = text;
    digits.remove(QLatin1Char('%')).remove(QStringLiteral("°C"));
    return digits.toDouble();
}

} // namespace

int statsCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    bool json = false;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--json")) {
            json = true;
        } else {
            err << "zelvorn: unexpected argument \"" << argument << "\"\nusage: zelvorn stats [--json]\n";
            return kExitUsage;
        }
    }

    SSCpuMonitor cpuMonitor;
    const quint32 cpuCount = cpuMonitor.getNumCPUs();
    std::optional<float> load;
    if (cpuCount > 0) {
        // The load is measured over this second, so a run takes at least that long. With no
        // processors counted there is no wait and load stays empty.
        QThread::sleep(1);
        load = combinedCpuLoad(cpuMonitor.monitorCPU(), cpuCount);
    }

    SSMemoryMonitor memoryMonitor;
    SSMemoryInfo memory;
    const std::optional<float> memoryPercent = memoryFigure(memoryMonitor, memory);
    const bool haveMemory = memoryPercent.has_value();

    // A missing list and an empty one are kept apart: JSON shows null for the first and [] for the
    // second, the text shows unavailable and none.
    const std::optional<QStringList> sensors = TemperatureReader::sensorNames();
    TemperatureReader reader;
    const QString defaultSensor = reader.defaultSensor();
    const QString sensor = reader.preferredSensor();
    // The temperature comes from the preferred sensor; the default sensor is only named in the
    // output.
    const float temperature = reader.temperatureOfSensorWithName(sensor);
    const bool haveTemperature = TemperatureReader::isReading(temperature);

    QTextStream out(stdout);
    if (json) {
        QJsonObject object;
        if (load) {
            // load is a fraction and percentText() gets a percentage: 0.25 becomes 25.
            // memoryPercent is a percentage already and is passed as it is.
            const QString text = percentText(100.0f * *load);
            object.insert(QStringLiteral("cpu"), QJsonObject{{QStringLiteral("percent"), shownNumber(text)}, {QStringLiteral("text"), text}});
        } else {
            object.insert(QStringLiteral("cpu"), QJsonValue::Null);
        }
        if (haveMemory) {
            const QString text = percentText(*memoryPercent);
            object.insert(QStringLiteral("memory"), QJsonObject{{QStringLiteral("percent"), shownNumber(text)}, {QStringLiteral("text"), text}});
        } else {
            object.insert(QStringLiteral("memory"), QJsonValue::Null);
        }
        if (haveTemperature) {
            const QString text = temperatureText(temperature);
            object.insert(QStringLiteral("temperature"), QJsonObject{{QStringLiteral("celsius"), shownNumber(text)},
                                                                     {QStringLiteral("text"), text},
                                                                     {QStringLiteral("sensor"), sensor}});
        } else {
            object.insert(QStringLiteral("temperature"), QJsonValue::Null);
        }
        object.insert(QStringLiteral("sensors"), sensors ? QJsonValue(QJsonArray::fromStringList(*sensors)) : QJsonValue(QJsonValue::Null));
        object.insert(QStringLiteral("defaultSensor"), defaultSensor);
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    } else {
        const QString unavailable = QStringLiteral("unavailable");
        out << "CPU: " << (load ? percentText(100.0f * *load) : unavailable) << '\n';
        out << "Memory: " << (haveMemory ? percentText(*memoryPercent) : unavailable) << '\n';
        out << "Temperature: " << (haveTemperature ? temperatureText(temperature) + QStringLiteral(" (") + sensor + QLatin1Char(')') : unavailable)
            << '\n';
        out << "Sensors: " << (sensors ? (sensors->isEmpty() ? QStringLiteral("none") : sensors->join(QLatin1Char(' '))) : unavailable) << '\n';
        out << "Default sensor: " << defaultSensor << '\n';
    }
    // Sends the figures out before the complaints below are written.
    out.flush();

    // The figures are out by now, so a failure changes only the status: 1, however many readings
    // are missing.
    int status = 0;
    if (!load) {
        err << "zelvorn: processor statistics are not available\n";
        status = 1;
    }
    if (!haveMemory) {
        err << "zelvorn: memory statistics are not available\n";
        status = 1;
    }
    // A machine without sensors has no temperature to read, which is no
    // failure; a sensor that is there and does not answer is one.
    if (!haveTemperature && sensors && !sensors->isEmpty()) {
        err << "zelvorn: the temperature sensor " << sensor << " does not answer\n";
        status = 1;
    }
    return status;
}

} // namespace Cli
