#pragma once

#include <QWidget>

class StatusPopBgView;

// A slider pop-up shown outside the status panel: the view on the dark
// pop-up background in a window that closes at the first click elsewhere,
// like a menu. The view stays the caller's.
class PopUpHost : public QWidget {
    Q_OBJECT
public:
    explicit PopUpHost(QWidget* parent = nullptr);
    ~PopUpHost() override;

    // Shows the view with the pop-up's top-left at a screen point.
    void popUp(QWidget* view, const QPoint& topLeft);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    StatusPopBgView* background_;
    QWidget* view_ = nullptr;
};
