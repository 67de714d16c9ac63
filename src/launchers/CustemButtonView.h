#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// One launcher row: an icon and a name on a rounded light band that darkens
// under the pointer. A click runs the row's action; a disabled row greys out
// and keeps its tool tip.
class CustemButtonView : public QWidget {
    Q_OBJECT
public:
    CustemButtonView(const QString& iconImage, const QString& name, std::function<void()> backAction, QWidget* parent = nullptr);

    QString iconImage() const { return iconImage_; }
    QString name() const { return name_; }
    bool isMouseEnter() const { return isMouseEnter_; }

    void openButtonAction();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString iconImage_;
    QString name_;
    std::function<void()> backAction_;
    bool isMouseEnter_ = false;
};
