/*
 * Prints diagnostic text and flushes it at once; one atomic flag, shared by all threads, sends
 * printOut to standard error while it is set.
 */
#include "base/Diagnostics.h"

#include <atomic>
#include <cstdio>

namespace Diagnostics {
namespace {

std::atomic<bool> outputReserved{false};

void print(FILE* stream, const QByteArray& text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
}

} // namespace

void printOut(const QByteArray& text)
{
    print(outputReserved ? stderr : stdout, text);
}

void printErr(const QByteArray& text)
{
    print(stderr, text);
}

void setStandardOutputReserved(bool reserved)
{
    outputReserved = reserved;
}

} // namespace Diagnostics
