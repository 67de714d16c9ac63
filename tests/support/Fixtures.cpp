#include "support/Fixtures.h"

#include <QFile>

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
        return {};
    }
    return file.readAll();
}
