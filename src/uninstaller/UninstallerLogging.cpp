/*
 * Defines the logging category by whose name Qt's filter rules can switch the uninstaller's
 * messages.
 */
#include "uninstaller/UninstallerLogging.h"

Q_LOGGING_CATEGORY(lcUninstaller, "zelvorn.uninstaller")
