// The files the About view and the monitor read, each reader given the same
// bytes: os-release, a DMI text, /proc/cpuinfo, /proc/meminfo, /proc/stat
// and an hwmon temperature.
#include "FuzzSupport.h"

#include "platform/linux/LinuxSmcTransport.h"
#include "platform/linux/LinuxSystemInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents = Fuzz::bytes(data, size);
    LinuxSystemInfo::parseOsRelease(contents);
    LinuxSystemInfo::parseFirmwareText(contents);
    MachineFacts facts;
    LinuxSystemInfo::parseCpuinfo(contents, facts);
    LinuxSystemInfo::parseProcessorIds(contents);
    LinuxSystemInfo::parseMemInfo(contents);
    QList<ProcessorTicks> ticks;
    LinuxSystemInfo::parseStat(contents, ticks);
    LinuxSmcTransport::temperatureValue(contents.trimmed());
    return 0;
}
