#pragma once

#include <optional>
#include <string_view>

// The cores this process can really run on: the CPUs it may be scheduled
// on, fewer when its control group's CPU quota allows less. At least 1.
// Read once; a machine can report many more CPUs than it lets one use.
unsigned usableCores();

// The most threads one job is worth running at once: the work they do
// mostly waits for the disk, a command or the bus, and past a few each
// further thread only queues there.
constexpr unsigned kMostWorkerThreads = 4;
// usableCores(), at most kMostWorkerThreads.
unsigned workerThreads();

// The cores a control group's quota allows, rounded up, from the
// "quota period" of cgroup v2's cpu.max ("150000 100000") or cgroup v1's
// cfs_quota_us and cfs_period_us joined by a space. Nothing when the quota
// is unlimited ("max", -1) or the text is not one.
std::optional<unsigned> coresOfQuota(std::string_view quotaAndPeriod);
