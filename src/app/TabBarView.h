#pragma once

#include <QWidget>

class HMTrafficButtonsContainer;

// Requests of the title strip; both optional.
class TabBarViewDelegate {
public:
    virtual ~TabBarViewDelegate() = default;
    virtual void closeWindowAction() {}
    virtual void miniWindowAction() {}
};

// The title strip with the close, minimize and zoom lights. While the
// pointer is over it, it posts the hover notifications so all three lights
// show their glyphs together.
class TabBarView : public QWidget {
    Q_OBJECT
public:
    explicit TabBarView(QWidget* parent = nullptr);

    void setDelegate(TabBarViewDelegate* delegate) { delegate_ = delegate; }
    // Enables or disables the minimize light and puts it in its active state.
    void setMiniButAction(bool enabled);

    void clickCloseButton();
    void clickMinimizeButton();
    void clickZoomButton();

    HMTrafficButtonsContainer* closeButton() const { return closeButton_; }
    HMTrafficButtonsContainer* minButton() const { return minButton_; }
    HMTrafficButtonsContainer* zoomButton() const { return zoomButton_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    HMTrafficButtonsContainer* closeButton_;
    HMTrafficButtonsContainer* minButton_;
    HMTrafficButtonsContainer* zoomButton_;
    TabBarViewDelegate* delegate_ = nullptr;
};
