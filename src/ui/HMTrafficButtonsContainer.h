#pragma once

#include "platform/Bundle.h"

#include <QAbstractButton>

// A title-bar traffic light ("close", "minimize" or "zoom"). It follows
// whether any window is main (active or inactive image) and whether the
// pointer is over the title strip (hover image with its glyph), so all three
// show their glyphs together.
class HMTrafficButtonsContainer : public QAbstractButton {
    Q_OBJECT
public:
    explicit HMTrafficButtonsContainer(const QString& idStr, QWidget* parent = nullptr);

    // Loads the images, enters the active state and starts following the
    // main window; the strip that holds the light tells it of hovering.
    void setup();

    void setActiveState();
    void setInactiveState();
    void hoverIn();
    void hoverOut();

    QString idStr() const { return idStr_; }
    bool activeState() const { return activeState_; }
    bool hoverState() const { return hoverState_; }
    bool pressedState() const { return pressedState_; }
    // What is drawn: grey while disabled, the pressed look while held.
    const BundleImage& drawnImage() const;
    QString currentImageName() const { return drawnImage().name(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(const BundleImage& image);

    QString idStr_;
    BundleImage activeImage_;
    BundleImage hoverImage_;
    BundleImage pressImage_;
    BundleImage inactiveImage_;
    BundleImage shown_;
    bool activeState_ = false;
    bool hoverState_ = false;
    bool pressedState_ = false;
};
