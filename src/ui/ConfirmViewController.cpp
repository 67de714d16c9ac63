/*
 * Lays out a question with a cancelling and an acting button and runs it as a modal dialog. Both
 * buttons and the Return key go through choose(), which stores the answer and emits answered().
 * runModal() connects that signal to the dialog's close(), which ends exec(), and then returns the
 * stored answer.
 */
#include "ui/ConfirmViewController.h"

#include "base/settings/Typefaces.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui_ConfirmViewController.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

ConfirmViewController::ConfirmViewController(const QString& title, const QString& message, const QString& actionTitle, QWidget* parent)
    : QWidget(parent), ui_(new Ui::ConfirmViewController)
{
    ui_->setupUi(this);
    ui_->titleLabel->setFont(Typefaces::regular(14));
    ui_->messageLabel->setFont(Typefaces::light(12));
    ui_->titleLabel->setText(title);
    ui_->messageLabel->setText(message);
    // A longer message takes the room it needs; the buttons move down.
    const int needed = ui_->messageLabel->heightForWidth(ui_->messageLabel->width());
    const int grow = needed - ui_->messageLabel->height();
    // The layout only grows: a label 40 high that needs 64 pushes both buttons down and the
    // widget's height up by 24, while a shorter message changes nothing.
    if (grow > 0) {
        ui_->messageLabel->resize(ui_->messageLabel->width(), needed);
        for (QWidget* button : {static_cast<QWidget*>(ui_->cancelButton), static_cast<QWidget*>(ui_->actionButton)})
            button->move(button->x(), button->y() + grow);
        resize(width(), height() + grow);
    }
    ui_->cancelButton->setImageFromFileNormalName(QStringLiteral("btn_pri"), QStringLiteral("btn_pri_press"), QStringLiteral("btn_pri_hover"),
                                                  QStringLiteral("btn_pri_disable"));
    ui_->cancelButton->setTextWithName(tr("取消"), 12);
    ui_->cancelButton->setButtonEnabled(true);
    ui_->actionButton->setImageFromFileNormalName(QStringLiteral("btn_secl_normal"), QStringLiteral("btn_secl_press"),
                                                  QStringLiteral("btn_secl_hover"), QStringLiteral("btn_secl_disable"));
    ui_->actionButton->setTextWithName(actionTitle, 12);
    ui_->actionButton->setButtonEnabled(true);
    ui_->cancelButton->setFocusPolicy(Qt::StrongFocus);
    // Focus given to this widget goes on to the cancelling button.
    setFocusProxy(ui_->cancelButton);
    connect(ui_->cancelButton, &QAbstractButton::clicked, this, [this] { choose(false); });
    connect(ui_->actionButton, &QAbstractButton::clicked, this, [this] { choose(true); });
}

ConfirmViewController::~ConfirmViewController()
{
    delete ui_;
}

bool ConfirmViewController::runModal(QWidget* over)
{
    // Ways out that skip choose(), such as Escape, leave this false and so count as cancelling.
    // Resetting it here also clears the answer of an earlier run.
    act_ = false;
    PopStatusAttachedWindow window(this, QPointF(), nullptr, 1, 5.0);
    // The connection ends with the local window, so repeated runs do not pile up connections.
    connect(this, &ConfirmViewController::answered, &window, &QDialog::close);
    window.centerOnScreen();
    if (over)
        window.belongTo(over);
    ui_->cancelButton->setFocus();
    window.exec();
    // The window goes; the question stays with its caller.
    hide();
    // A child would be destroyed together with the local dialog. Afterwards the widget has no
    // parent, so its caller has to manage its lifetime.
    setParent(nullptr);
    return act_;
}

void ConfirmViewController::choose(bool act)
{
    act_ = act;
    emit answered(act);
}

void ConfirmViewController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose(false);
        // Accepting keeps the key from travelling on to the dialog. Other keys are passed up,
        // which is how Escape reaches it.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString ConfirmViewController::title() const
{
    return ui_->titleLabel->text();
}

QString ConfirmViewController::message() const
{
    return ui_->messageLabel->text();
}

QString ConfirmViewController::actionTitle() const
{
    return ui_->actionButton->captionText();
}
