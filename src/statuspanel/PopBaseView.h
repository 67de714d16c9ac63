#pragma once

#include <QWidget>

// The root view of the volume and brightness pop-ups: it reports the pointer
// leaving it.
class PopBaseView : public QWidget {
    Q_OBJECT
public:
    explicit PopBaseView(QWidget* parent = nullptr);

signals:
    void pointerLeftView();

protected:
    void leaveEvent(QEvent* event) override;
};
