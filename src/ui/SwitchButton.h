#pragma once

#include "platform/Bundle.h"

#include <QAbstractButton>

// A switch's button: its image (on or off) is the state the panel shows;
// a disabled one is drawn faded and takes no clicks.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);

    void setImageName(const QString& name);
    QString imageName() const { return image_.name(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BundleImage image_;
};
