#include "monitor/LoadFigures.h"

#include <algorithm>

std::optional<float> combinedCpuLoad(const std::optional<CpuSample>& sample, quint32 cpuCount)
{
    if (!sample || cpuCount == 0 || quint32(sample->size()) != cpuCount)
        return std::nullopt;
    float sum = 0.0f;
    for (const QVariantMap& processor : *sample)
        sum += processor.value(QStringLiteral("user")).toFloat() + processor.value(QStringLiteral("system")).toFloat();
    float load = sum / float(cpuCount);
    load = std::min(1.0f, load);
    load = std::max(0.0f, load);
    return load;
}

float memoryPercentage(const SSMemoryInfo& info)
{
    return float(double(info.usedMomory) / double(info.totalMemory) * 100.0);
}

QString percentText(float percent)
{
    return QString::asprintf("%.1f%%", double(percent));
}

QString temperatureText(float degrees)
{
    return QString::asprintf("%.1f°C", double(degrees));
}
