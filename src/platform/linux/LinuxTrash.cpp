/*
 * Moves entries into the user's Trash and empties the Trash folders at home and on mounted
 * volumes. A move goes straight to TrashCan with the caller's folder descriptor, and a refusal
 * comes back as the failure text. Emptying runs in a set order: gio, then the home Trash, then
 * those of the mounts. Names that would not go are gathered in one list along the way, and that
 * list alone decides the result.
 */
#include "platform/linux/LinuxTrash.h"

#include "fs/FolderHandle.h"
#include "fs/TrashCan.h"
#include "fs/TrashFolders.h"
#include "platform/Platform.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QFile>
#include <QStandardPaths>

#include <set>
#include <unistd.h>
#include <utility>

namespace {

std::string dataHome()
{
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).toStdString();
}

QString shown(const std::string& text)
{
    // For messages and logs: bytes that do not decode are lost here, so the result must not be
    // used as a path again.
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

// The desktop's own way first: its Trash service also forgets what it
// showed. Where no such service runs, gio says nothing is wrong and does
// nothing, so what it left is looked at after it either way.
void askTheDesktop()
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return;
    RunOptions options;
    options.timeoutMs = 10 * 60'000;
    const CommandResult result = RunCommand(gio, {QStringLiteral("trash"), QStringLiteral("--empty")}, options);
    if (!result.succeeded())
        qCInfo(lcPlatform).noquote() << "gio trash --empty:" << result.outcome(QStringLiteral("gio")).describe();
}

TrashFolders::Trash homeTrash(uid_t uid)
{
    std::string refusal;
    const OwnedFd data = TrashFolders::openDataHome(dataHome(), false, refusal);
    // The reason travels in the refusal field beside an invalid folder, so the caller has to look
    // at both.
    if (!data.valid())
        return {OwnedFd(), dataHome(), refusal};
    return TrashFolders::home(data.fd(), dataHome(), uid, false);
}

// The Trash folders of every mount's top folder, each top folder once.
std::vector<TrashFolders::Trash> volumeTrashes(const QString& procRoot, uid_t uid)
{
    std::vector<TrashFolders::Trash> trashes;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& mount : TrashFolders::mountPoints(QFile::encodeName(procRoot + QStringLiteral("/self/mounts")).toStdString())) {
        const OwnedFd top(FolderHandle::openNoLinks(mount));
        FileIdentity identity;
        // The order matters: identify() must fill identity before insert() reads it. A file system
        // mounted at both /data and /srv gives the same device and inode twice; the second insert
        // reports false and that mount is skipped.
        if (!top.valid() || !FolderHandle::identify(top.fd(), identity) || !seen.insert({identity.device, identity.inode}).second)
            continue;
        for (TrashFolders::Trash& trash : TrashFolders::allOfTopFolder(top.fd(), mount, uid))
            trashes.push_back(std::move(trash));
    }
    return trashes;
}

} // namespace

Result LinuxTrash::moveToTrash(int folderFd, const QByteArray& name, const QByteArray& path)
{
    const TrashCan::MoveOutcome outcome = TrashCan::moveToTrash(folderFd, name.toStdString(), path.toStdString(), dataHome(), ::geteuid());
    if (!outcome.moved)
        return Result::failure(shown(outcome.detail));
    return {};
}

Result LinuxTrash::emptyTrash(qint32)
{
    askTheDesktop();
    const uid_t uid = ::geteuid();
    QStringList left;
    auto emptyOne = [&left, uid](const TrashFolders::Trash& trash) {
        const TrashCan::EmptyOutcome outcome = TrashCan::empty(trash.folder.fd(), trash.path, uid);
        if (outcome.removed > 0)
            qCInfo(lcPlatform).noquote() << QStringLiteral("Emptied %1 here: %2 entries").arg(shown(trash.path)).arg(outcome.removed);
        for (const std::string& entry : outcome.left)
            left << shown(entry);
    };
    const TrashFolders::Trash home = homeTrash(uid);
    // A refusal counts as something left and fails the call. With neither a refusal nor a valid
    // folder there is nothing to empty, and the step passes silently.
    if (!home.refusal.empty())
        left << shown(home.path + " " + home.refusal);
    else if (home.folder.valid())
        emptyOne(home);
    // Unlike the home Trash, a refused one on a volume is logged but does not make the result a
    // failure.
    for (const TrashFolders::Trash& trash : volumeTrashes(platform_.procRoot(), uid)) {
        if (trash.folder.valid())
            emptyOne(trash);
        else // planted, perhaps, by whoever may write to the volume: never touched
            qCWarning(lcPlatform).noquote() << "Not emptied, not a Trash of ours:" << shown(trash.path + " " + trash.refusal);
    }
    if (left.isEmpty())
        return {};
    // With five entries left, the message names the first three and ends in "(and 2 more)".
    const qsizetype named = std::min<qsizetype>(left.size(), 3);
    QString message = QStringLiteral("the Trash could not be emptied: ") + left.mid(0, named).join(QStringLiteral("; "));
    if (left.size() > named)
        message += QStringLiteral(" (and %1 more)").arg(left.size() - named);
    return Result::failure(message);
}
