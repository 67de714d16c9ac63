#pragma once

#include "statuspanel/CustomSliderCell.h"

#include <QWidget>

// A vertical slider on 0..1, 85 points tall, drawn by its cell. It
// highlights while the pointer is over it and reports every move.
class CustomSlider : public QWidget {
    Q_OBJECT
public:
    explicit CustomSlider(QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    CustomSliderCell& cell() { return cell_; }
    bool isHighlighted() const { return highlighted_; }

    QSize sizeHint() const override { return QSize(20, 85); }

Q_SIGNALS:
    // The user moved the slider to a value.
    void moved(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void moveTo(qreal y);

    CustomSliderCell cell_;
    double value_ = 0;
    bool highlighted_ = false;
};
