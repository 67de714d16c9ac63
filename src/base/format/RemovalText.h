#pragma once

#include "fs/TreeRemoval.h"

#include <QString>

// Why an item stayed, in the words the windows and the command line show.
QString leftReasonText(LeftReason reason);
// The reason and the system's word on the entry concerned, in one line.
QString describeLeft(const RemovalReport& report);
