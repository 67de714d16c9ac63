/*
 * Reads and changes Bluetooth power through the platform's Bluetooth object. Opening, closing and
 * toggling all end in BTSetPowerState(), which does nothing when the controller already reports
 * the wanted state and otherwise waits after a successful change.
 */
#include "switches/MTBluetooth.h"

#include "platform/Bluetooth.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QThread>

namespace {

Bluetooth& bluetooth()
{
    return Platform::current().bluetooth();
}

} // namespace

bool MTBluetooth::isAvaliable()
{
    return bluetooth().status() == Bluetooth::Status::Available;
}

bool MTBluetooth::isPower()
{
    // A reading of exactly 1 counts as on; any other value, or an unavailable status, reads as
    // off.
    return isAvaliable() && bluetooth().powerState() == 1;
}

Result MTBluetooth::openBluetooth()
{
    return BTSetPowerState(1);
}

Result MTBluetooth::togglePower()
{
    return isPower() ? closeBluetooth() : openBluetooth();
}

Result MTBluetooth::closeBluetooth()
{
    return BTSetPowerState(0);
}

QString MTBluetooth::unavailableReason()
{
    switch (bluetooth().status()) {
    case Bluetooth::Status::Available:
        return {};
    case Bluetooth::Status::NoService:
        return QCoreApplication::translate("MTBluetooth", "蓝牙服务没有运行，暂时无法使用蓝牙和 AirPods");
    case Bluetooth::Status::NoAdapter:
        return QCoreApplication::translate("MTBluetooth", "没有找到蓝牙适配器，无法使用蓝牙和 AirPods");
    case Bluetooth::Status::Unsupported:
        return QCoreApplication::translate("MTBluetooth", "此版本暂不支持在本系统上控制蓝牙");
    }
    return {};
}

Result MTBluetooth::BTSetPowerState(int state)
{
    if (bluetooth().powerState() == state)
        return {};
    const Result result = bluetooth().setPowerState(state);
    // A refused change leaves nothing to settle, so its failure returns at once.
    if (result)
        QThread::usleep(1'000'000);
    return result;
}
