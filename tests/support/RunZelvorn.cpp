#include "support/RunZelvorn.h"

#include <QProcess>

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
    const QStringList command = wrapper + QStringList{zelvornExecutable()} + arguments;
    process.start(command.first(), command.mid(1));
    ZelvornRun run;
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
