#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>

#include <array>

class Sandbox;

// Fake /proc and /sys trees inside a sandbox; the first write points
// ZELVORN_PROC_ROOT or ZELVORN_SYS_ROOT at them.
namespace FakeSystem {

// One processor line of /proc/stat: user nice system idle iowait irq softirq steal.
using StatLine = std::array<quint64, 8>;

void writeProcStat(Sandbox& sandbox, const QList<StatLine>& processors);
// Figures in kB, as /proc/meminfo writes them.
void writeMeminfo(Sandbox& sandbox, quint64 totalKb, quint64 freeKb, quint64 activeKb, quint64 inactiveKb, quint64 unevictableKb = 0);

// One process under the fake /proc, owned by the test's user.
// Every member has an initializer, so a designated initializer may name
// only what a case is about.
struct FakeProcess {
    qint32 pid = 0;
    qint32 parent = 1;
    // The program /proc/<pid>/exe points at.
    QString executable{};
    // Its arguments; NUL-separated in the file.
    QStringList arguments{};
    // "NAME=value" entries of /proc/<pid>/environ.
    QStringList environment{};
    // The unified cgroup path ("0::<path>"); none when empty.
    QString cgroup{};
    quint64 startTime = 1000;
    // The folder's name when it is not the pid (odd entries of /proc).
    QString folder{};
};
void addProcess(Sandbox& sandbox, const FakeProcess& process);

// A temperature input: its label (empty: none) and reading in millidegrees.
struct Temperature {
    QString label;
    qint64 millidegrees;
};
// Adds /sys/class/hwmon/hwmonN with that chip name; returns its folder.
QString addHwmon(Sandbox& sandbox, const QString& chip, const QList<Temperature>& inputs);
// Creates /sys/class/hwmon with nothing in it.
void emptyHwmon(Sandbox& sandbox);
// /sys/class/backlight/<name> with its levels; returns its folder.
QString addBacklight(Sandbox& sandbox, const QString& name, qint64 brightness, qint64 maximum);

} // namespace FakeSystem
