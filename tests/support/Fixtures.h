#pragma once

#include <QByteArray>
#include <QString>

// Files kept in tests/fixtures/, named relative to that folder.
QString fixturePath(const QString& relative);
// The file's bytes; a missing fixture fails the test that asked for it.
QByteArray readFixture(const QString& relative);
