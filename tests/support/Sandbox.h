#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private home for one test: HOME, the XDG folders and TMPDIR point into a
// temporary folder, stand-in tools can be put first on PATH (bare names) or
// under ZELVORN_TOOL_ROOT (absolute paths), and the platform profile is
// rebuilt from that environment. Everything is restored on destruction.
class Sandbox {
public:
    explicit Sandbox(const QString& profile = QStringLiteral("linux"));
    ~Sandbox();

    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    QString root() const { return dir_.path(); }
    QString path(const QString& relative) const;
    QString configDir() const { return path(QStringLiteral("config")); }
    QString runtimeDir() const { return path(QStringLiteral("runtime")); }

    void setEnv(const char* name, const QString& value);
    void unsetEnv(const char* name);
    // Switches the platform profile ("linux" or "macos").
    void useProfile(const QString& profile);

    // Installs stand-ins that record their calls and answer from fixtures.
    void useStandins(const QStringList& tools);
    void answer(const QString& tool, const QStringList& arguments, const QByteArray& output, int exitCode = 0,
                const QByteArray& errorOutput = {});
    void answerAnything(const QString& tool, const QByteArray& output, int exitCode = 0, const QByteArray& errorOutput = {});
    // Recorded calls, each as the tool name followed by its arguments.
    QList<QStringList> calls() const;
    QList<QStringList> callsOf(const QString& tool) const;
    void clearCalls();

    // Writes a file (creating folders) and returns its absolute path.
    QString writeFile(const QString& relative, const QByteArray& contents);

private:
    void writeAnswer(const QString& base, const QByteArray& output, int exitCode, const QByteArray& errorOutput);

    QTemporaryDir dir_;
    QHash<QByteArray, QByteArray> saved_;
    QList<QByteArray> unset_;
};
