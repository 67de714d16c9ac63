#pragma once

#include "monitor/SSCpuMonitor.h"
#include "monitor/SSMemoryInfo.h"

#include <QString>

#include <optional>

// The task manager's figures, computed from the samplers.

// The combined load in 0..1: the mean of user + system over the processors,
// clamped. Absent when there is no sample or its length is not cpuCount.
std::optional<float> combinedCpuLoad(const std::optional<CpuSample>& sample, quint32 cpuCount);
// usedMomory ÷ totalMemory × 100 (not a number while the total is 0).
float memoryPercentage(const SSMemoryInfo& info);
// "%.1f%%": 12.5%.
QString percentText(float percent);
// "%.1f°C": 47.5°C.
QString temperatureText(float degrees);
