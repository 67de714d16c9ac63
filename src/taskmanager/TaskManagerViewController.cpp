/*
 * Connects the task manager's controller to the widgets of its form and draws the list rows by
 * hand. A click or key on a row goes from the delegate through the model's setData to the
 * controller, and results come back as signals that fill the labels, bars and close button. Each
 * rebuild of the list arrives as a model reset, which drops selection and scroll position, so both
 * are saved before it and restored after. Connections are made before the controller starts, and
 * the controller is destroyed before the form.
 */
#include "taskmanager/TaskManagerViewController.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/format/Format.h"
#include "base/settings/Typefaces.h"
#include "taskmanager/TaskManager.h"
#include "taskmanager/TaskManagerModel.h"
#include "ui/TMProgressView.h"
#include "ui/TextImageButton.h"
#include "ui/TransientNote.h"
#include "ui_TaskManagerViewController.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Used by both the delegate's size hint and the vertical header; the header's fixed sections are
// what set the height on screen, so the two should stay equal.
constexpr int kRowHeight = 32;
constexpr int kTickColumnWidth = 44;
constexpr int kTickSide = 16;
constexpr int kIconSide = 20;
constexpr qreal kRowRadius = 6;

// Draws a row as one rounded band across both columns (fill and white in
// turn, a soft accent when selected), the tick image and the icon with the
// name. A click anywhere in the tick cell toggles the tick, not only on the
// little box.
class TaskRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The band goes first because the tick or the name is painted over it. The base class's
        // paint is not called, so the style adds no selection or focus drawing of its own.
        paintBand(painter, option, index);
        if (index.column() == TaskManagerModel::CheckColumn)
            paintTick(painter, option, index);
        else
            paintName(painter, option, index);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        // The toggle waits for the release, which must still lie inside the tick cell: pressing
        // there and dragging out changes nothing. Events that return false are left to the view's
        // usual handling, such as selecting the row.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (index.column() != TaskManagerModel::CheckColumn || mouse->button() != Qt::LeftButton
                || !option.rect.contains(mouse->position().toPoint()))
                return false;
        } else if (event->type() == QEvent::KeyPress) {
            // Space ticks the current row from either column.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
        } else {
            return false;
        }
        // A key press can arrive with the name cell's index, so the tick cell of the same row is
        // looked up before reading and writing the state.
        const QModelIndex tick = index.siblingAtColumn(TaskManagerModel::CheckColumn);
        const bool ticked = tick.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        return model->setData(tick, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static void paintBand(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        QColor fill = index.row() % 2 == 0 ? getColor(245, 246, 250, 1) : getColor(255, 255, 255, 1);
        // Replaces the alternating fill, so a selected row looks the same on even and odd rows.
        if (option.state & QStyle::State_Selected)
            fill = getColor(224, 233, 255, 1);
        // Round only the band's outer ends: each cell draws a shape that runs
        // past its inner edge and is clipped there.
        const QRectF cell(option.rect);
        QRectF shape = cell;
        if (index.column() == TaskManagerModel::CheckColumn)
            shape.setRight(shape.right() + 2 * kRowRadius);
        else
            shape.setLeft(shape.left() - 2 * kRowRadius);
        QPainterPath path;
        path.addRoundedRect(shape, kRowRadius, kRowRadius);
        // This inner pair keeps the clip to the band, so the tick or name drawn next is not bound
        // by it.
        painter->save();
        painter->setClipRect(cell);
        painter->fillPath(path, fill);
        painter->restore();
    }

    static void paintTick(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QString name = index.data(TaskManagerModel::ImageNameRole).toString();
        // QRect::center() rounds down to whole pixels, and the 0.5 makes up for it in a cell of
        // odd size: 43 wide from x = 0 gives 21, so the image runs from 13.5 to 29.5, centred on
        // 21.5.
        const QRectF target(QPointF(option.rect.center()) - QPointF(kTickSide / 2.0 - 0.5, kTickSide / 2.0 - 0.5), QSizeF(kTickSide, kTickSide));
        Platform::current().bundle().imageNamed(name).paint(*painter, target);
    }

    static void paintName(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QRect cell = option.rect;
        // An application without an icon keeps the icon's room, so names line up.
        const QRect iconRect(cell.left() + 4, cell.top() + (cell.height() - kIconSide) / 2, kIconSide, kIconSide);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, iconRect);
        // QRect::right() is the last pixel inside the icon, 23 from the cell's left edge. Adding
        // 11 starts the text at 34: a margin of 4, the icon's 20 and a gap of 10. Another 12 stay
        // free on the right.
        const QRect textRect = cell.adjusted(iconRect.right() - cell.left() + 11, 0, -12, 0);
        painter->setFont(option.font);
        painter->setPen(getColor(51, 57, 81, 1));
        // Shortened to the width left after margins and icon, so a long name ends in an ellipsis
        // instead of being cut off.
        const QString name = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
};

} // namespace

// Members are initialised in the order the class declares them, and model_ is built from manager_,
// so manager_ has to be declared first.
TaskManagerViewController::TaskManagerViewController(QWidget* parent)
    : QWidget(parent), ui_(new Ui::TaskManagerViewController), manager_(new TaskManager(this)), model_(new TaskManagerModel(manager_, this))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("TaskManager"));
    awakeFromNib();
}

TaskManagerViewController::~TaskManagerViewController()
{
    // The controller goes first, while the list it empties and the labels
    // it talks to still exist.
    delete manager_;
    // The form object is a plain holder without a parent, hence the delete by hand. The widgets it
    // points to are children of this widget and go with it afterwards.
    delete ui_;
}

void TaskManagerViewController::awakeFromNib()
{
    setUpList();

    TextImageButton* button = ui_->closeBut;
    button->setImageFromFileNormalName(QStringLiteral("btn_main"), QStringLiteral("btn_main_hover"), QStringLiteral("btn_main_hover"),
                                       QStringLiteral("btn_main_disable"));
    button->setTextWithName(tr("关闭"), 16);
    // closeButtonEnabledChanged reports later settings, so the initial state is passed on by hand.
    button->setButtonEnabled(manager_->closeButtonEnabled());
    connect(button, &QAbstractButton::clicked, manager_, &TaskManager::closeButtonAction);
    connect(manager_, &TaskManager::closeButtonEnabledChanged, button, &TextImageButton::setButtonEnabled);

    ui_->selectLabel->setFont(Typefaces::regular(13));
    connect(manager_, &TaskManager::selectCountChanged, this, [this](const AttributedString& text) { ui_->selectLabel->setText(text.toHtml()); });

    for (QLabel* caption : {ui_->cpuCaption, ui_->memoryCaption, ui_->tempCaption})
        caption->setFont(Typefaces::light(12));
    for (QLabel* figure : {ui_->cpuLabel, ui_->memoryLabel, ui_->tempLabel})
        figure->setFont(Typefaces::regular(13));
    connect(manager_, &TaskManager::cpuChanged, this, [this](float percent, const AttributedString& text) {
        ui_->cpuPro->changeProgressValue(percent);
        ui_->cpuLabel->setText(text.toHtml());
    });
    connect(manager_, &TaskManager::memoryChanged, this, [this](float percent, const AttributedString& text) {
        ui_->mPro->changeProgressValue(percent);
        ui_->memoryLabel->setText(text.toHtml());
    });
    connect(manager_, &TaskManager::temperatureChanged, ui_->tempLabel, &QLabel::setText);
    connect(manager_, &TaskManager::endingFailed, this, [this](const QString& note) { TransientNote::show(this, note); });

    // Comes last so that the first list and figures find their receivers connected.
    manager_->start();
}

void TaskManagerViewController::setUpList()
{
    QTableView* list = ui_->listTableView;
    list->setModel(model_);
    // setItemDelegate does not take ownership; the list as parent is what frees the delegate.
    list->setItemDelegate(new TaskRowDelegate(list));
    list->setFont(Typefaces::regular(13));
    // Header defaults rather than per-section settings: a rebuild resets the
    // model, and with it the sections.
    QHeaderView* columns = list->horizontalHeader();
    columns->setMinimumSectionSize(kTickColumnWidth);
    columns->setDefaultSectionSize(kTickColumnWidth);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    // The tick column keeps the default width and the name column, being last, takes up the rest.
    columns->setStretchLastSection(true);
    QHeaderView* rows = list->verticalHeader();
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalScrollBar()->setSingleStep(kRowHeight / 2);
    // Must follow setModel: slots run in the order they were connected, so the view handles a
    // reset first and the restored selection and scroll position are not wiped by it.
    keepSelectionAcrossRebuilds();

    // The layout sits on the viewport so the label fills the list area and stays centred when the
    // window is resized.
    auto* viewportLayout = new QVBoxLayout(list->viewport());
    emptyLabel_ = new QLabel(tr("没有正在运行的应用程序"), list->viewport());
    emptyLabel_->setObjectName(QStringLiteral("emptyListLabel"));
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setFont(Typefaces::light(13));
    emptyLabel_->setStyleSheet(QStringLiteral("color: rgb(102, 105, 120);"));
    viewportLayout->addWidget(emptyLabel_);
    emptyLabel_->hide();
    connect(model_, &QAbstractItemModel::modelReset, this, &TaskManagerViewController::showEmptyLine);
}

void TaskManagerViewController::showEmptyLine()
{
    // Not before the first list has arrived: "none" would be a guess.
    emptyLabel_->setVisible(manager_->listed() && model_->rowCount() == 0);
}

void TaskManagerViewController::keepSelectionAcrossRebuilds()
{
    // A rebuild replaces every record; the highlighted application and the
    // scroll position should not jump because another one started.
    auto selectedPid = std::make_shared<QVariant>();
    // Both lambdas run long after this function has returned, so what the first saves for the
    // second lives in shared pointers that each of them copies.
    auto scrolled = std::make_shared<int>(0);
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this, selectedPid, scrolled] {
        // Read while the old rows still exist. With no selection a null QVariant is kept, which
        // the restoring side takes as nothing to select.
        const QModelIndexList selected = ui_->listTableView->selectionModel()->selectedRows();
        *selectedPid = selected.isEmpty() ? QVariant() : selected.first().data(TaskManagerModel::PidRole);
        *scrolled = ui_->listTableView->verticalScrollBar()->value();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this, selectedPid, scrolled] {
        QTableView* list = ui_->listTableView;
        // setValue limits the position to the scroll bar's range, so a list that became shorter
        // ends up at its end.
        list->verticalScrollBar()->setValue(*scrolled);
        if (selectedPid->isNull())
            return;
        // The pid is searched for because the row number may have shifted. If it is no longer
        // listed, the loop ends without selecting anything.
        for (int row = 0; row < model_->rowCount(); ++row) {
            const QModelIndex index = model_->index(row, TaskManagerModel::NameColumn);
            if (index.data(TaskManagerModel::PidRole) == *selectedPid) {
                // The Rows flag selects both cells; selectedRows() reports fully selected rows, so
                // without it the next rebuild would lose the selection.
                list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                break;
            }
        }
    });
}

QTableView* TaskManagerViewController::listTableView() const
{
    return ui_->listTableView;
}
