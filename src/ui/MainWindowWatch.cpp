/*
 * Reduces Qt's focus changes to changes of active window: focus moving inside one window emits
 * nothing. Each shared() call retries follow(), which connects once.
 */
#include "ui/MainWindowWatch.h"

#include <QApplication>
#include <QWidget>

MainWindowWatch& MainWindowWatch::shared()
{
    static MainWindowWatch watch;
    watch.follow();
    return watch;
}

void MainWindowWatch::follow()
{
    if (following_ || !qApp)
        return;
    following_ = true;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) {
        QWidget* active = QApplication::activeWindow();
        if (active == previous_)
            return;
        // A window destroyed meanwhile reads as null here, so it never resigns.
        if (previous_)
            emit didResignMain(previous_);
        previous_ = active;
        if (active)
            emit didBecomeMain(active);
    });
}
