/*
 * Defines the logging categories behind the declarations in the header. Their names share the
 * prefix "zelvorn.", so one filter rule such as zelvorn.*=false covers them together.
 */
#include "shell/Logging.h"

Q_LOGGING_CATEGORY(lcShell, "zelvorn.shell")
Q_LOGGING_CATEGORY(lcSettings, "zelvorn.settings")
Q_LOGGING_CATEGORY(lcRunner, "zelvorn.runner")
Q_LOGGING_CATEGORY(lcFormat, "zelvorn.format")
Q_LOGGING_CATEGORY(lcUpdate, "zelvorn.update")
Q_LOGGING_CATEGORY(lcPlatform, "zelvorn.platform")
Q_LOGGING_CATEGORY(lcSwitches, "zelvorn.switches")
Q_LOGGING_CATEGORY(lcMonitor, "zelvorn.monitor")
Q_LOGGING_CATEGORY(lcStatusPanel, "zelvorn.statuspanel")
Q_LOGGING_CATEGORY(lcTaskManager, "zelvorn.taskmanager")
Q_LOGGING_CATEGORY(lcUi, "zelvorn.ui")
Q_LOGGING_CATEGORY(lcCli, "zelvorn.cli")
