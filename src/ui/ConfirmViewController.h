#pragma once

#include <QWidget>

namespace Ui {
class ConfirmViewController;
}

// Asks before something that cannot be taken back, in the program's own
// dialog: what will happen, "取消" and the button that acts. Cancelling is
// the default: Return, Escape and closing the window all cancel.
class ConfirmViewController : public QWidget {
    Q_OBJECT
public:
    ConfirmViewController(const QString& title, const QString& message, const QString& actionTitle, QWidget* parent = nullptr);
    ~ConfirmViewController() override;

    // Shows it as a modal dialog, centred; true when the user chose to act.
    // Given the window it is about, it stays above that window (which may
    // itself stay above others, as the tray panel does).
    bool runModal(QWidget* over = nullptr);
    // What a click on either button does; closes the dialog.
    void choose(bool act);

    QString title() const;
    QString message() const;
    QString actionTitle() const;
    bool chosenToAct() const { return act_; }

signals:
    void answered(bool act);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::ConfirmViewController* ui_;
    bool act_ = false;
};
