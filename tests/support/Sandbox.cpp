#include "support/Sandbox.h"

#include "fs/TreeRemoval.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Undoes the escaping of one log field: backslash t gives a tab, backslash n a newline, and a
// backslash before another character gives that character, so a doubled one gives a single one. A
// lone backslash at the end is kept.
QString unescape(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar next = field[++i];
            out += next == QLatin1Char('t') ? QLatin1Char('\t') : next == QLatin1Char('n') ? QLatin1Char('\n') : next;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The separator after each argument keeps the borders in the hash: "ab", "c" and "a", "bc" give
// different keys. An empty list hashes one separator, the same as a single empty argument.
QByteArray fixtureKey(const QStringList& arguments)
{
    QByteArray joined;
    for (const QString& argument : arguments)
        joined += argument.toUtf8() + '\x1f';
    if (arguments.isEmpty())
        joined = "\x1f";
    return QCryptographicHash::hash(joined, QCryptographicHash::Md5).toHex();
}

} // namespace

Sandbox::Sandbox(const QString& profile)
{
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "tmp", "bin", "toolroot", "fixtures"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    // The XDG rules ask for a runtime folder that only its owner can enter, whatever the umask
    // made of it.
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // TMPDIR is the macOS profile's private folder: it must pass the same check.
    QFile::setPermissions(path(QStringLiteral("tmp")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("HOME", path(QStringLiteral("home")));
    setEnv("XDG_CONFIG_HOME", configDir());
    setEnv("XDG_DATA_HOME", path(QStringLiteral("data")));
    setEnv("XDG_CACHE_HOME", path(QStringLiteral("cache")));
    setEnv("XDG_RUNTIME_DIR", runtimeDir());
    setEnv("TMPDIR", path(QStringLiteral("tmp")));
    setEnv("STANDIN_LOG", path(QStringLiteral("standin.log")));
    setEnv("STANDIN_FIXTURES", path(QStringLiteral("fixtures")));
    setEnv("PATH", path(QStringLiteral("bin")) + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    setEnv("ZELVORN_TOOL_ROOT", path(QStringLiteral("toolroot")));
    useProfile(profile);
}

Sandbox::~Sandbox()
{
    for (auto it = saved_.constBegin(); it != saved_.constEnd(); ++it)
        qputenv(it.key().constData(), it.value());
    for (const QByteArray& name : unset_)
        qunsetenv(name.constData());
    // Reloading has to wait until the variables are back, or the platform would keep the sandbox's
    // values.
    Platform::reload();
    // Trees deeper than a path can name are more than QTemporaryDir can remove.
    const QByteArray root = QFile::encodeName(dir_.path());
    // The removal works from an open descriptor of the parent folder and the last part of the
    // path, so "/tmp/abc" is removed as "abc" within "/tmp".
    const int parent = ::open(QFile::encodeName(QFileInfo(dir_.path()).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0) {
        TreeRemoval::removeEntry(parent, root.mid(root.lastIndexOf('/') + 1).constData());
        ::close(parent);
    }
}

QString Sandbox::path(const QString& relative) const
{
    return dir_.filePath(relative);
}

// Only the first change of a variable records its former state, in saved_ with its value or in
// unset_ when it had none. Later changes skip this, since by then the value is the sandbox's own
// and must not be restored.
void Sandbox::setEnv(const char* name, const QString& value)
{
    const QByteArray key(name);
    if (!saved_.contains(key) && !unset_.contains(key)) {
        if (qEnvironmentVariableIsSet(name))
            saved_.insert(key, qgetenv(name));
        else
            unset_.append(key);
    }
    qputenv(name, value.toUtf8());
    Platform::reload();
}

void Sandbox::unsetEnv(const char* name)
{
    const QByteArray key(name);
    // A variable that is not set needs no record here; if setEnv gives it a value later, it is
    // noted as unset then.
    if (!saved_.contains(key) && !unset_.contains(key) && qEnvironmentVariableIsSet(name))
        saved_.insert(key, qgetenv(name));
    qunsetenv(name);
    Platform::reload();
}

void Sandbox::useProfile(const QString& profile)
{
    setEnv("ZELVORN_PLATFORM", profile);
}

// A tool named by absolute path is linked below toolroot, so "/usr/bin/foo" becomes
// toolroot/usr/bin/foo; a bare name goes into bin, where PATH finds it. An existing link is
// removed first because QFile::link does not overwrite, which lets a test name the same tool
// twice.
void Sandbox::useStandins(const QStringList& tools)
{
    const QString standin = QStringLiteral(ZELVORN_STANDIN_SCRIPT);
    for (const QString& tool : tools) {
        const QString link = tool.startsWith(QLatin1Char('/')) ? path(QStringLiteral("toolroot")) + tool
                                                               : path(QStringLiteral("bin/")) + tool;
        QDir().mkpath(QFileInfo(link).path());
        QFile::remove(link);
        QFile::link(standin, link);
    }
}

void Sandbox::answer(const QString& tool, const QStringList& arguments, const QByteArray& output, int exitCode,
                     const QByteArray& errorOutput)
{
    // Passing both values to one arg call fills them in a single pass, so a percent sign in the
    // tool's name is not taken for a placeholder.
    writeAnswer(QStringLiteral("fixtures/%1/%2").arg(tool, QString::fromLatin1(fixtureKey(arguments))), output, exitCode, errorOutput);
}

void Sandbox::answerAnything(const QString& tool, const QByteArray& output, int exitCode, const QByteArray& errorOutput)
{
    // The other answers are named by 32 hex digits, so "default" cannot clash with one of them.
    writeAnswer(QStringLiteral("fixtures/%1/default").arg(tool), output, exitCode, errorOutput);
}

// All three files are written even when empty, so a new answer fully replaces an earlier one.
void Sandbox::writeAnswer(const QString& base, const QByteArray& output, int exitCode, const QByteArray& errorOutput)
{
    writeFile(base + QStringLiteral(".out"), output);
    writeFile(base + QStringLiteral(".err"), errorOutput);
    writeFile(base + QStringLiteral(".rc"), QByteArray::number(exitCode));
}

// Each line is one call, with tabs between its fields. Splitting comes before unescaping, so a tab
// or newline inside an argument does not break a field or a line apart. Without a log there were
// no calls, and the list is empty.
QList<QStringList> Sandbox::calls() const
{
    QList<QStringList> result;
    QFile log(path(QStringLiteral("standin.log")));
    if (!log.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList fields;
        for (const QByteArray& field : line.split('\t'))
            fields << unescape(QString::fromUtf8(field));
        result << fields;
    }
    return result;
}

QList<QStringList> Sandbox::callsOf(const QString& tool) const
{
    QList<QStringList> result;
    for (const QStringList& call : calls()) {
        // The first field is the tool's name; it is dropped, so each result holds the arguments
        // alone.
        if (call.value(0) == tool)
            result << call.mid(1);
    }
    return result;
}

void Sandbox::clearCalls()
{
    QFile::remove(path(QStringLiteral("standin.log")));
}

// A path that starts with a slash is taken as it stands, which lets callers pass folders they got
// from path. Missing folders are created and old contents replaced.
QString Sandbox::writeFile(const QString& relative, const QByteArray& contents)
{
    const QString target = relative.startsWith(QLatin1Char('/')) ? relative : path(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    return QFileInfo(target).absoluteFilePath();
}
