#pragma once

#include <QWidget>

// One row of the menu, highlighted while the pointer is over it.
class SortSelectBgView : public QWidget {
    Q_OBJECT
public:
    SortSelectBgView(int identifier, const QString& title, QWidget* parent);
    int identifier() const { return identifier_; }
    bool isMouseIn = false;

signals:
    void selectSortType(SortSelectBgView* row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int identifier_;
    QString title_;
};

// The menu of file systems an erase can make.
class FormatTypeViewController : public QWidget {
    Q_OBJECT
public:
    explicit FormatTypeViewController(QWidget* parent = nullptr);

    void selectSortType(SortSelectBgView* row);
    SortSelectBgView* row(int index) const;

signals:
    // The row picked, by its identifier.
    void typeChosen(qint32 type);
    // The pointer entered (true) or left (false) the menu.
    void pointerInsideChanged(bool inside);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    SortSelectBgView* view_1;
    SortSelectBgView* view_2;
    SortSelectBgView* view_4;
};
