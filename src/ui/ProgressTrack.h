#pragma once

#include <QWidget>

// A progress track owning one fill bar child. changeProgressValue sets the
// bar's width from a percentage; a bar within one point of the end fills the
// track, so it never stops one point short.
class ProgressTrack : public QWidget {
    Q_OBJECT
public:
    void changeProgressValue(float percentage);
    float progressValue() const { return percentage_; }
    QWidget* pProgress1() const { return bar_; }

protected:
    ProgressTrack(QWidget* bar, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* bar_;
    float percentage_ = 0;
};
