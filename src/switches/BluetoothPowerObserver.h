#pragma once

#include <QObject>

#include <memory>

// Follows the Bluetooth controller's power for as long as it lives, so a
// change made anywhere (the system settings, a shortcut) reaches the panel.
// Create it on the main thread; the signals arrive there.
class BluetoothPowerObserver : public QObject {
    Q_OBJECT
public:
    explicit BluetoothPowerObserver(QObject* parent = nullptr);
    ~BluetoothPowerObserver() override;

    // False when there is no controller to follow.
    bool isWatching() const { return watch_ != nullptr; }

signals:
    void poweredOn();
    void poweredOff();

private:
    std::unique_ptr<QObject> watch_;
};
