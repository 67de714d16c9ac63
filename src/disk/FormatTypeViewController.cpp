/*
 * Draws a three-row menu and reports the row picked. A left press travels from the row's
 * selectSortType signal to the menu, which sends on the row's identifier as typeChosen. That
 * identifier is the index given to DiskRules::typeWordForRow, so both must keep the same order.
 * The menu does not close itself; it only reports the pointer entering and leaving.
 */
#include "disk/FormatTypeViewController.h"

#include "disk/DiskRules.h"
#include "base/settings/Typefaces.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kRowHeight = 28;
constexpr int kWidth = 180;

} // namespace

SortSelectBgView::SortSelectBgView(int identifier, const QString& title, QWidget* parent)
    : QWidget(parent), identifier_(identifier), title_(title)
{
    setCursor(Qt::PointingHandCursor);
}

void SortSelectBgView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isMouseIn) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(10, 132, 255));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 4, 4);
    }
    painter.setPen(isMouseIn ? QColor(Qt::white) : QColor(51, 57, 81));
    painter.setFont(Typefaces::regular(12));
    painter.drawText(rect().adjusted(12, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, title_);
}

void SortSelectBgView::enterEvent(QEnterEvent*)
{
    isMouseIn = true;
    update();
}

void SortSelectBgView::leaveEvent(QEvent*)
{
    isMouseIn = false;
    update();
}

void SortSelectBgView::mousePressEvent(QMouseEvent* event)
{
    // Picks on press, not on release. The signal is the last step because its receiver may close
    // the menu.
    if (event->button() == Qt::LeftButton)
        emit selectSortType(this);
}

FormatTypeViewController::FormatTypeViewController(QWidget* parent) : QWidget(parent)
{
    // 3 * 28 + 8 = 92 high: the rows start at 4, 32 and 60, and the last ends at 88, leaving 4
    // free above and below.
    setFixedSize(kWidth, 3 * kRowHeight + 8);
    // Addresses of the members, so that the loop can fill them by index.
    SortSelectBgView** rows[] = {&view_1, &view_2, &view_4};
    for (int identifier = 0; identifier < 3; ++identifier) {
        auto* row = new SortSelectBgView(identifier, DiskRules::typeWordForRow(identifier), this);
        row->setGeometry(0, 4 + identifier * kRowHeight, kWidth, kRowHeight);
        connect(row, &SortSelectBgView::selectSortType, this, &FormatTypeViewController::selectSortType);
        *rows[identifier] = row;
    }
}

SortSelectBgView* FormatTypeViewController::row(int index) const
{
    const SortSelectBgView* const rows[] = {view_1, view_2, view_4};
    // The cast removes only the const added by the array above; the rows were created non-const.
    return index >= 0 && index < 3 ? const_cast<SortSelectBgView*>(rows[index]) : nullptr;
}

void FormatTypeViewController::selectSortType(SortSelectBgView* row)
{
    emit typeChosen(row->identifier());
}

void FormatTypeViewController::enterEvent(QEnterEvent*)
{
    emit pointerInsideChanged(true);
}

void FormatTypeViewController::leaveEvent(QEvent*)
{
    // Passing from one row to another stays inside the menu and does not get here.
    emit pointerInsideChanged(false);
}
