#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

class QTableView;

// Rows of the application lists: a rounded band (fill and white in turn, a
// soft accent when selected), the tick image of a "CheckBox" cell, the icon
// and name of a name cell, and a size text in a 12-point light font. Which
// is which comes from the model's column identifier. A click in a tick cell
// (or Space on the row) toggles the tick.
class AppRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    AppRowDelegate(int columnIdentifierRole, int imageNameRole, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

    // The icon an item names (a theme name or an image file), else the
    // generic one for applications or files.
    static QIcon iconNamed(const QString& name, bool application = true);

    static constexpr int kRowHeight = 36;

    // Puts a list in this delegate's hands: fixed row heights and fixed
    // column widths the view sets itself.
    static void drawRowsOf(QTableView* list, int columnIdentifierRole, int imageNameRole);

private:
    int columnIdentifierRole_;
    int imageNameRole_;
};
