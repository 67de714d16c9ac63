#pragma once

#include "platform/DiskTool.h"

#include <QMutex>

class Platform;

// diskutil through the temporary-file runners, each value one quoted word.
// The runners' output files are fixed names, so runs are taken one at a time
// and every caller reads its own answer.
class MacDiskTool : public DiskTool {
public:
    explicit MacDiskTool(Platform& platform) : platform_(platform) {}

    ResultOf<QVariantMap> listDisks() override;
    QVariantMap diskInfo(const QString& deviceIdentifier) override;
    QVariantMap volumeInfoByName(const QString& volumeName) override;
    Result mount(const QString& deviceIdentifier) override;
    Result unmount(const QString& deviceIdentifier) override;
    Result rename(const QString& identifier, const QString& newName) override;
    Result eraseVolume(const QString& typeWord, const QString& name, const QString& target) override;
    Result eraseApfsVolume(const QString& name, const QString& deviceIdentifier) override;
    Result eject(const QString& identifier) override;

private:
    using Runner = QString (*)(const QByteArray&, int&);
    // The runner's answer file read as a dictionary, or the failure.
    ResultOf<QVariantMap> run(Runner runner, const QStringList& arguments);

    Platform& platform_;
    QMutex mutex_;
};
