#include "base/Logging.h"

Q_LOGGING_CATEGORY(lcShell, "zelvorn.shell")
Q_LOGGING_CATEGORY(lcSettings, "zelvorn.settings")
Q_LOGGING_CATEGORY(lcRunner, "zelvorn.runner")
Q_LOGGING_CATEGORY(lcFormat, "zelvorn.format")
Q_LOGGING_CATEGORY(lcUpdate, "zelvorn.update")
Q_LOGGING_CATEGORY(lcPlatform, "zelvorn.platform")
// Missing desktop settings are normal on other desktops; their debug lines
// stay off unless QT_LOGGING_RULES asks for them.
Q_LOGGING_CATEGORY(lcSwitches, "zelvorn.switches", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMonitor, "zelvorn.monitor")
Q_LOGGING_CATEGORY(lcStatusPanel, "zelvorn.statuspanel")
Q_LOGGING_CATEGORY(lcTaskManager, "zelvorn.taskmanager")
Q_LOGGING_CATEGORY(lcUi, "zelvorn.ui")
Q_LOGGING_CATEGORY(lcCli, "zelvorn.cli")
Q_LOGGING_CATEGORY(lcStartup, "zelvorn.startup")
Q_LOGGING_CATEGORY(lcLaunchers, "zelvorn.launchers")
Q_LOGGING_CATEGORY(lcDisk, "zelvorn.disk")
Q_LOGGING_CATEGORY(lcCleanup, "zelvorn.cleanup")
