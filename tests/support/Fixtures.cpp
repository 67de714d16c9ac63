/*
 * Locates and reads test data in a folder fixed at build time, and writes small scripts that tests
 * can run.
 */
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

QString fixturePath(const QString& relative)
{
    return QStringLiteral(ZELVORN_FIXTURES_DIR "/") + relative;
}

QByteArray readFixture(const QString& relative)
{
    QFile file(fixturePath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << qPrintable(relative);
        // The failure is not fatal, so the calling test carries on with empty bytes.
        return {};
    }
    return file.readAll();
}

QString writeProgram(const QString& path, const QByteArray& script)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(script);
    // Closing flushes the script before it can be run.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
