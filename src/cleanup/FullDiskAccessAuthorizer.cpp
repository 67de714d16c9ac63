/*
 * Answers questions about the Trash permission by passing them to the current platform, and checks
 * the status before it lets newer systems empty the Trash.
 */
#include "cleanup/FullDiskAccessAuthorizer.h"

#include "platform/Platform.h"

FullDiskAccessAuthorizer& FullDiskAccessAuthorizer::sharedInstance()
{
    static FullDiskAccessAuthorizer instance;
    return instance;
}

Trash::FullDiskAccess FullDiskAccessAuthorizer::authorizationStatus() const
{
    return Platform::current().trash().fullDiskAccessStatus();
}

Result FullDiskAccessAuthorizer::requestAuthorization() const
{
    return Platform::current().trash().requestFullDiskAccess();
}

// With 1013 the status is not even asked for; from 1014 on, "not determined" blocks just as
// "denied" does, and the Trash is left alone.
FullDiskAccessAuthorizer::EmptyTrashOutcome FullDiskAccessAuthorizer::emptyTrash(qint32 systemVersion)
{
    // Older systems let anyone empty the Trash.
    if (systemVersion > 1013 && sharedInstance().authorizationStatus() != Trash::Authorized)
        return {true, Result::failure(QStringLiteral("emptying the Trash needs full disk access"))};
    return {false, Platform::current().trash().emptyTrash(systemVersion)};
}
