#pragma once

#include <QWidget>

// The dark rounded background of a slider pop-up inside the status panel.
class StatusPopBgView : public QWidget {
    Q_OBJECT
public:
    explicit StatusPopBgView(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
