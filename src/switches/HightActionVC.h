#pragma once

#include "switches/SwitchGrid.h"

#include <QTimer>

namespace Ui {
class HightActionVC;
}
class BluetoothPowerObserver;

// The main window's "SwitchManager" tool: ten switches, Bluetooth and
// AirPods among them.
class HightActionVC : public SwitchGrid {
    Q_OBJECT
public:
    explicit HightActionVC(QWidget* parent = nullptr);
    ~HightActionVC() override;

    void but_9Action();
    void but_10Action();
    // The power notifications.
    void openBluetooth();
    void closeBluetooth();

protected:
    void showProbe(const SwitchInfo& info, const SwitchState& state) override;

private:
    void setBlueTooth();
    void bluetoothSettled();

    Ui::HightActionVC* ui_;
    BluetoothPowerObserver* powerObserver_ = nullptr;
    // A power change that brings no notification (the controller refused
    // without saying so) must not leave the button disabled for good.
    QTimer powerWait_;
};
