/*
 * Gathers the application list and the live figures on workers and applies the answers on the main
 * thread, where signals announce them. The watcher triggers full rebuilds of the list, while the
 * timer triggers CPU, memory and temperature sampling on one serial queue. Ending applications
 * takes a third path: ticked records leave the list at the click, a worker ends the processes by
 * the identity recorded at the scan, and another rebuild then shows what the system still reports.
 */
#include "taskmanager/TaskManager.h"

#include "monitor/LoadFigures.h"
#include "monitor/SSCpuMonitor.h"
#include "monitor/TemperatureReader.h"
#include "platform/Platform.h"
#include "platform/RunningApps.h"
#include "platform/Bundle.h"
#include "base/Dispatch.h"
#include "base/Logging.h"
#include "base/format/Format.h"
#include "base/settings/Typefaces.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>

namespace {

// The samplers keep baselines: one worker at a time may touch them.
Dispatch::SerialQueue& monitorQueue()
{
    return Dispatch::queue(QStringLiteral("monitor"));
}

QIcon iconFor(const QString& icon)
{
    QIcon image;
    if (QFileInfo(icon).isAbsolute()) {
        // QIcon loads a file on demand and is not null for a missing path, so this test is what
        // lets the fallbacks below take over.
        if (QFileInfo(icon).isFile())
            image = QIcon(icon);
    } else if (!icon.isEmpty()) {
        image = QIcon::fromTheme(icon);
    }
    // An entry without an icon, or with one the theme lacks, still gets one.
    if (image.isNull())
        image = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (image.isNull())
        image = Platform::current().bundle().imageNamed(QStringLiteral("ic_app_generic")).icon();
    return image;
}

// Copies what the scan recorded instead of looking the process up again: by now the pid alone
// could name a different one.
LaunchedApplication identityOf(const TaskManagerInfo& record)
{
    LaunchedApplication application;
    application.pid = record.pID;
    application.name = record.name;
    application.startTime = record.startTime;
    application.executable = record.executable;
    application.commandLine = record.commandLine;
    return application;
}

} // namespace

TaskManager::TaskManager(QObject* parent)
    : QObject(parent), cpuMonitor_(std::make_shared<SSCpuMonitor>()), memoryMonitor_(std::make_shared<SSMemoryMonitor>())
{
    connect(&timer_, &QTimer::timeout, this, &TaskManager::changeCpuAndMemory);
    connect(&watcher_, &RunningAppsWatcher::applicationLaunched, this, &TaskManager::getAllProcess);
    connect(&watcher_, &RunningAppsWatcher::applicationTerminated, this, &TaskManager::getAllProcess);
}

TaskManager::~TaskManager() = default;

void TaskManager::start(int refreshMs, int watchIntervalMs)
{
    watcher_.start(watchIntervalMs);
    // Read before updateSysStat(), which hands its worker a copy of cpuCount_ to check the sample
    // against.
    cpuCount_ = cpuMonitor_->getNumCPUs();
    getAllProcess();
    updateSysStat();
    timer_.start(refreshMs);
}

void TaskManager::stop()
{
    // Ends further ticks and scans; an answer already on its way from a worker is still applied.
    timer_.stop();
    watcher_.stop();
}

void TaskManager::getAllProcess()
{
    QPointer<TaskManager> self(this);
    Dispatch::global([self] {
        const QList<LaunchedApplication> applications = Platform::current().runningApps().launchedApplications();
        // To the application rather than to self, which only the main thread
        // may look at.
        Dispatch::main([self, applications] {
            if (!self)
                return;
            // A tick belongs to the process, not to the row number.
            QHash<qint32, quint64> ticked;
            for (const auto& old : std::as_const(self->allApplications_)) {
                if (old->bIsSelected)
                    ticked.insert(old->pID, old->startTime);
            }
            QList<std::shared_ptr<TaskManagerInfo>> records;
            records.reserve(applications.size());
            for (const LaunchedApplication& application : applications) {
                auto record = std::make_shared<TaskManagerInfo>();
                record->name = application.name;
                record->pID = application.pid;
                record->image = iconFor(application.icon);
                record->startTime = application.startTime;
                record->executable = application.executable;
                record->commandLine = application.commandLine;
                const auto tick = ticked.constFind(application.pid);
                // Pid and start time must both match. If pid 500 was ticked with start time 10 and
                // the new scan reports pid 500 with start time 20, the pid was reused and the new
                // row starts unticked.
                record->bIsSelected = tick != ticked.constEnd() && tick.value() == application.startTime;
                records.append(record);
            }
            // Set before the replacement signals go out, since a listener that reacts to them asks
            // listed() to tell an empty list from one that has not arrived.
            self->listed_ = true;
            self->replaceApplications(records);
            // Counted after the replacement, because both the count and the total in the label are
            // taken from allApplications_. Ticks of processes that have gone drop out here.
            const int count = self->tickedCount();
            self->changeSelectCount(count);
            self->setCloseButtonEnabled(count > 0);
        });
    });
}

void TaskManager::replaceApplications(const QList<std::shared_ptr<TaskManagerInfo>>& records)
{
    // The two signals bracket the assignment: during the first a listener can still read the old
    // records, during the second it finds the new ones.
    emit applicationsAboutToBeReplaced();
    allApplications_ = records;
    emit applicationsReplaced();
}

void TaskManager::updateSysStat()
{
    struct Figures {
        std::optional<float> load;
        // The processor count when it changed since the baseline.
        std::optional<quint32> newCount;
        SSMemoryInfo memory;
        std::optional<float> memoryPercent;
    };
    Dispatch::onResult(
        monitorQueue(), this,
        [cpu = cpuMonitor_, memory = memoryMonitor_, count = cpuCount_] {
            Figures figures;
            const std::optional<CpuSample> sample = cpu->monitorCPU();
            figures.load = combinedCpuLoad(sample, count);
            // A processor went offline or came online: without a new baseline
            // and count no sample would ever match again.
            if (!figures.load && (!sample || quint32(sample->size()) != count)) {
                const quint32 now = cpu->getNumCPUs();
                if (now != count)
                    figures.newCount = now;
            }
            figures.memoryPercent = memoryFigure(*memory, figures.memory);
            return figures;
        },
        [this](Figures figures) {
            // A result that carries a new count has no load, so the CPU figure shown stays until a
            // later sample matches the new count.
            if (figures.newCount)
                cpuCount_ = *figures.newCount;
            if (figures.load)
                showCpu(100.0f * *figures.load);
            showMemory(figures.memory, figures.memoryPercent);
        });
}

void TaskManager::showMemory(const SSMemoryInfo& info, std::optional<float> percent)
{
    // Stored even when no percentage could be had, so memoryInfo() may be newer than the label and
    // bar.
    memoryInfo_ = info;
    if (!percent)
        return;
    memoryPercent_ = *percent;
    memoryText_ = getStringColor(percentText(memoryPercent_));
    emit memoryChanged(memoryPercent_, memoryText_);
}

void TaskManager::showCpu(float percent)
{
    cpuPercent_ = percent;
    cpuText_ = getStringColor(percentText(percent));
    emit cpuChanged(cpuPercent_, cpuText_);
}

void TaskManager::changeCpuAndMemory()
{
    updateSysStat();
    // Uses the same serial queue as the samplers, so the reading runs after the figures queued
    // just above. The worker's lambda captures nothing, as the reading is static.
    Dispatch::onResult(monitorQueue(), this, [] { return temperatureText(cpuProximityTemperature()); },
                       [this](const QString& text) {
                           temperatureText_ = text;
                           emit temperatureChanged(temperatureText_);
                       });
}

float TaskManager::cpuProximityTemperature()
{
    TemperatureReader reader;
    return reader.temperatureOfSensorWithName(reader.preferredSensor());
}

void TaskManager::changeCloseButtonState(int row)
{
    // A row outside the current list is ignored without any signal.
    if (row < 0 || row >= allApplications_.size())
        return;
    TaskManagerInfo& record = *allApplications_[row];
    record.bIsSelected = !record.bIsSelected;
    emit applicationTicked(row);
    const int count = tickedCount();
    setCloseButtonEnabled(count > 0);
    changeSelectCount(count);
}

int TaskManager::tickedCount() const
{
    int count = 0;
    for (const auto& application : allApplications_)
        count += application->bIsSelected ? 1 : 0;
    return count;
}

void TaskManager::changeSelectCount(int n)
{
    selectCount_ = selectCountText(n, int(allApplications_.size()));
    emit selectCountChanged(selectCount_);
}

void TaskManager::closeButtonAction()
{
    setCloseButtonEnabled(false);
    // Records are removed from a copy because the loop walks allApplications_. removeOne compares
    // the shared pointers, so it takes out this very record even if another has the same name.
    QList<std::shared_ptr<TaskManagerInfo>> remaining = allApplications_;
    QList<LaunchedApplication> ending;
    for (const auto& record : std::as_const(allApplications_)) {
        if (!record->bIsSelected)
            continue;
        ending << identityOf(*record);
        remaining.removeOne(record);
    }
    // Done before the worker starts, so the rows vanish at the click. With nothing ticked the list
    // is replaced by an equal one and no worker is started.
    replaceApplications(remaining);
    if (ending.isEmpty())
        return;
    Dispatch::onResult(
        Dispatch::queue(QStringLiteral("taskmanager")), this, [ending] { return Platform::current().runningApps().endApplications(ending); },
        [this](const Result& result) {
            // A row that left the list at the click and was not ended must
            // not come back at the next scan without a word.
            if (!result.warnIfFailed(lcTaskManager(), "Ending applications"))
                emit endingFailed(result.note());
            // The applications have ended (or were skipped): show the
            // system's view without waiting for the next scan.
            getAllProcess();
        });
}

QString TaskManager::processDescription(const TaskManagerInfo& record)
{
    if (record.commandLine.isEmpty())
        return tr("进程 %1").arg(record.pID);
    // The command line is filled in last, so that a "%1" inside it is not taken for a place
    // marker.
    return tr("进程 %1：%2").arg(record.pID).arg(record.commandLine);
}

AttributedString TaskManager::selectCountText(int n, int total)
{
    AttributedString text;
    text.string = tr("选择了: %1/%2 进程").arg(n).arg(total);
    const QString number = QString::number(n);
    // For n = 3 and total = 12 the text is "选择了: 3/12 进程" and the search finds index 5. As n
    // stands before the total, the first match is n even when both are equal. The check below
    // covers a translation without the number.
    const qsizetype at = text.string.indexOf(number);
    if (at >= 0)
        text.addRun(at, number.size(), std::nullopt, Typefaces::bold(13));
    return text;
}

AttributedString TaskManager::getStringColor(const QString& text)
{
    AttributedString attributed;
    attributed.string = text;
    attributed.addRun(0, text.size(), getColor(0, 0, 0, 1), std::nullopt);
    return attributed;
}

QString TaskManager::listName(const QString& name)
{
    QString listed = name;
    // The match is case-sensitive and not tied to the end: "Foo.app Helper.app" becomes "Foo
    // Helper", while "Tool.APP" stays as it is.
    listed.remove(QStringLiteral(".app"));
    return listed;
}

void TaskManager::setCloseButtonEnabled(bool enabled)
{
    closeButtonEnabled_ = enabled;
    // Emitted even if the value did not change, so listeners must accept repeats.
    emit closeButtonEnabledChanged(enabled);
}
