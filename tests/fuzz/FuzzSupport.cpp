#include "FuzzSupport.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // A warning per input would be most of the run; a fatal one still ends it.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    // The disk translation looks up mount points in the proc root's mount
    // table; a root that does not exist keeps runs the same on every machine.
    qputenv("ZELVORN_PROC_ROOT", "/nonexistent/zelvorn-fuzz/proc");
    qputenv("ZELVORN_SYS_ROOT", "/nonexistent/zelvorn-fuzz/sys");
    return 0;
}

namespace Fuzz {

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "Property broken: %s\n", what);
    std::abort();
}

} // namespace Fuzz
