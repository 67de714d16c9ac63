#pragma once

#include "platform/Bluetooth.h"

// IOBluetooth is out of reach until there is a Mac build: Bluetooth reads as
// unavailable and every request fails without doing anything.
class MacBluetooth : public Bluetooth {
public:
    Status status() override { return Status::Unsupported; }
    int powerState() override { return 0; }
    Result setPowerState(int) override { return unsupported(); }
    QList<BluetoothDevice> pairedDevices() override { return {}; }
    std::optional<BluetoothDevice> deviceWithAddressString(const QString&) override { return std::nullopt; }
    Result openConnection(const QString&) override { return unsupported(); }
    Result closeConnection(const QString&) override { return unsupported(); }
    std::unique_ptr<QObject> watchPower(std::function<void(bool)>) override;

private:
    static Result unsupported() { return Result::failure(QStringLiteral("Bluetooth is not supported in this build")); }
};
