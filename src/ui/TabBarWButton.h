#pragma once

#include "ui/ImageButton.h"

// A plain rounded tab button without images: white, light blue while
// hovered, deeper blue while pressed. It ignores clicks until
// setButtonEnabled(true).
class TabBarWButton : public ImageButton {
    Q_OBJECT
public:
    explicit TabBarWButton(QWidget* parent = nullptr);

    void setTextWithName(const QString& name);
    QColor fillColor() const;

protected:
    QColor captionColorFor(State state) const override;
    void paintEvent(QPaintEvent* event) override;
};
