/*
 * Builds the login items tab: a table whose rows are painted and clicked through a delegate, a
 * button that opens a file chooser, and a note line for messages. A click on a row's link travels
 * from the delegate to removeItemsAction, and an accepted choice goes to addItem; both end in
 * StartupItems, whose changed rows come back through the model's reset. The note is cleared when a
 * new action starts and filled by a failure or by a scan that found nothing. The folder watch is
 * started last, after the signals are connected.
 */
#include "startup/StartupItemsViewController.h"

#include "base/format/Format.h"
#include "base/settings/Typefaces.h"
#include "startup/StartupItems.h"
#include "startup/StartupItemsModel.h"
#include "ui/TextImageButton.h"
#include "ui_StartupItemsViewController.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

// A row is 44 points: 2 of gap, the 40-point band and 2 more of gap, so neighbouring bands stand 4
// apart.
constexpr int kRowHeight = 44;
constexpr int kBandHeight = 40;
constexpr int kIconSide = 24;
constexpr int kRemoveColumnWidth = 72;

// One rounded band per row behind both columns; the icon and name in the
// first, the "移除" link in the second. A click on the link reports that
// row, whatever row is selected.
class StartupRowDelegate : public QStyledItemDelegate {
public:
    StartupRowDelegate(StartupItemsViewController* controller, QObject* parent) : QStyledItemDelegate(parent), controller_(controller) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Pen, font and render hint changed for this cell must not leak into the next one, which
        // shares the painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintBand(painter, option, index);
        if (index.column() == StartupItemsModel::NameColumn)
            paintName(painter, option, index);
        else
            paintRemove(painter, option, index);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }

    // Handles the link without an editor: the view passes mouse events for a cell here, and a left
    // release inside the link's cell removes that row. Returning true marks the event as handled;
    // for the rest, false leaves it to the view.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (event->type() != QEvent::MouseButtonRelease || index.column() != StartupItemsModel::RemoveColumn)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        controller_->removeItemsAction(index.row());
        return true;
    }

private:
    static void paintBand(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QRectF cell(option.rect);
        QRectF band(cell.left(), cell.top() + 2, cell.width(), kBandHeight);
        // Round only the band's outer ends.
        if (index.column() == StartupItemsModel::NameColumn)
            band.setRight(band.right() + 8);
        else
            band.setLeft(band.left() - 8);
        // The band reaches 8 points past the cell on the side where the columns meet. The clip
        // below cuts that part off, and with it the rounded corners there, so the two halves join
        // in a straight edge.
        QPainterPath path;
        path.addRoundedRect(band, 4, 4);
        painter->save();
        painter->setClipRect(cell);
        painter->fillPath(path, getColor(245, 246, 250, 1));
        painter->restore();
    }

    static void paintName(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QRect cell = option.rect;
        // The icon is centred in the band: (40 - 24) / 2 = 8 below the band's top, so 10 below the
        // cell's.
        const QRect iconRect(cell.left() + 10, cell.top() + 2 + (kBandHeight - kIconSide) / 2, kIconSide, kIconSide);
        const bool resolvable = index.data(StartupItemsModel::ResolvableRole).toBool();
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, iconRect, Qt::AlignCenter, resolvable ? QIcon::Normal : QIcon::Disabled);
        // QRect::right() is the last pixel inside, not the edge. With a cell from 0 to 299 the
        // icon covers 10 to 33, and the text starts at 43 and is 299 - 33 - 14 = 252 wide, ending
        // at 294.
        const QRect textRect(iconRect.right() + 10, cell.top() + 2, cell.right() - iconRect.right() - 14, kBandHeight);
        painter->setFont(Typefaces::regular(13));
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        const QString name = QFontMetrics(painter->font()).elidedText(index.data().toString(), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    }

    static void paintRemove(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QRect cell = option.rect;
        painter->setFont(Typefaces::light(12));
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(QRect(cell.left(), cell.top() + 2, cell.width() - 12, kBandHeight), Qt::AlignRight | Qt::AlignVCenter,
                          index.data().toString());
    }

    StartupItemsViewController* controller_;
};

// Qt's own chooser in file mode, which also takes a folder: "添加" with a
// folder selected adds that folder instead of opening it.
class ItemChooser : public QFileDialog {
public:
    ItemChooser(QWidget* parent, const QString& folder) : QFileDialog(parent, QString(), folder) {}

    QString chosen() const { return chosen_; }

    void accept() override
    {
        // With nothing selected this is an empty path, which is neither folder nor file and leaves
        // chosen_ empty.
        const QString path = selectedFiles().value(0);
        if (QFileInfo(path).isDir()) {
            chosen_ = path;
            // Skips QFileDialog::accept, which in this mode would enter the folder and keep the
            // dialog open. chosen_ is set first because the finished handler reads it.
            QDialog::accept();
            return;
        }
        chosen_ = QFileInfo(path).isFile() ? path : QString();
        QFileDialog::accept();
    }

private:
    QString chosen_;
};

} // namespace

StartupItemsViewController::StartupItemsViewController(QWidget* parent)
    : QWidget(parent), ui_(new Ui::StartupItemsViewController), items_(new StartupItems(this)), model_(new StartupItemsModel(items_, this))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("StartupItems"));
    awakeFromNib();
}

StartupItemsViewController::~StartupItemsViewController()
{
    // Frees just the struct of pointers; the widgets are children of this one and go with it.
    delete ui_;
}

void StartupItemsViewController::awakeFromNib()
{
    QTableView* list = ui_->listTableView;
    list->setModel(model_);
    // The view does not take ownership of a delegate, so the list is made its parent.
    list->setItemDelegate(new StartupRowDelegate(this, list));
    list->setMouseTracking(true);
    QHeaderView* columns = list->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setMinimumSectionSize(kRemoveColumnWidth);
    columns->setDefaultSectionSize(kRemoveColumnWidth);
    // The name takes what the link leaves; a reset of the model resets the
    // sections, so the width is set again each time.
    const auto fitColumns = [list] { list->setColumnWidth(StartupItemsModel::NameColumn, list->viewport()->width() - kRemoveColumnWidth); };
    // Connected after setModel, so the view has dealt with the reset by the time the width is set.
    connect(model_, &QAbstractItemModel::modelReset, list, fitColumns);
    fitColumns();
    QHeaderView* rows = list->verticalHeader();
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    ui_->titleLabel->setFont(Typefaces::regular(13));
    ui_->noteLabel->setFont(Typefaces::light(12));

    TextImageButton* button = ui_->addButton;
    button->setImageFromFileNormalName(QStringLiteral("btn_secl_normal"), QStringLiteral("btn_secl_press"), QStringLiteral("btn_secl_hover"),
                                       QStringLiteral("btn_secl_disable"));
    button->setTextWithName(tr("添加启动项"), 12);
    button->setButtonEnabled(true);
    connect(button, &QAbstractButton::clicked, this, &StartupItemsViewController::addButtonAction);

    connect(items_, &StartupItems::actionFailed, ui_->noteLabel, &QLabel::setText);
    connect(items_, &StartupItems::scanFinished, this, [this] {
        if (model_->rowCount() == 0)
            ui_->noteLabel->setText(tr("没有登录时打开的项目"));
    });
    items_->getAllItmes();
}

void StartupItemsViewController::updateLoginItemsList()
{
    items_->updateLoginItemsList();
}

void StartupItemsViewController::addButtonAction()
{
    // One chooser at a time. The pointer turns null by itself when the closed dialog is deleted,
    // which lets the next click through.
    if (chooser_)
        return;
    auto* chooser = new ItemChooser(window(), StartupItems::chooserStartFolder());
    chooser_ = chooser;
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setLabelText(QFileDialog::Accept, tr("添加"));
    chooser->resize(300, 500);
    chooser->setWindowModality(Qt::WindowModal);
    connect(chooser, &QDialog::finished, this, [this, chooser](int result) {
        if (result != QDialog::Accepted || chooser->chosen().isEmpty())
            return;
        ui_->noteLabel->clear();
        items_->addItem(chooser->chosen());
    });
    // Returns at once; the choice arrives later in the handler above.
    chooser_->open();
}

void StartupItemsViewController::removeItemsAction(int row)
{
    const LoginStartItems& rows = items_->allItems();
    // The rows may have been emptied by a refresh between painting and the click.
    if (row < 0 || row >= rows.size())
        return;
    ui_->noteLabel->clear();
    items_->removeItem(rows.at(row));
}
