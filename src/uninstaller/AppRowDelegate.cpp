/*
 * Draws the cells of application lists and turns clicks and keys into ticks. Both paint and
 * editorEvent ask the model which kind of column an index belongs to, so one delegate serves
 * tables and trees with different layouts. Tick state stays in the model: the delegate draws the
 * image the model names and writes changes back through setData. Icons come from a cache shared by
 * all instances.
 */
#include "uninstaller/AppRowDelegate.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/format/Format.h"
#include "base/settings/Typefaces.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTreeView>

namespace {

constexpr int kTickSide = 16;
constexpr int kIconSide = 22;
constexpr qreal kRowRadius = 6;

} // namespace

AppRowDelegate::AppRowDelegate(int columnIdentifierRole, int imageNameRole, QObject* parent)
    : QStyledItemDelegate(parent), columnIdentifierRole_(columnIdentifierRole), imageNameRole_(imageNameRole)
{
}

QIcon AppRowDelegate::iconNamed(const QString& name, bool application)
{
    // Entries are never dropped, so an icon stays as it was first resolved until the program ends.
    // There is no lock; this belongs on the GUI thread.
    static QHash<QString, QIcon> cache;
    // The kind is part of the key because one name can end in two different fallbacks: an empty
    // name is cached as "#app" and as "#file".
    const QString key = name + (application ? QStringLiteral("#app") : QStringLiteral("#file"));
    const auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;
    QIcon icon;
    // Only an absolute path to an existing file is loaded as an image. Anything else that is not
    // empty is tried as a theme name.
    if (QFileInfo(name).isAbsolute() && QFileInfo(name).isFile())
        icon = QIcon(name);
    else if (!name.isEmpty())
        icon = QIcon::fromTheme(name);
    // A theme lacking the name gives a null icon. The theme's generic icon is tried next, and the
    // bundled picture covers systems without a usable theme.
    if (icon.isNull())
        icon = QIcon::fromTheme(application ? QStringLiteral("application-x-executable") : QStringLiteral("text-x-generic"));
    if (icon.isNull())
        icon = Platform::current().bundle().imageNamed(application ? QStringLiteral("ic_apps") : QStringLiteral("ic_docs")).icon();
    cache.insert(key, icon);
    return icon;
}

QSize AppRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
}

void AppRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QString column = index.data(columnIdentifierRole_).toString();

    // One band across the row; each cell paints its part, rounded only at
    // the row's outer ends.
    QColor fill = index.row() % 2 == 0 ? getColor(245, 246, 250, 1) : getColor(255, 255, 255, 1);
    if (option.state & QStyle::State_Selected)
        fill = getColor(224, 233, 255, 1);
    const QRectF cell(option.rect);
    QRectF shape = cell;
    const bool first = index.column() == 0;
    const bool last = index.column() == index.model()->columnCount(index.parent()) - 1;
    // An inner side is pushed out by twice the corner radius, so its rounding falls outside the
    // clip and the band looks unbroken. A middle cell from x = 40 to 200 gets a shape from 28 to
    // 212 and shows only its straight part.
    if (!first)
        shape.setLeft(shape.left() - 2 * kRowRadius);
    if (!last)
        shape.setRight(shape.right() + 2 * kRowRadius);
    QPainterPath band;
    // One pixel is left free above and below, so a 36-pixel row has a band of 34 and neighbouring
    // bands are 2 pixels apart.
    band.addRoundedRect(shape.adjusted(0, 1, 0, -1), kRowRadius, kRowRadius);
    painter->save();
    painter->setClipRect(cell);
    painter->fillPath(band, fill);
    // Ends the clip before the cell's content is drawn.
    painter->restore();

    if (column == QLatin1String("CheckBox")) {
        const QString image = index.data(imageNameRole_).toString();
        const QRectF target(QPointF(cell.center()) - QPointF(kTickSide / 2.0, kTickSide / 2.0), QSizeF(kTickSide, kTickSide));
        Platform::current().bundle().imageNamed(image).paint(*painter, target);
    } else if (column == QLatin1String("Size")) {
        painter->setFont(Typefaces::light(12));
        painter->setPen(getColor(102, 105, 120, 1));
        const QRect text = option.rect.adjusted(8, 0, -12, 0);
        painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                          QFontMetrics(painter->font()).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    } else if (column == QLatin1String("appname") || column == QLatin1String("Name")) {
        // Rows without a parent count as applications and their children as files. In a flat table
        // every row is therefore an application.
        const bool application = !index.parent().isValid();
        const QRect iconRect(option.rect.left() + 6, option.rect.top() + (option.rect.height() - kIconSide) / 2, kIconSide, kIconSide);
        iconNamed(index.data(Qt::DecorationRole).toString(), application).paint(painter, iconRect);
        // QRect::right() is the last pixel inside the rectangle, so the icon ends at offset 6 + 22
        // - 1 = 27 and the text starts at 37.
        const QRect text = option.rect.adjusted(iconRect.right() - option.rect.left() + 10, 0, -8, 0);
        painter->setFont(Typefaces::regular(13));
        painter->setPen(getColor(51, 57, 81, 1));
        // The middle goes, so both the name's start and the folder's end show.
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(painter->font()).elidedText(index.data().toString(), Qt::ElideMiddle, text.width()));
    }
    painter->restore();
}

bool AppRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QModelIndex tick = index;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The tick changes on release, not on press, and only if the pointer is still inside the
        // cell. Returning false leaves the event unhandled by the delegate.
        if (index.data(columnIdentifierRole_).toString() != QLatin1String("CheckBox") || mouse->button() != Qt::LeftButton
            || !option.rect.contains(mouse->position().toPoint()))
            return false;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        // The key arrives with the current cell, which may be in another column. The tick is
        // expected in column 0, so a model used with this delegate must keep it there.
        tick = index.siblingAtColumn(0);
    } else {
        return false;
    }
    // Checked is passed whatever the present state is; the model's setData decides what the tick
    // becomes.
    return model->setData(tick, Qt::Checked, Qt::CheckStateRole);
}

void AppRowDelegate::drawRowsOf(QTableView* list, int columnIdentifierRole, int imageNameRole)
{
    list->setItemDelegate(new AppRowDelegate(columnIdentifierRole, imageNameRole, list));
    QHeaderView* columns = list->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setStretchLastSection(false);
    QHeaderView* rows = list->verticalHeader();
    rows->setMinimumSectionSize(kRowHeight);
    // Table rows take their height from the header, so it is set here to the same 36 pixels that
    // sizeHint reports to tree views.
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalScrollBar()->setSingleStep(kRowHeight / 2);
}
