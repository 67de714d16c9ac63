/*
 * Draws and runs one launcher row as a hand-painted widget. Enter, leave and enabled changes ask
 * for a repaint, paintEvent() picks the colours from that state, and a left press goes to
 * openButtonAction().
 */
#include "launchers/CustemButtonView.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/format/Format.h"
#include "base/settings/Typefaces.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CustemButtonView::CustemButtonView(const QString& iconImage, const QString& name, std::function<void()> backAction, QWidget* parent)
    : QWidget(parent), iconImage_(iconImage), name_(name), backAction_(std::move(backAction))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(name);
}

void CustemButtonView::openButtonAction()
{
    // Calling an empty std::function would throw. The enabled check matters for direct callers,
    // since Qt sends no mouse presses to a disabled widget.
    if (backAction_ && isEnabled())
        backAction_();
}

void CustemButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(band, isMouseEnter_ && isEnabled() ? getColor(0, 0, 0, 0.1f) : getColor(245, 246, 250, 1));
    // Set after the band is filled, so the icon and name fade while the band keeps its full
    // colour.
    if (!isEnabled())
        painter.setOpacity(0.45);
    // Centres the 16-pixel icon: a row 40 high puts it at 12, ending at 28.
    const qreal top = (height() - 16) / 2.0;
    Platform::current().bundle().imageNamed(iconImage_).paint(painter, QRectF(16, top, 16, 16));
    painter.setFont(Typefaces::regular(13));
    painter.setPen(getColor(51, 57, 81, 1));
    painter.drawText(QRectF(44, 0, 250, height()), Qt::AlignLeft | Qt::AlignVCenter, name_);
}

void CustemButtonView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        openButtonAction();
}

void CustemButtonView::enterEvent(QEnterEvent*)
{
    isMouseEnter_ = true;
    update();
}

void CustemButtonView::leaveEvent(QEvent*)
{
    isMouseEnter_ = false;
    update();
}

void CustemButtonView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
