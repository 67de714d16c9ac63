#pragma once

#include <QWidget>

class HMTrafficButtonsContainer;

// The title strip with the close, minimize and zoom lights. While the
// pointer is over it, all three lights show their glyphs together.
class TabBarView : public QWidget {
    Q_OBJECT
public:
    explicit TabBarView(QWidget* parent = nullptr);

    // Enables or disables the minimize light and puts it in its active state.
    void setMiniButAction(bool enabled);

    void clickCloseButton();
    void clickMinimizeButton();
    void clickZoomButton();

    HMTrafficButtonsContainer* closeButton() const { return closeButton_; }
    HMTrafficButtonsContainer* minButton() const { return minButton_; }
    HMTrafficButtonsContainer* zoomButton() const { return zoomButton_; }

signals:
    // Before the strip minimizes its window.
    void miniWindowAsked();
    // The pointer came onto or left the strip.
    void pointerEntered();
    void pointerLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    HMTrafficButtonsContainer* closeButton_;
    HMTrafficButtonsContainer* minButton_;
    HMTrafficButtonsContainer* zoomButton_;
};
