/*
 * Writes small imitations of the kernel's /proc and /sys files into a sandbox, in the layout a
 * reader of the real ones expects. The writers get their folder from procRoot or sysRoot, which
 * also points the program at it, so they need no set-up call and may come in any order. The files
 * are snapshots: nothing updates them until a writer is called again.
 */
#include "support/FakeSystem.h"

#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FakeSystem {
namespace {

QString procRoot(Sandbox& sandbox)
{
    const QString root = sandbox.path(QStringLiteral("proc"));
    // Comparing with this sandbox's own path does the set-up once per sandbox, and again for the
    // next sandbox, whose path differs. Going through setEnv lets the sandbox restore the variable
    // at its end.
    if (qEnvironmentVariable("ZELVORN_PROC_ROOT") != root) {
        QDir().mkpath(root);
        sandbox.setEnv("ZELVORN_PROC_ROOT", root);
    }
    return root;
}

QString sysRoot(Sandbox& sandbox)
{
    const QString root = sandbox.path(QStringLiteral("sys"));
    if (qEnvironmentVariable("ZELVORN_SYS_ROOT") != root) {
        QDir().mkpath(root);
        sandbox.setEnv("ZELVORN_SYS_ROOT", root);
    }
    return root;
}

} // namespace

// The "cpu" line is the sum of the processor lines, column by column, so the two levels agree.
// With user times of 10 and 30 for two processors, the lines cpu0 and cpu1 show 10 and 30 and the
// total shows 40. An empty list gives a total of zeros and no processor lines.
void writeProcStat(Sandbox& sandbox, const QList<StatLine>& processors)
{
    StatLine sum{};
    QByteArray lines;
    for (qsizetype i = 0; i < processors.size(); ++i) {
        QByteArray line = "cpu" + QByteArray::number(i);
        for (int k = 0; k < 8; ++k) {
            line += ' ' + QByteArray::number(processors[i][k]);
            sum[k] += processors[i][k];
        }
        // The two zeros fill the guest columns, which StatLine leaves out.
        lines += line + " 0 0\n";
    }
    // This space and the one before the first value make two, as in the kernel's own total line.
    QByteArray total = "cpu ";
    for (quint64 value : sum)
        total += ' ' + QByteArray::number(value);
    sandbox.writeFile(procRoot(sandbox) + QStringLiteral("/stat"),
                      total + " 0 0\n" + lines + "intr 1234 0 0\nctxt 5678\nbtime 1700000000\nprocesses 4321\nprocs_running 2\n");
}

// Writes the files of one process, replacing those of an earlier call for the same folder, so a
// test can change a process by adding it again. The command name in stat is the executable's file
// name cut to 15 characters, the kernel's limit: "a-very-long-program" becomes "a-very-long-pro".
void addProcess(Sandbox& sandbox, const FakeProcess& process)
{
    const QString folder = procRoot(sandbox) + QLatin1Char('/') + (process.folder.isEmpty() ? QString::number(process.pid) : process.folder);
    QDir().mkpath(folder);
    // Fields after the command name, up to the start time (field 22).
    QByteArray stat = QByteArray::number(process.pid) + " (" + QFileInfo(process.executable).fileName().left(15).toUtf8() + ") S "
        + QByteArray::number(process.parent) + " " + QByteArray::number(process.pid) + " 1 0 -1 4194304 100 0 0 0 5 3 0 0 20 0 1 0 "
        + QByteArray::number(process.startTime) + " 1000000 100 18446744073709551615\n";
    sandbox.writeFile(folder + QStringLiteral("/stat"), stat);
    // QFile::link fails where something already exists, so the old link has to go first. The
    // executable itself need not exist for the link to be made.
    QFile::remove(folder + QStringLiteral("/exe"));
    QFile::link(process.executable, folder + QStringLiteral("/exe"));
    // A NUL ends each argument, the last one included, so "a" and "b" take four bytes. No
    // arguments leave an empty file, as a kernel thread has.
    QByteArray cmdline;
    for (const QString& argument : process.arguments)
        cmdline += argument.toUtf8() + '\0';
    sandbox.writeFile(folder + QStringLiteral("/cmdline"), cmdline);
    QByteArray environ;
    for (const QString& entry : process.environment)
        environ += entry.toUtf8() + '\0';
    sandbox.writeFile(folder + QStringLiteral("/environ"), environ);
    // Without a cgroup the file is still there, but empty.
    sandbox.writeFile(folder + QStringLiteral("/cgroup"), process.cgroup.isEmpty() ? QByteArray() : "0::" + process.cgroup.toUtf8() + '\n');
}

void writeUptime(Sandbox& sandbox, double seconds)
{
    sandbox.writeFile(procRoot(sandbox) + QStringLiteral("/uptime"), QByteArray::number(seconds, 'f', 2) + " 1234.56\n");
}

// MemAvailable is not a parameter: it is free plus inactive, so 1000 kB free and 500 kB inactive
// show 1500 kB available. The lines without a placeholder are constant, and nothing checks that
// the figures add up to the total.
void writeMeminfo(Sandbox& sandbox, quint64 totalKb, quint64 freeKb, quint64 activeKb, quint64 inactiveKb, quint64 unevictableKb)
{
    const QString text = QStringLiteral("MemTotal:       %1 kB\n"
                                        "MemFree:        %2 kB\n"
                                        "MemAvailable:   %3 kB\n"
                                        "Buffers:          123456 kB\n"
                                        "Cached:          2345678 kB\n"
                                        "SwapCached:            0 kB\n"
                                        "Active:         %4 kB\n"
                                        "Inactive:       %5 kB\n"
                                        "Active(anon):     111111 kB\n"
                                        "Inactive(anon):   222222 kB\n"
                                        "Unevictable:    %6 kB\n"
                                        "Mlocked:               0 kB\n")
                             .arg(totalKb)
                             .arg(freeKb)
                             .arg(freeKb + inactiveKb)
                             .arg(activeKb)
                             .arg(inactiveKb)
                             .arg(unevictableKb);
    sandbox.writeFile(procRoot(sandbox) + QStringLiteral("/meminfo"), text.toUtf8());
}

QString addHwmon(Sandbox& sandbox, const QString& chip, const QList<Temperature>& inputs)
{
    const QString root = sysRoot(sandbox) + QStringLiteral("/class/hwmon");
    QDir().mkpath(root);
    int n = 0;
    // Takes the first number not in use, so chips are numbered in the order they are added: with
    // hwmon0 and hwmon1 there, the next is hwmon2. Writing the name file below creates the folder
    // and so claims the number.
    while (QFileInfo::exists(root + QStringLiteral("/hwmon%1").arg(n)))
        ++n;
    const QString dir = root + QStringLiteral("/hwmon%1").arg(n);
    sandbox.writeFile(dir + QStringLiteral("/name"), chip.toUtf8() + '\n');
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // The kernel counts temperature inputs from 1, so the first list entry becomes
        // temp1_input.
        const QString base = dir + QStringLiteral("/temp%1_").arg(i + 1);
        sandbox.writeFile(base + QStringLiteral("input"), QByteArray::number(inputs[i].millidegrees) + '\n');
        // An input without a label gets no label file at all, rather than an empty one.
        if (!inputs[i].label.isEmpty())
            sandbox.writeFile(base + QStringLiteral("label"), inputs[i].label.toUtf8() + '\n');
        sandbox.writeFile(base + QStringLiteral("crit"), "100000\n");
    }
    return dir;
}

// This only makes the folder; chips added before stay in it.
void emptyHwmon(Sandbox& sandbox)
{
    QDir().mkpath(sysRoot(sandbox) + QStringLiteral("/class/hwmon"));
}

// brightness and actual_brightness start out equal, but they are separate files: a program that
// writes brightness leaves actual_brightness as it was. A second call with the same name
// overwrites the levels.
QString addBacklight(Sandbox& sandbox, const QString& name, qint64 brightness, qint64 maximum)
{
    const QString dir = sysRoot(sandbox) + QStringLiteral("/class/backlight/") + name;
    sandbox.writeFile(dir + QStringLiteral("/brightness"), QByteArray::number(brightness) + '\n');
    sandbox.writeFile(dir + QStringLiteral("/max_brightness"), QByteArray::number(maximum) + '\n');
    sandbox.writeFile(dir + QStringLiteral("/actual_brightness"), QByteArray::number(brightness) + '\n');
    sandbox.writeFile(dir + QStringLiteral("/type"), "raw\n");
    return dir;
}

} // namespace FakeSystem
