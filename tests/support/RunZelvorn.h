#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One run of the zelvorn program in the current (sandbox) environment.
struct ZelvornRun {
    int status = -1; // -1 when it crashed or did not end in time
    QString out;
    QString err;
};

QString zelvornExecutable();
ZelvornRun runZelvorn(const QStringList& arguments, int timeoutMs = 60'000);
// The same, started by another program that then runs it (its command
// line followed by the program and the arguments): `setpriv` and the like.
ZelvornRun runZelvornUnder(const QStringList& wrapper, const QStringList& arguments, int timeoutMs = 60'000);
// The same with arguments as raw bytes, such as names that are not UTF-8.
ZelvornRun runZelvornWithBytes(const QList<QByteArray>& arguments);
