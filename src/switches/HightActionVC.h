#pragma once

#include "switches/SwitchGrid.h"

#include <QPointer>

namespace Ui {
class HightActionVC;
}
class BluetoothPowerObserver;

// The main window's "SwitchManager" tool: ten switches, Bluetooth and
// AirPods among them. Every state is probed when the window is built.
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
    QString iconFor(int number, bool on) const override;

private:
    void build();
    void setBlueTooth();

    Ui::HightActionVC* ui_;
    BluetoothPowerObserver* powerObserver_ = nullptr;
};
