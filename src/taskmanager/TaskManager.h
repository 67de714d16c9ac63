#pragma once

#include "monitor/SSMemoryInfo.h"
#include "monitor/SSMemoryMonitor.h"
#include "platform/RunningAppsWatcher.h"
#include "base/format/AttributedString.h"
#include "taskmanager/TaskManagerInfo.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class SSCpuMonitor;

// What the task manager tab shows, without the widgets: the running
// applications with their ticks, the selection count text, the end-process
// button's state and the three live figures. A view calls start() when it
// is loaded, shows what the signals carry and forwards clicks
// (changeCloseButtonState, closeButtonAction). Main thread only.
class TaskManager : public QObject {
    Q_OBJECT
public:
    explicit TaskManager(QObject* parent = nullptr);
    ~TaskManager() override;

    // The set-up: watch launches and terminations (each rebuilds the list),
    // take the processor count, rebuild the list, compute the first CPU and
    // memory figures and start the refresh timer (changeCpuAndMemory every
    // refreshMs). The temperature first shows at the first tick.
    void start(int refreshMs = kRefreshIntervalMs, int watchIntervalMs = kWatchIntervalMs);
    void stop();

    // The records shown, in the order the system reported them.
    const QList<std::shared_ptr<TaskManagerInfo>>& allApplications() const { return allApplications_; }

    // Rebuilds the list on a worker; the result replaces the list whole. A
    // row keeps its tick while its process runs (a launch elsewhere must not
    // undo the user's choice); the count text and the button follow.
    void getAllProcess();
    // The CPU and memory figures, sampled on a worker; a figure that cannot
    // be had keeps the one shown. A change in the processor count takes a
    // new baseline.
    void updateSysStat();
    // The timer's tick: updateSysStat, then the temperature text ("--°C"
    // without a reading).
    void changeCpuAndMemory();
    // The sensor preference, or the default sensor, in degrees Celsius.
    static float cpuProximityTemperature();

    // Toggles the tick of a row; the button is enabled while any is ticked.
    void changeCloseButtonState(int row);
    // Shows "选择了: n/total 进程".
    void changeSelectCount(int n);
    // Ends every ticked application and drops its record at once; the count
    // text stays until the rebuild that follows the ending. A row whose pid
    // no longer runs the listed process is skipped, and endingFailed says so.
    void closeButtonAction();

    // "选择了: %d/%d 进程" with the first occurrence of n in bold 13 pt.
    static AttributedString selectCountText(int n, int total);
    // The text in black.
    static AttributedString getStringColor(const QString& text);
    // The name as listed: every ".app" removed.
    static QString listName(const QString& name);
    // What tells a row from others of the same name: its pid and command line.
    static QString processDescription(const TaskManagerInfo& record);

    // The latest state, for a view that connects after the fact.
    bool closeButtonEnabled() const { return closeButtonEnabled_; }
    quint32 cpuCount() const { return cpuCount_; }
    const SSMemoryInfo& memoryInfo() const { return memoryInfo_; }
    // False until the first rebuild has arrived.
    bool listed() const { return listed_; }
    AttributedString selectCountLabel() const { return selectCount_; }
    float cpuPercent() const { return cpuPercent_; }
    AttributedString cpuLabel() const { return cpuText_; }
    float memoryPercent() const { return memoryPercent_; }
    AttributedString memoryLabel() const { return memoryText_; }
    QString temperatureLabel() const { return temperatureText_; }

    static constexpr int kRefreshIntervalMs = 2000;
    static constexpr int kWatchIntervalMs = 1500;

signals:
    // Around every replacement of allApplications (rebuild or ending).
    void applicationsAboutToBeReplaced();
    void applicationsReplaced();
    void applicationTicked(int row);
    void closeButtonEnabledChanged(bool enabled);
    void selectCountChanged(const AttributedString& text);
    // percent in 0..100 for the bar, text "%.1f%%" in black.
    void cpuChanged(float percent, const AttributedString& text);
    void memoryChanged(float percent, const AttributedString& text);
    // "%.1f°C".
    void temperatureChanged(const QString& text);
    // Some of the ticked applications could not be ended: why, for the window.
    void endingFailed(const QString& note);

private:
    void replaceApplications(const QList<std::shared_ptr<TaskManagerInfo>>& records);
    void setCloseButtonEnabled(bool enabled);
    void showCpu(float percent);
    void showMemory(const SSMemoryInfo& info, std::optional<float> percent);
    int tickedCount() const;

    QList<std::shared_ptr<TaskManagerInfo>> allApplications_;
    QTimer timer_;
    RunningAppsWatcher watcher_;
    // Shared with the worker that samples them, which may outlive us.
    std::shared_ptr<SSCpuMonitor> cpuMonitor_;
    std::shared_ptr<SSMemoryMonitor> memoryMonitor_;
    SSMemoryInfo memoryInfo_;
    quint32 cpuCount_ = 0;
    bool listed_ = false;

    bool closeButtonEnabled_ = false;
    AttributedString selectCount_;
    float cpuPercent_ = 0.0f;
    AttributedString cpuText_;
    float memoryPercent_ = 0.0f;
    AttributedString memoryText_;
    QString temperatureText_;
};
