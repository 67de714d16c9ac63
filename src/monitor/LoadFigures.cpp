/*
 * Turns raw samples into the figures and texts on display, with an empty optional wherever no
 * honest number can be given.
 */
#include "monitor/LoadFigures.h"

#include "monitor/TemperatureReader.h"

#include <algorithm>
#include <cmath>

std::optional<float> combinedCpuLoad(const std::optional<CpuSample>& sample, quint32 cpuCount)
{
    if (!sample || cpuCount == 0 || quint32(sample->size()) != cpuCount)
        return std::nullopt;
    float sum = 0.0f;
    // Two processors at 0.2 + 0.1 and 0.5 + 0.2 sum to 1.0, a load of 0.5. A missing entry counts
    // as 0.
    for (const QVariantMap& processor : *sample)
        sum += processor.value(QStringLiteral("user")).toFloat() + processor.value(QStringLiteral("system")).toFloat();
    float load = sum / float(cpuCount);
    load = std::min(1.0f, load);
    load = std::max(0.0f, load);
    return load;
}

std::optional<float> memoryPercentage(const SSMemoryInfo& info)
{
    // usedMomory wraps around when free and inactive add up past the total.
    if (info.totalMemory == 0 || info.usedMomory > info.totalMemory)
        return std::nullopt;
    // Divides in double, since byte counts can exceed what a float holds exactly; 6 of 8 GiB gives
    // 75.
    const float percent = float(double(info.usedMomory) / double(info.totalMemory) * 100.0);
    if (!std::isfinite(percent) || percent < 0.0f || percent > 100.0f)
        return std::nullopt;
    return percent;
}

std::optional<float> memoryFigure(SSMemoryMonitor& monitor, SSMemoryInfo& record)
{
    // The record is overwritten even when no percentage follows, so callers must go by the
    // returned optional.
    record = monitor.usagePercent();
    if (!monitor.statisticsRead)
        return std::nullopt;
    return memoryPercentage(record);
}

QString percentText(float percent)
{
    return QString::asprintf("%.1f%%", double(percent));
}

QString temperatureText(float degrees)
{
    if (!TemperatureReader::isReading(degrees))
        return QStringLiteral("--°C");
    return QString::asprintf("%.1f°C", double(degrees));
}
