#pragma once

#include "platform/SystemInfo.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace Ui {
class AboutThisMacViewController;
}

// "关于本机": the system's name and version, the model, processor, memory
// and serial number. The machine is read (and the diagnostic report
// written) on a worker; the labels fill in when it is done.
class AboutThisMacViewController : public QWidget {
    Q_OBJECT
public:
    explicit AboutThisMacViewController(QWidget* parent = nullptr);
    ~AboutThisMacViewController() override;

    void setSuperDelegate(QDialog* window) { superDelegate_ = window; }
    void closeWindow();
    void loadMacInfo();
    // Fills the labels from what was read.
    void showFacts(const MachineFacts& facts);

signals:
    // The labels show this machine.
    void loaded();

private:
    Ui::AboutThisMacViewController* ui_;
    QPointer<QDialog> superDelegate_;
};
