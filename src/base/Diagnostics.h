#pragma once

#include <QByteArray>

// Diagnostic lines that the program prints on standard output or standard
// error rather than logging (the SMC and display messages). While the
// command line owns standard output, the standard-output ones go to standard
// error so that they never mix with a command's answer.
namespace Diagnostics {

void printOut(const QByteArray& text);
void printErr(const QByteArray& text);
void setStandardOutputReserved(bool reserved);

} // namespace Diagnostics
