#pragma once

#include <QtGlobal>

// One memory reading, every field a byte count.
struct SSMemoryInfo {
    quint64 totalMemory = 0;
    quint64 freeMemory = 0;
    quint64 wiredMemory = 0;
    quint64 activeMemory = 0;
    quint64 inactiveMemory = 0;
    // totalMemory - freeMemory - inactiveMemory.
    quint64 usedMomory = 0;
    quint64 pageIn = 0;
    quint64 pageOut = 0;
    // Faults × page size.
    quint64 virtualMemory = 0;
};
