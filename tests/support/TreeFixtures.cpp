/*
 * Builds a folder chain too deep for one path by walking down it one descriptor at a time, and
 * runs shell scripts under unshare so that their mounts stay private. The tree builder throws when
 * it fails; the namespace runner instead hands back a result still at its defaults when unshare is
 * not found or does not finish in time.
 */
#include "support/TreeFixtures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace TreeFixtures {

void makeDeepTree(const QString& parent, const QString& name, int levels, qint64 bottomBytes)
{
    int fd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QByteArray step = QFile::encodeName(name);
    // The first folder takes the given name and the others are d: name a with levels 3 gives
    // a/d/d, and bottom lands in the last.
    for (int level = 0; level < levels && fd >= 0; ++level) {
        ::mkdirat(fd, step.constData(), 0755);
        // A folder that could not be made fails to open here, which ends the loop.
        const int next = ::openat(fd, step.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        step = "d";
    }
    if (fd < 0)
        throw std::runtime_error("cannot build the deep tree");
    const int file = ::openat(fd, "bottom", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string bytes(size_t(bottomBytes), 'x');
    const bool written = file >= 0 && ::write(file, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    if (file >= 0)
        ::close(file);
    ::close(fd);
    if (!written)
        throw std::runtime_error("cannot write the bottom of the deep tree");
}

NamespaceRun inMountNamespace(const QString& script, const QStringList& arguments)
{
    NamespaceRun run;
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        return run;
    QProcess process;
    // unshare complains on stderr, and the check below searches one merged output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The last sh fills $0, so the arguments start at $1.
    process.start(unshare, QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                                       QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh")}
                               + arguments);
    if (!process.waitForFinished(120'000))
        return run;
    run.output = process.readAll();
    run.exitCode = process.exitCode();
    // unshare says so when the kernel or a sandbox refuses namespaces.
    run.ran = !run.output.contains("unshare failed") && !run.output.contains("unshare:");
    return run;
}

} // namespace TreeFixtures
