/*
 * Removes applications and their files in one run and reports an outcome for each item. makeJob
 * copies what the run needs; Run then wraps every item in a Step and handles applications first,
 * files second, and whatever needs administrator rights in one final request. The order matters
 * because a file's fate depends on the state its application has reached. Deletion with the user's
 * own rights goes through RemovalScope::permits and then reopens the folder recorded at listing,
 * so both the place and the identity must match.
 */
#include "uninstaller/AsMDeleteExecutor.h"

#include "platform/InstalledApps.h"
#include "platform/Platform.h"
#include "platform/PrivilegedRunner.h"
#include "platform/RunningApps.h"
#include "platform/StandardFolders.h"
#include "base/Dispatch.h"
#include "base/format/RemovalText.h"
#include "uninstaller/RelatedAppFilesScanner.h"
#include "uninstaller/UninstallerLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

bool under(const QString& path, const QString& folder)
{
    // The added slash keeps /opt/app2 from counting as inside /opt/app, and /opt/app is not under
    // itself. The root already ends in a slash; adding another would match nothing.
    return path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

// Each folder as named and, where it exists, with links resolved: an item's
// folder was resolved when it was listed.
QStringList withRealPaths(const QStringList& folders)
{
    QStringList all;
    for (const QString& folder : folders) {
        const QString clean = QDir::cleanPath(folder);
        all << clean;
        // Empty for a folder that does not exist, which is then kept only as named. If /home/u is
        // a link to /data/u, both spellings are kept.
        const QString real = QFileInfo(clean).canonicalFilePath();
        if (!real.isEmpty() && real != clean)
            all << real;
    }
    return all;
}

bool isStillRunning(const QList<LaunchedApplication>& listed, const QList<LaunchedApplication>& now)
{
    for (const LaunchedApplication& instance : listed) {
        for (const LaunchedApplication& running : now) {
            // The process number alone is not enough, since the system reuses it; the start time
            // tells the listed instance from a later process with the same number.
            if (running.pid == instance.pid && running.startTime == instance.startTime)
                return true;
        }
    }
    return false;
}

} // namespace

RemovalScope::RemovalScope(const QStringList& applicationFolders, const QStringList& relatedFolders, const QString& home)
    : applicationFolders_(withRealPaths(applicationFolders)), relatedFolders_(withRealPaths(relatedFolders)), homes_(withRealPaths({home}))
{
}

RemovalScope RemovalScope::current()
{
    return RemovalScope(Platform::current().standardFolders().applicationPaths(), RelatedAppFilesScanner::searchedFolders(),
                        QDir::homePath());
}

// Covers the home, application and related folders themselves and everything above them, not what
// lies inside. With the home at /home/u, both /home and /home/u are protected by it, while
// /home/u/notes is not.
bool RemovalScope::isProtected(const QString& path) const
{
    if (path == QLatin1String("/"))
        return true;
    for (const QStringList* folders : {&homes_, &applicationFolders_, &relatedFolders_}) {
        for (const QString& folder : *folders) {
            if (folder == path || under(folder, path))
                return true;
        }
    }
    return false;
}

Result RemovalScope::permits(const AMAppItem& item) const
{
    const ItemLocation& at = item.location;
    if (!at.known)
        return Result::failure(QStringLiteral("%1 could not be looked at when it was listed").arg(item.path));
    // The path is rebuilt from the recorded folder and name, not taken from item.path, because
    // those two are what the removal opens and deletes.
    const QString folder = QFile::decodeName(at.folderPath);
    const QString name = QFile::decodeName(at.name);
    // The name must be a single component: a slash or ".." would lead out of the folder that is
    // being checked.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return Result::failure(QStringLiteral("%1 is not a file or folder name").arg(item.path));
    const QString path = folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
    if (isProtected(path))
        return Result::failure(QStringLiteral("%1 is a searched folder or holds one").arg(path));
    if (!item.isApplication) {
        // An exact match of the folder, so only direct children pass. If /home/u/.config is
        // searched, its entry x is permitted but x/y is not.
        if (relatedFolders_.contains(folder))
            return {};
        return Result::failure(QStringLiteral("%1 is not directly inside a searched folder").arg(path));
    }
    // The folder was resolved when listed: an application reached through a
    // link to elsewhere lies outside every application folder.
    for (const QString& applications : applicationFolders_) {
        // Unlike related files, applications may lie at any depth below an application folder.
        if (folder == applications || under(folder, applications))
            return {};
    }
    return Result::failure(QStringLiteral("%1 is not inside an application folder").arg(path));
}

namespace {

struct Step {
    // Gone and Stayed are final. Privileged is an interim state: the step waits for the request
    // with administrator rights, whose answer turns it into one of the two.
    enum class State { Pending, Gone, Stayed, Privileged };

    AppItemRef item;
    // Its application's step in this run, or -1.
    int owner = -1;
    State state = State::Pending;
    quint64 bytes = 0;
    QString reason{};
    // Its request with administrator rights, or -1.
    int request = -1;

    void gone(quint64 freed)
    {
        state = State::Gone;
        bytes = freed;
    }
    void stayed(const QString& why)
    {
        state = State::Stayed;
        reason = why;
    }
};

// One run on the uninstaller's queue, with copies of what it needs.
struct Run {
    // The references point into the job's captures and its progress argument, so a Run must not
    // outlive the call that created it.
    const RemovalScope& scope;
    const AsMDeleteExecutor::Remover& userRemoval;
    std::atomic<bool>& isValidAuth;
    Operation::Progress& progress;
    int total = 0;
    int finishedCount = 0;

    OperationOutcome removeAll(const QList<AppItemRef>& items);
    void removeApplication(Step& step);
    void removeWithUserRights(Step& step);
    void removeWithAdministratorRights(QList<Step>& steps);
    void finished(const Step& step);
};

OperationOutcome Run::removeAll(const QList<AppItemRef>& items)
{
    total = int(items.size());
    QList<Step> steps;
    for (const AppItemRef& item : items)
        steps.append(Step{item});
    for (Step& step : steps) {
        const AppItemRef owner = step.item->owner.lock();
        // Owners are matched by record, not by path. If the application is not part of this run or
        // its record no longer exists, owner stays -1 and the file is treated on its own.
        for (qsizetype j = 0; owner && j < steps.size(); ++j) {
            if (steps.at(j).item == owner)
                step.owner = int(j);
        }
    }
    // Applications are settled or marked Privileged first, so the loop over files finds no owner
    // still Pending.
    for (Step& step : steps) {
        if (step.item->isApplication)
            removeApplication(step);
    }
    for (Step& step : steps) {
        if (step.item->isApplication)
            continue;
        if (step.owner >= 0) {
            const Step& application = steps.at(step.owner);
            // Files of an application that could not be removed are kept, as it may still use
            // them.
            if (application.state == Step::State::Stayed) {
                step.stayed(QCoreApplication::translate("AsMDeleteExecutor", "它所属的应用程序未能移除，所以保留"));
                finished(step);
                continue;
            }
            // It goes with its application, after it.
            if (application.state == Step::State::Privileged) {
                step.state = Step::State::Privileged;
                continue;
            }
        }
        // Reached by files whose application is gone and by files without an application in this
        // run.
        removeWithUserRights(step);
    }
    removeWithAdministratorRights(steps);
    OperationOutcome outcome;
    // Results follow the order of the items passed in, not the order in which they were removed.
    for (const Step& step : std::as_const(steps))
        outcome.items.append({step.item->path, step.state == Step::State::Gone, step.reason, step.bytes, {}});
    return outcome;
}

void Run::removeApplication(Step& step)
{
    const AMAppItem& item = *step.item;
    if (!item.running.isEmpty()) {
        RunningApps& running = Platform::current().runningApps();
        // A failure here is only logged. What decides is the fresh list of processes below, which
        // shows whether a listed instance survived.
        running.endApplications(item.running).warnIfFailed(lcUninstaller(), "Ending the application");
        if (isStillRunning(item.running, running.launchedApplications())) {
            qCWarning(lcUninstaller).noquote() << "Still running, not removed:" << item.path;
            step.stayed(QCoreApplication::translate("AsMDeleteExecutor", "仍在运行，没有卸载"));
            finished(step);
            return;
        }
    }
    // Its package tool removes such an application; no path is deleted here.
    const InstalledApps& apps = Platform::current().installedApps();
    if (apps.isRemovedByPackageTool(item.installedApp())) {
        const Result removed = apps.removeWithPackageTool(item.installedApp());
        removed.warnIfFailed(lcUninstaller(), "Uninstall");
        // Nothing is walked on this route, so the freed size is the one measured earlier, or 0 if
        // the item was never measured.
        if (removed)
            step.gone(item.bytes);
        else
            step.stayed(removed.message());
        finished(step);
        return;
    }
    removeWithUserRights(step);
}

void Run::removeWithUserRights(Step& step)
{
    const AMAppItem& item = *step.item;
    // Checked before the folder is opened, so an item outside the scope is never handed to the
    // remover.
    const Result allowed = scope.permits(item);
    if (!allowed) {
        qCWarning(lcUninstaller).noquote() << "Refused to remove:" << allowed.message();
        step.stayed(leftReasonText(LeftReason::Scope));
        finished(step);
        return;
    }
    const ItemLocation& at = item.location;
    const int folder = FolderHandle::reopen(at.folderPath.toStdString(), at.folder);
    if (folder < 0) {
        // errno has to be read straight after reopen, before another call can overwrite it. A
        // missing folder counts as success with 0 bytes freed; any other error leaves the item in
        // place.
        if (errno == ENOENT) {
            // Its folder went, and it with it.
            step.gone(0);
        } else {
            qCWarning(lcUninstaller).noquote() << "Not the folder that was listed:" << QFile::decodeName(at.folderPath);
            step.stayed(leftReasonText(LeftReason::Changed));
        }
        finished(step);
        return;
    }
    // The remover receives the open folder, the bare name and the recorded identity instead of a
    // path.
    const RemovalReport report = userRemoval(folder, at.name.constData(), &at.entry);
    ::close(folder);
    if (report.gone) {
        step.gone(report.bytes);
    } else if (report.reason == LeftReason::NoRight) {
        // Returns without calling finished: the step is counted when the administrator request is
        // answered. Each step is thus reported once, and three items give 1, 2 and 3 of 3.
        step.state = Step::State::Privileged;
        return;
    } else {
        qCWarning(lcUninstaller).noquote() << "Not removed:" << item.path << QString::fromLocal8Bit(report.detail.c_str());
        step.stayed(describeLeft(report));
    }
    finished(step);
}

void Run::removeWithAdministratorRights(QList<Step>& steps)
{
    // Applications ask first, so a file it left can name its request.
    std::vector<RemovalRequest> requests;
    // Maps a request's position back to its step. If step 0 is a file of the application in step 1
    // and both are Privileged, the application gets request 0, the file gets request 1 with after
    // = 0, and stepOf is {1, 0}.
    QList<int> stepOf;
    for (const bool applications : {true, false}) {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            Step& step = steps[i];
            if (step.state != Step::State::Privileged || step.item->isApplication != applications)
                continue;
            // Also -1 when the application needed no request of its own, so the file then waits
            // for none.
            const int after = step.owner >= 0 ? steps.at(step.owner).request : -1;
            step.request = int(requests.size());
            requests.push_back(step.item->location.request(applications, after));
            stepOf << int(i);
        }
    }
    if (requests.empty())
        return;
    const ResultOf<std::vector<RemovalReport>> answer = Platform::current().privilegedRunner().removeWithAdministratorRights(requests);
    // Reports are paired with requests by position, so an answer of a different length cannot be
    // assigned and is treated like a failed one: every waiting step stays.
    if (!answer || answer.value().size() != requests.size()) {
        qCWarning(lcUninstaller).noquote() << "Alloc authorization failed!!!";
        answer.warnIfFailed(lcUninstaller(), "Removal with administrator rights");
        for (const int index : std::as_const(stepOf)) {
            steps[index].stayed(QCoreApplication::translate("AsMDeleteExecutor", "没有权限，也没有得到管理员权限"));
            finished(steps.at(index));
        }
        return;
    }
    // Means that a complete answer came back; single items in it may still have failed.
    isValidAuth = true;
    for (qsizetype r = 0; r < stepOf.size(); ++r) {
        Step& step = steps[stepOf.at(r)];
        const RemovalReport& report = answer.value().at(size_t(r));
        if (report.gone) {
            step.gone(report.bytes);
        } else {
            qCWarning(lcUninstaller).noquote() << QStringLiteral("Clean file by authorization failed: %1").arg(step.item->path);
            step.stayed(describeLeft(report));
        }
        finished(step);
    }
}

void Run::finished(const Step& step)
{
    progress.step(++finishedCount, total, step.item->path);
}

} // namespace

AsMDeleteExecutor::AsMDeleteExecutor(RemovalScope scope, Remover userRemoval, QObject* parent)
    : Operation(parent), scope_(std::move(scope)), userRemoval_(std::move(userRemoval))
{
}

void AsMDeleteExecutor::setItems(const QList<AppItemRef>& items)
{
    items_ = items;
}

Result AsMDeleteExecutor::canRun() const
{
    if (items_.isEmpty())
        return nothingChosen();
    return {};
}

QString AsMDeleteExecutor::description() const
{
    return QCoreApplication::translate("AsMDeleteExecutor", "永久移除选中的 %n 项", nullptr, int(items_.size()));
}

void AsMDeleteExecutor::executeDelete(const QList<AppItemRef>& items)
{
    setItems(items);
    run();
}

// The counterpart of executeDelete for callers that need the result at once: it returns whether
// the run succeeded.
bool AsMDeleteExecutor::runDelete(const QList<AppItemRef>& items)
{
    setItems(items);
    return runHere().succeeded();
}

bool AsMDeleteExecutor::removeTrahFile(const AppItemRef& item)
{
    return runDelete({item});
}

Operation::Job AsMDeleteExecutor::makeJob() const
{
    // Captured by value, so a later setItems does not change a job already made. The records
    // behind the list are still shared, and isValidAuth is a pointer through which the run sets
    // the executor's own flag.
    return [scope = scope_, userRemoval = userRemoval_, isValidAuth = isValidAuth_, items = items_](Progress& progress) {
        Run run{scope, userRemoval, *isValidAuth, progress};
        return run.removeAll(items);
    };
}

Dispatch::SerialQueue& AsMDeleteExecutor::queue() const
{
    return Dispatch::queue(QStringLiteral("uninstaller"));
}
