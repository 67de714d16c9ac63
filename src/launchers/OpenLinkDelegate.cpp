/*
 * Paints the link cell of the applications table over the band that AppRowDelegate draws. The word
 * comes from the model's display text, and its font and colour from the attributed string made of
 * it.
 */
#include "launchers/OpenLinkDelegate.h"

#include "launchers/ApplicationsListModel.h"
#include "base/format/Format.h"

#include <QPainter>
#include <QTextDocument>

OpenLinkDelegate::OpenLinkDelegate(QObject* parent)
    : AppRowDelegate(ApplicationsListModel::ColumnIdentifierRole, ApplicationsListModel::ImageNameRole, parent)
{
}

void OpenLinkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The band first (the cell has no content of its own to the base).
    AppRowDelegate::paint(painter, option, index);
    const AttributedString link = PublicUtilities::getOpenString(index.data().toString());
    painter->save();
    // The style is read from the first character; where it has none, the cell's font and a fixed
    // blue stand in. The underline shows under the pointer.
    QFont font = link.fontAt(0).value_or(option.font);
    font.setUnderline(option.state & QStyle::State_MouseOver);
    painter->setFont(font);
    painter->setPen(link.colorAt(0).value_or(getColor(89, 143, 255, 1)));
    painter->drawText(option.rect.adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter, link.string);
    painter->restore();
}
