#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

// How programs are started and how their output comes back.
//
// Temporary-file runners hand a shell line to /bin/sh with its standard
// output redirected into a fixed file of the per-user temporary folder and
// return that file's path (null when the line is null, too long, holds a NUL
// byte, or no safe folder exists). Task runners start a program with an
// argument vector; one whose program or arguments hold a NUL is not started.
// The script runners sit with the platform's script host (platform/ScriptHost.h).

struct RunOptions {
    bool joinStandardError = false;
    int timeoutMs = 60'000;
    // Extra "NAME=value" entries on top of the inherited environment.
    QStringList environment;
    // Written to the program's standard input, which is then closed; with
    // none it reads the null device.
    QByteArray input;
};

struct CommandResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;

    bool succeeded() const { return started && !timedOut && exitCode == 0; }
    // Success, or what went wrong with the program called `what`: its error
    // output (or a sentence when it had none) and its exit status.
    Result outcome(const QString& what) const;
};

// Runs a program to completion (killed after the timeout) and captures its
// output. Every external command of the program goes through here.
CommandResult RunCommand(const QString& program, const QStringList& arguments, const RunOptions& options = {});

// The composed line "<command> > <file>" may hold at most this many bytes; a
// longer one is refused, never cut short.
inline constexpr int kMaxCommandLineBytes = 2047;

QString ExecCommand(const QByteArray& commandLine);        // "VKRTray.plist"
QString QBExecCommand(const QByteArray& commandLine);      // "kelmora.plist"
QString CleanExecCommand(const QByteArray& commandLine);   // "kelmora.plist"
QString aepairExecCommand(const QByteArray& commandLine);  // "DMStartMenuRepairTemp.plist"
QString eraserExecCommand(const QByteArray& commandLine);  // "eraserVolumeTemp.plist"
QString renameExecCommand(const QByteArray& commandLine);  // "NTFSRepairTemp.plist"
// The same runners, also handing back the line's exit status (-1 when it did
// not run to its end), for callers that must tell a refusal from a success.
QString ExecCommand(const QByteArray& commandLine, int& exitStatus);
QString QBExecCommand(const QByteArray& commandLine, int& exitStatus);
QString aepairExecCommand(const QByteArray& commandLine, int& exitStatus);
QString eraserExecCommand(const QByteArray& commandLine, int& exitStatus);
QString renameExecCommand(const QByteArray& commandLine, int& exitStatus);

// Output decoded as UTF-8; null when the bytes are not valid UTF-8, empty when
// the program could not be started.
QString PipeCommand(const QString& launchPath, const QStringList& arguments, bool joinStandardError, bool waitForExit);

// Starts the program detached (no zombie is left) and returns at once; its
// output goes where the program's own goes. False when it was not started.
bool LaunchCommand(const QString& launchPath, const QStringList& arguments);

// A child that runs beside the program (a watcher) ends with it, however
// the program ends: the kernel sends it SIGTERM when the thread that
// started it goes, so start it from the main thread. Call before start().
void endWithStarter(QProcess& process);

// Quotes a value for a shell line so that it stays one word whatever it holds:
// single quotes, an embedded quote written as '\''.
QString shellQuote(const QString& value);
// A shell line of a program and its arguments, each quoted.
QByteArray shellLine(const QString& program, const QStringList& arguments);

// UTF-8 text, null when the bytes are not valid UTF-8.
QString decodeUtf8(const QByteArray& bytes);
