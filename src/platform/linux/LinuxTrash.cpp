#include "platform/linux/LinuxTrash.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "shell/runner/Runner.h"

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

Result LinuxTrash::moveToTrash(int folderFd, const QByteArray& name, const QByteArray& path)
{
    Q_UNUSED(folderFd);
    Q_UNUSED(name);
    GFile* file = g_file_new_for_path(path.constData());
    GError* error = nullptr;
    const bool moved = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (moved)
        return {};
    const QString message = QString::fromUtf8(error->message);
    g_error_free(error);
    return Result::failure(message);
}

Result LinuxTrash::emptyTrash(qint32)
{
    const QString script = platform_.bundle().pathForResource(QStringLiteral("RTrash"), QString());
    if (script.isNull())
        return Result::failure(QStringLiteral("the RTrash script is missing"));
    RunOptions options;
    options.timeoutMs = 10 * 60'000;
    // The script reads the mount table where the platform reads /proc.
    options.environment << QStringLiteral("ZELVORN_PROC_ROOT=") + platform_.procRoot();
    const CommandResult result = RunCommand(script, {}, options);
    if (result.succeeded())
        return {};
    return Result::failure(QStringLiteral("RTrash: ") + QString::fromUtf8(result.errorOutput).trimmed(),
                           result.started ? std::optional<int>(result.exitCode) : std::nullopt);
}
