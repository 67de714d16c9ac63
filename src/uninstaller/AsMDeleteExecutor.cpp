/*
 * Checks items against the folders a removal may touch, then deletes them on a worker queue.
 * executeDelete() passes each item to removeTrahFile(), which uses the package tool or else goes
 * through the scope check, a removal with the user's rights and one with administrator rights.
 * Each way out of removeTrahFile() reports through finished(), whose mutex also guards changes of
 * the delegate.
 */
#include "uninstaller/AsMDeleteExecutor.h"

#include "platform/InstalledApps.h"
#include "platform/Platform.h"
#include "platform/PrivilegedRunner.h"
#include "platform/StandardFolders.h"
#include "shell/Dispatch.h"
#include "shell/Logging.h"
#include "uninstaller/UninstallerLogging.h"
#include "shell/runner/Runner.h"
#include "uninstaller/RelatedAppFilesScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kRemoveTool = QStringLiteral("/bin/rm");

bool isGone(const QString& path)
{
    struct stat info;
    // lstat() looks at a link itself, so a dangling link still counts as present. Errors other
    // than ENOENT, such as a denied lookup, do not count as gone.
    return ::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT;
}

bool under(const QString& path, const QString& folder)
{
    // The added slash keeps "/opt/appdata" from counting as under "/opt/app". "/" already ends in
    // one and is used as it is.
    return path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

} // namespace

// Only the home path is cleaned here. The folder lists are compared as text, so they must come
// without trailing slashes or "..".
RemovalScope::RemovalScope(QStringList applicationFolders, QStringList relatedFolders, QString home)
    : applicationFolders_(std::move(applicationFolders)), relatedFolders_(std::move(relatedFolders)), home_(QDir::cleanPath(home))
{
}

RemovalScope RemovalScope::current()
{
    return RemovalScope(Platform::current().standardFolders().applicationPaths(), RelatedAppFilesScanner::searchedFolders(),
                        QDir::homePath());
}

bool RemovalScope::isProtected(const QString& path) const
{
    // The arguments are turned round to ask whether the path holds the home folder. With home
    // "/home/u", both "/home" and "/home/u" are protected, while "/home/u/x" passes this test.
    if (path == QLatin1String("/") || path == home_ || under(home_, path))
        return true;
    for (const QStringList* folders : {&applicationFolders_, &relatedFolders_}) {
        for (const QString& folder : *folders) {
            if (folder == path || under(folder, path))
                return true;
        }
    }
    return false;
}

Result RemovalScope::permits(const AMAppItem& item) const
{
    const QString& path = item.path;
    // All later checks compare text, so a path with "..", a doubled slash or a trailing slash is
    // refused before them.
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return Result::failure(QStringLiteral("%1 is not a plain absolute path").arg(path));
    if (isProtected(path))
        return Result::failure(QStringLiteral("%1 is a searched folder or holds one").arg(path));
    const QString parent = QFileInfo(path).path();
    if (!item.isApplication) {
        // Only direct children pass: with "/home/u/.config" in the list, "/home/u/.config/foo" is
        // allowed and "/home/u/.config/foo/bar" is not.
        if (relatedFolders_.contains(parent))
            return {};
        return Result::failure(QStringLiteral("%1 is not directly inside a searched folder").arg(path));
    }
    for (const QString& folder : applicationFolders_) {
        if (!under(path, folder))
            continue;
        // Every folder between the search folder and the application must be
        // a real one: a link would lead the removal somewhere else.
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        const QString realParent = QFileInfo(parent).canonicalFilePath();
        // The real parent must be the real search folder plus the same remainder. For
        // "/opt/a/b/app" below "/opt" the remainder is "/a/b"; if "a" links to "/srv", the real
        // parent is "/srv/b" and the match fails. The search folder itself may be a link, since
        // both sides are resolved.
        if (!realFolder.isEmpty() && realParent == realFolder + parent.mid(folder.size()))
            return {};
        return Result::failure(QStringLiteral("%1 is reached through a link").arg(path));
    }
    return Result::failure(QStringLiteral("%1 is not inside an application folder").arg(path));
}

AsMDeleteExecutor::AsMDeleteExecutor(RemovalScope scope, QString userRemoveTool)
    : scope_(std::move(scope)), userRemoveTool_(std::move(userRemoveTool))
{
}

AsMDeleteExecutor::~AsMDeleteExecutor() = default;

void AsMDeleteExecutor::executeDelete(const QList<AppItemRef>& items)
{
    QList<AppItemRef> trashFiles;
    for (const AppItemRef& item : items)
        trashFiles << item;
    // The captured self keeps the executor alive for the run. shared_from_this() throws unless a
    // shared_ptr already owns the executor.
    Dispatch::queue(QStringLiteral("uninstaller")).async([self = shared_from_this(), trashFiles] {
        for (const AppItemRef& item : trashFiles)
            self->removeTrahFile(item);
    });
}

void AsMDeleteExecutor::setDelegate(AsMDeleteExecutorDelegate* delegate)
{
    std::lock_guard lock(delegateMutex_);
    delegate_ = delegate;
}

void AsMDeleteExecutor::finished(const AppItemRef& item, bool removed, const QString& reason)
{
    // Held during the callback, so once setDelegate(nullptr) returns, the old delegate gets no
    // more calls. A delegate must not call setDelegate() from a callback: the mutex is not
    // recursive and would deadlock.
    std::lock_guard lock(delegateMutex_);
    if (!delegate_)
        return;
    if (removed)
        delegate_->deleteRelatedFile(item);
    else
        delegate_->deleteRelatedFileFail(item, reason);
}

bool AsMDeleteExecutor::removeTrahFile(const AppItemRef& item)
{
    // Its package tool removes such an application; no path is deleted here.
    const InstalledApps& apps = Platform::current().installedApps();
    if (item->isApplication && apps.isRemovedByPackageTool(item->installedApp())) {
        const Result removed = apps.removeWithPackageTool(item->installedApp());
        removed.warnIfFailed(lcUninstaller(), "Uninstall");
        finished(item, removed.ok(), removed.message());
        return removed.ok();
    }
    // Must stay ahead of the chmod and both removals, which act on the path without checking it
    // again.
    const Result allowed = scope_.permits(*item);
    if (!allowed) {
        qCWarning(lcUninstaller).noquote() << "Refused to remove:" << allowed.message();
        finished(item, false, allowed.message());
        return false;
    }
    // Gone already (a Flatpak's files go with it): nothing is left to do.
    if (isGone(item->path)) {
        finished(item, true, {});
        return true;
    }
    const QByteArray native = QFile::encodeName(item->path);
    if (::access(native.constData(), W_OK) != 0) {
        // The owner may empty a folder it can write to; nobody else gets in
        // should the removal still fail.
        struct stat info;
        // lstat() reports a link as a link, so the mode of a folder behind it is left alone.
        if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            ::chmod(native.constData(), 0700);
    }
    RunOptions options;
    options.timeoutMs = 10 * 60'000;
    const CommandResult run = RunCommand(userRemoveTool_, {QStringLiteral("-rf"), item->path}, options);
    // The exit status alone does not settle it; an item that is still there goes on to the
    // administrator attempt.
    if (run.succeeded() && isGone(item->path)) {
        finished(item, true, {});
        return true;
    }
    if (authDeleteAtPath(item->path)) {
        finished(item, true, {});
        return true;
    }
    qCWarning(lcUninstaller).noquote() << QStringLiteral("Clean file by authorization failed: %1").arg(item->path);
    finished(item, false, QStringLiteral("could not be removed"));
    return false;
}

bool AsMDeleteExecutor::authDeleteAtPath(const QString& path)
{
    const ResultOf<QByteArray> run = Platform::current().privilegedRunner().run(kRemoveTool, {QStringLiteral("-rf"), path});
    if (!run.ok()) {
        if (run.exitStatus() == 126 || run.exitStatus() == 127)
            qCWarning(lcUninstaller).noquote() << "Alloc authorization failed!!!";
        run.warnIfFailed(lcUninstaller(), "Removal with administrator rights");
        return false;
    }
    // Set as soon as a privileged run succeeds, even if output or a leftover item makes this call
    // return false.
    isValidAuth_ = true;
    return run.value().isEmpty() && isGone(path);
}
