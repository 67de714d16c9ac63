#pragma once

#include "monitor/SSCpuMonitor.h"
#include "monitor/SSMemoryInfo.h"
#include "monitor/SSMemoryMonitor.h"

#include <QString>

#include <optional>

// The task manager's figures, computed from the samplers.

// The combined load in 0..1: the mean of user + system over the processors,
// clamped. Absent when there is no sample or its length is not cpuCount.
std::optional<float> combinedCpuLoad(const std::optional<CpuSample>& sample, quint32 cpuCount);
// usedMomory ÷ totalMemory × 100; absent when the record cannot give a
// share (no total, more free than total, or anything outside 0..100).
std::optional<float> memoryPercentage(const SSMemoryInfo& info);
// A fresh reading into record and its percentage; absent as above and while
// the monitor has never read the statistics.
std::optional<float> memoryFigure(SSMemoryMonitor& monitor, SSMemoryInfo& record);
// "%.1f%%": 12.5%.
QString percentText(float percent);
// "%.1f°C": 47.5°C; "--°C" when there is no reading.
QString temperatureText(float degrees);
