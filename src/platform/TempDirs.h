#pragma once

#include <QString>
#include <QStringList>

// The per-user private temporary folder that holds the command runners'
// fixed output files. Fixed names in a shared folder would let another user
// plant a link there, so a candidate is used only when it is a real folder
// owned by us with mode 0700 (created so when missing).
class TempDirs {
public:
    // Candidates in order of preference; the first usable one wins.
    explicit TempDirs(QStringList candidates);

    // Null when no candidate is safe.
    QString userTempDir() const;

    static bool ensurePrivateDir(const QString& path);

private:
    QStringList candidates_;
};
