/*
 * Declares a widget that takes its outcome at construction and has no setter for another.
 */
#pragma once

#include "base/Result.h"

#include <QPointer>
#include <QWidget>

namespace Ui {
class FormatEndViewController;
}
class AttachedWindow;

// The dialog that ends an erase: done, or why it failed.
class FormatEndViewController : public QWidget {
    Q_OBJECT
public:
    explicit FormatEndViewController(const Result& outcome, QWidget* parent = nullptr);
    ~FormatEndViewController() override;

    void setSuperDelegate(AttachedWindow* window);
    void closeWindow();
    QString title() const;
    QString detail() const;

private:
    // Owned here and deleted in the destructor.
    Ui::FormatEndViewController* ui_;
    // Not owned; clears itself when the window is destroyed.
    QPointer<AttachedWindow> superDelegate;
};
