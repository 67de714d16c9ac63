#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Command-line arguments are bytes, and a file name need not be UTF-8.
// They are read as UTF-8 with every byte that is not part of valid UTF-8
// kept as a lone surrogate U+DC80..U+DCFF, which writing turns back into
// that byte: a name comes through a QString whatever its bytes.
namespace Cli {

QString decodeArgument(const QByteArray& bytes);
QByteArray encodeArgument(const QString& text);
// main's argument vector, each decoded.
QStringList decodeArguments(int argc, char** argv);
// A path argument as the file system's bytes, made absolute against the
// current folder and cleaned; empty for an empty argument.
QByteArray pathArgument(const QString& argument);

} // namespace Cli
