/*
 * Turns on hover and mouse tracking, and turns the widget's leave event into pointerLeftView.
 */
#include "statuspanel/PopBaseView.h"

PopBaseView::PopBaseView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

void PopBaseView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit pointerLeftView();
}
