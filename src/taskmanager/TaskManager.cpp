#include "taskmanager/TaskManager.h"

#include "monitor/LoadFigures.h"
#include "monitor/SSCpuMonitor.h"
#include "monitor/TemperatureReader.h"
#include "platform/Platform.h"
#include "platform/RunningApps.h"
#include "shell/Dispatch.h"
#include "shell/format/Format.h"
#include "shell/runner/Runner.h"
#include "shell/settings/Typefaces.h"

#include <QFileInfo>
#include <QPointer>

namespace {

QIcon iconFor(const QString& icon)
{
    if (icon.isEmpty())
        return {};
    if (QFileInfo(icon).isAbsolute())
        return QIcon(icon);
    return QIcon::fromTheme(icon);
}

} // namespace

TaskManager::TaskManager(QObject* parent) : QObject(parent), cpuMonitor_(std::make_shared<SSCpuMonitor>())
{
    connect(&timer_, &QTimer::timeout, this, &TaskManager::changeCpuAndMemory);
    connect(&watcher_, &RunningAppsWatcher::applicationLaunched, this, &TaskManager::getAllProcess);
    connect(&watcher_, &RunningAppsWatcher::applicationTerminated, this, &TaskManager::getAllProcess);
}

TaskManager::~TaskManager() = default;

void TaskManager::start(int refreshMs, int watchIntervalMs)
{
    watcher_.start(watchIntervalMs);
    cpuCount_ = cpuMonitor_->getNumCPUs();
    getAllProcess();
    updateSysStat();
    timer_.start(refreshMs);
}

void TaskManager::stop()
{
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
            QList<std::shared_ptr<TaskManagerInfo>> records;
            records.reserve(applications.size());
            for (const LaunchedApplication& application : applications) {
                auto record = std::make_shared<TaskManagerInfo>();
                record->name = application.name;
                record->pID = application.pid;
                record->image = iconFor(application.icon);
                records.append(record);
            }
            self->replaceApplications(records);
            self->changeSelectCount(0);
            self->setCloseButtonEnabled(false);
        });
    });
}

void TaskManager::replaceApplications(const QList<std::shared_ptr<TaskManagerInfo>>& records)
{
    emit applicationsAboutToBeReplaced();
    allApplications_ = records;
    emit applicationsReplaced();
}

void TaskManager::updateSysStat()
{
    QPointer<TaskManager> self(this);
    Dispatch::global([self, monitor = cpuMonitor_, count = cpuCount_] {
        const std::optional<float> load = combinedCpuLoad(monitor->monitorCPU(), count);
        if (!load)
            return;
        Dispatch::main([self, load] {
            if (self)
                self->showCpu(100.0f * *load);
        });
    });

    memoryInfo_ = memoryMonitor_.usagePercent();
    memoryPercent_ = memoryPercentage(memoryInfo_);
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
    temperatureText_ = temperatureText(cpuProximityTemperature());
    emit temperatureChanged(temperatureText_);
}

float TaskManager::cpuProximityTemperature()
{
    TemperatureReader reader;
    return reader.temperatureOfSensorWithName(reader.preferredSensor());
}

void TaskManager::changeCloseButtonState(int row)
{
    if (row < 0 || row >= allApplications_.size())
        return;
    TaskManagerInfo& record = *allApplications_[row];
    record.bIsSelected = !record.bIsSelected;
    emit applicationTicked(row);
    int count = 0;
    for (const auto& application : std::as_const(allApplications_))
        count += application->bIsSelected ? 1 : 0;
    setCloseButtonEnabled(count > 0);
    changeSelectCount(count);
}

void TaskManager::changeSelectCount(int n)
{
    selectCount_ = selectCountText(n, int(allApplications_.size()));
    emit selectCountChanged(selectCount_);
}

void TaskManager::closeButtonAction()
{
    setCloseButtonEnabled(false);
    QList<std::shared_ptr<TaskManagerInfo>> remaining = allApplications_;
    for (const auto& record : std::as_const(allApplications_)) {
        if (!record->bIsSelected)
            continue;
        doCloseWithPID(QString::asprintf("%d", record->pID));
        remaining.removeOne(record);
    }
    replaceApplications(remaining);
}

void TaskManager::doCloseWithPID(const QString& pid)
{
    LaunchCommand(Platform::current().runningApps().killToolPath(), {QStringLiteral("-9"), pid});
}

AttributedString TaskManager::selectCountText(int n, int total)
{
    AttributedString text;
    text.string = QString::asprintf("选择了: %d/%d 进程", n, total);
    const QString number = QString::number(n);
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
    listed.remove(QStringLiteral(".app"));
    return listed;
}

void TaskManager::setCloseButtonEnabled(bool enabled)
{
    closeButtonEnabled_ = enabled;
    emit closeButtonEnabledChanged(enabled);
}
