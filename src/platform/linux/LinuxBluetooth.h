#pragma once

#include "platform/Bluetooth.h"

#include <QVariantMap>

// BlueZ on the system bus: the first adapter's Powered, its paired devices,
// Connect/Disconnect, and PropertiesChanged for power changes.
class LinuxBluetooth : public Bluetooth {
public:
    Status status() override;
    int powerState() override;
    Result setPowerState(int state) override;
    QList<BluetoothDevice> pairedDevices() override;
    std::optional<BluetoothDevice> deviceWithAddressString(const QString& address) override;
    Result openConnection(const QString& address) override;
    Result closeConnection(const QString& address) override;
    std::unique_ptr<QObject> watchPower(std::function<void(bool powered)> changed) override;

    // One object of BlueZ's tree: its path and, per interface, its properties.
    struct ManagedObject {
        QString path;
        QMap<QString, QVariantMap> interfaces;
    };

private:
    struct Tree {
        bool reached = false;
        QList<ManagedObject> objects;
        // Empty when there is no adapter.
        QString adapter;
        QVariantMap adapterProperties;
    };
    static Tree tree();
    static QList<std::pair<QString, BluetoothDevice>> devices(const Tree& tree);
    Result callDevice(const QString& address, const char* method);
};
