/*
 * Shows how an erase ended, filling its labels once from the Result it is constructed with. The
 * button closes the hosting window, which has to be handed over through setSuperDelegate first;
 * until then a click does nothing.
 */
#include "disk/FormatEndViewController.h"

#include "base/settings/Typefaces.h"
#include "ui/AttachedWindow.h"
#include "ui_FormatEndViewController.h"

FormatEndViewController::FormatEndViewController(const Result& outcome, QWidget* parent)
    : QWidget(parent), ui_(new Ui::FormatEndViewController)
{
    ui_->setupUi(this);
    ui_->titleLabel->setFont(Typefaces::regular(14));
    ui_->detailLabel->setFont(Typefaces::light(12));
    ui_->titleLabel->setText(outcome.ok() ? tr("格式化完成") : tr("格式化失败"));
    ui_->detailLabel->setText(outcome.ok() ? QString() : outcome.message());
    ui_->closeButton->setImageFromFileNormalName(QStringLiteral("format_pril_normal"), QStringLiteral("format_pril_press"),
                                                 QStringLiteral("format_pril_hover"), QStringLiteral("format_pril_disable"));
    ui_->closeButton->setTextWithName(tr("好的"), 14);
    ui_->closeButton->setButtonEnabled(true);
    connect(ui_->closeButton, &QAbstractButton::clicked, this, &FormatEndViewController::closeWindow);
}

FormatEndViewController::~FormatEndViewController()
{
    // Frees only the generated struct of pointers; the widgets are children of this one and go
    // with it.
    delete ui_;
}

void FormatEndViewController::closeWindow()
{
    // Null when no window was set or when it has already been destroyed.
    if (superDelegate)
        superDelegate->close();
}

QString FormatEndViewController::title() const
{
    return ui_->titleLabel->text();
}

QString FormatEndViewController::detail() const
{
    return ui_->detailLabel->text();
}

void FormatEndViewController::setSuperDelegate(AttachedWindow* window)
{
    superDelegate = window;
}
