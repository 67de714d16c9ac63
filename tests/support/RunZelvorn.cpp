/*
 * Runs the built program to its end and gathers its exit status and both output streams. The
 * ordinary runs go through QProcess with a time limit; the run with raw bytes goes through GLib
 * and waits without one. Both inherit the environment of the test, so a Sandbox has to be set up
 * before the call.
 */
#include "support/RunZelvorn.h"

#include <QFile>
#include <QProcess>

#include <glib.h>

#include <sys/wait.h>
#include <vector>

QString zelvornExecutable()
{
    return QStringLiteral(ZELVORN_EXECUTABLE);
}

ZelvornRun runZelvorn(const QStringList& arguments, int timeoutMs)
{
    return runZelvornUnder({}, arguments, timeoutMs);
}

ZelvornRun runZelvornUnder(const QStringList& wrapper, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    // An empty wrapper leaves the program itself as the first word, so first() has something to
    // return.
    const QStringList command = wrapper + QStringList{zelvornExecutable()} + arguments;
    process.start(command.first(), command.mid(1));
    ZelvornRun run;
    // This is also false when the command could not be started; status then stays -1, as after a
    // timeout.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ZelvornRun runZelvornWithBytes(const QList<QByteArray>& arguments)
{
    // QProcess writes arguments as UTF-8; GLib passes them on untouched.
    QList<QByteArray> words{QFile::encodeName(zelvornExecutable())};
    words += arguments;
    std::vector<char*> argv;
    // argv points into the byte arrays of words, so words must stay alive and unchanged until the
    // spawn returns.
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint wait = 0;
    ZelvornRun run;
    if (g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &wait, nullptr)) {
        if (WIFEXITED(wait))
            run.status = WEXITSTATUS(wait);
        run.out = QString::fromUtf8(out);
        run.err = QString::fromUtf8(err);
    }
    g_free(out);
    g_free(err);
    return run;
}
