#pragma once

#include "platform/Bluetooth.h"

// IOBluetooth is out of reach until there is a Mac build: Bluetooth reads as
// unavailable and every request fails without doing anything.
class MacBluetooth : public Bluetooth {
public:
    Status status() override { return Status::Unsupported; }
    int powerState() override { return 0; }
    bool setPowerState(int) override { return false; }
    QList<BluetoothDevice> pairedDevices() override { return {}; }
    std::optional<BluetoothDevice> deviceWithAddressString(const QString&) override { return std::nullopt; }
    int openConnection(const QString&) override { return -1; }
    int closeConnection(const QString&) override { return -1; }
    std::unique_ptr<QObject> watchPower(std::function<void(bool)>) override;
};
