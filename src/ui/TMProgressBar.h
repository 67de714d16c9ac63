#pragma once

#include <QColor>
#include <QWidget>

// The task manager's load bar: blue while short, amber from 160 points on.
class TMProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TMProgressBar(QWidget* parent = nullptr) : QWidget(parent) {}
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
