/*
 * Forwards questions about the machine to function pointers held in one static table. supply()
 * replaces the whole table, so a later call also clears whatever it leaves null. Until a pointer
 * is set, its question gets a warning and an empty or failing answer.
 */
#include "base/HostFacts.h"

#include "base/Logging.h"

namespace HostFacts {
namespace {

// Constant-initialised, so a supplier that runs during static
// initialisation never finds it unset later.
constinit Sources sources;

void warnUnsupplied(const char* fact)
{
    qCWarning(lcShell).noquote() << "No platform supplies the" << fact;
}

} // namespace

void supply(const Sources& supplied)
{
    sources = supplied;
}

QString temporaryFolder()
{
    if (!sources.temporaryFolder) {
        warnUnsupplied("temporary folder");
        return {};
    }
    return sources.temporaryFolder();
}

QString resourcePath(const QString& name, const QString& type)
{
    if (!sources.resourcePath) {
        warnUnsupplied("shipped resources");
        return {};
    }
    return sources.resourcePath(name, type);
}

bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& error)
{
    if (!sources.systemVersion) {
        warnUnsupplied("system version");
        // The three version numbers are left untouched here; only error is written.
        error = -1;
        return false;
    }
    return sources.systemVersion(major, minor, bugFix, error);
}

} // namespace HostFacts
