#pragma once

#include "platform/SmcTransport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

class Platform;

// An emulated system management controller over /sys/class/hwmon, so that
// the SMC client runs unchanged: the hwmon temperatures become keys of type
// "sp78" (coretemp "Package id 0" and k10temp "Tctl" → TC0P, k10temp "Tdie" →
// TC0D, and TC0P too where both exist, coretemp "Core N" → TCnC, acpitz → TAnP, nvme and drivetemp → THnP,
// GPUs → TGnP/TGnD, pch → TPCD, iwlwifi → TW0P, batteries → TBnT), "#KEY"
// (type "ui32") counts them, and the requests 5, 8 and 9 are answered with the
// same 80-byte records the real controller uses. A reading that sp78 cannot
// hold (below -128 or from 128 °C up) is answered as "flt" instead; one
// outside what hwmon can mean is no value.
// The service "AppleSMC" exists when the hwmon class folder does.
class LinuxSmcTransport : public SmcTransport {
public:
    explicit LinuxSmcTransport(Platform& platform);

    qint32 firstMatchingService(const char* serviceClass, quint32& service) override;
    qint32 serviceOpen(quint32 service, quint32 type, quint32& connection) override;
    void objectRelease(quint32 object) override;
    void serviceClose(quint32 connection) override;
    qint32 callStructMethod(quint32 connection, quint32 selector, const void* input, std::size_t inputSize, void* output,
                            std::size_t* outputSize) override;

    struct Key {
        quint32 key = 0;
        // The tempN_input file; empty for "#KEY".
        QString inputPath;
    };
    // The controller's keys in key order, as a scan of the hwmon folder finds them.
    static QList<Key> scanKeys(const QString& hwmonRoot);

    // A key's value as the controller answers it, its bytes big-endian.
    struct Value {
        quint32 type = 0;
        quint32 size = 0;
        quint8 bytes[32] = {};
    };
    // What a tempN_input file holds (trimmed), as a value; none for what hwmon cannot mean.
    static std::optional<Value> temperatureValue(const QByteArray& input);

private:
    QList<Key> keysForOpen();

    QString hwmonRoot_;
    std::mutex mutex_;
    quint32 nextConnection_ = 1;
    QHash<quint32, QList<Key>> connections_;
    // The last scan, reused while the hwmon entries stay the same.
    QStringList scannedEntries_;
    QList<Key> scannedKeys_;
};
