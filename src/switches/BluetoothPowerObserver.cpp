/*
 * Turns the platform's Bluetooth power callback into two signals, keeping the watch object for as
 * long as the observer lives.
 */
#include "switches/BluetoothPowerObserver.h"

#include "platform/Bluetooth.h"
#include "platform/Platform.h"

BluetoothPowerObserver::BluetoothPowerObserver(QObject* parent) : QObject(parent)
{
    watch_ = Platform::current().bluetooth().watchPower([this](bool powered) {
        if (powered)
            emit poweredOn();
        else
            emit poweredOff();
    });
}

BluetoothPowerObserver::~BluetoothPowerObserver() = default;
