#pragma once

#include <QByteArray>
#include <QString>

// Files kept in tests/fixtures/, named relative to that folder.
QString fixturePath(const QString& relative);
// The file's bytes; a missing fixture fails the test that asked for it.
QByteArray readFixture(const QString& relative);
// Writes an executable script at path (creating folders); returns path.
QString writeProgram(const QString& path, const QByteArray& script = "#!/bin/sh\nexit 0\n");
