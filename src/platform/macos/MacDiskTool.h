#pragma once

#include "platform/DiskTool.h"

#include <QMutex>

class Platform;

// diskutil through the temporary-file runners, each value one quoted word,
// every volume named by its DeviceIdentifier. The runners' output files are
// fixed names, so runs are taken one at a time and every caller reads its
// own answer.
class MacDiskTool : public DiskTool {
public:
    explicit MacDiskTool(Platform& platform) : platform_(platform) {}

    ResultOf<QVariantMap> listDisks() override;
    QVariantMap diskInfo(const QString& deviceIdentifier) override;
    QVariantMap volumeInfo(const DiskDevice& device) override;
    Result mount(const DiskDevice& device) override;
    Result unmount(const DiskDevice& device) override;
    Result rename(const DiskDevice& device, const QString& newName) override;
    Result eraseVolume(const QString& typeWord, const QString& name, const DiskDevice& device, bool byDevicePath) override;
    Result eraseApfsVolume(const QString& name, const DiskDevice& device) override;
    Result eject(const DiskDevice& device) override;

private:
    using Runner = QString (*)(const QByteArray&, int&);
    // The runner's answer file read as a dictionary, or the failure.
    ResultOf<QVariantMap> run(Runner runner, const QStringList& arguments);

    Platform& platform_;
    QMutex mutex_;
};
