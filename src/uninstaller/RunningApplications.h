#pragma once

#include "uninstaller/AMAppItem.h"

#include <QList>

// Whether a running application is an instance of the installed one: it was
// started from its desktop entry, or runs a program inside it.
bool runsApplication(const LaunchedApplication& running, const AMAppItem& application);
// Notes on each application record of items the instances that run now,
// as the task manager lists them. Blocks on /proc: call from a worker.
void markRunningApplications(const QList<AppItemRef>& items);
