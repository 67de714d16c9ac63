/*
 * Lends a caller's view a translucent pop-up window and gives it back, hidden and without a
 * parent, when that window hides.
 */
#include "statuspanel/PopUpHost.h"

#include "statuspanel/StatusPopBgView.h"

PopUpHost::PopUpHost(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    background_ = new StatusPopBgView(this);
    QPalette palette = background_->palette();
    // Child widgets inherit this colour, which is how a view placed here gets light text.
    palette.setColor(QPalette::WindowText, QColor(0xF2, 0xF3, 0xF5));
    background_->setPalette(palette);
}

PopUpHost::~PopUpHost()
{
    // The view belongs to the caller; keep it out of our destruction.
    if (view_)
        view_->setParent(nullptr);
}

void PopUpHost::popUp(QWidget* view, const QPoint& topLeft)
{
    view_ = view;
    view->setParent(background_);
    view->move(0, 0);
    // Changing the parent hides a widget, so it must be shown again.
    view->show();
    background_->resize(view->size());
    resize(view->size());
    move(topLeft);
    show();
    raise();
}

void PopUpHost::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (view_) {
        view_->hide();
        view_->setParent(nullptr);
        // Cleared so that the destructor does not touch a view already handed back.
        view_ = nullptr;
    }
}
