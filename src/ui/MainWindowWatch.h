#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Tells when the application's active window changes: the one that had been
// active resigns first, then the new one becomes main. One for the process,
// since the lights of any window follow whichever is active. Main thread.
class MainWindowWatch : public QObject {
    Q_OBJECT
public:
    // Starts following the active window once an application exists.
    static MainWindowWatch& shared();

signals:
    void didResignMain(QWidget* window);
    void didBecomeMain(QWidget* window);

private:
    MainWindowWatch() = default;
    void follow();

    bool following_ = false;
    QPointer<QWidget> previous_;
};
