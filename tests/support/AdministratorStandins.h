#pragma once

#include "support/Sandbox.h"

#include <QByteArray>
#include <QString>

// Stand-ins for the removal with administrator rights, under the sandbox's
// ZELVORN_TOOL_ROOT, so no test ever reaches the real pkexec.
namespace AdministratorStandins {

// pkexec once the password is given: it records its call like the other
// stand-ins, clears the environment but for the asking user in PKEXEC_UID
// (and the build's sanitizer settings) and runs the program.
void installGrantingPkexec(Sandbox& sandbox, const QByteArray& environment = "PKEXEC_UID=\"$(id -u)\"");
// pkexec when the password is refused (its status 126).
void installRefusingPkexec(Sandbox& sandbox);
// Our removal helper from the build tree where the installed one would be;
// its path there.
QString installHelper(Sandbox& sandbox);
// Where the program looks for the installed helper.
QString installedHelperPath();
// The helper this build made.
QString builtHelperPath();

} // namespace AdministratorStandins
