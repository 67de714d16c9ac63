/*
 * Lays out one grid of the kit's controls, a row per control or image set and a column per state,
 * so that their looks can be compared side by side. build() creates each control, gives it size,
 * images and text, and only then forces its state through pose() or the control's own calls.
 * Column 0 holds the row's caption, and a running row counter is advanced after each section.
 * Nothing is connected: the controls only show themselves.
 */
#include "app/Gallery.h"

#include "base/format/Format.h"
#include "ui/HMTrafficButtonsContainer.h"
#include "ui/IconATextButton.h"
#include "ui/QBHandButton.h"
#include "ui/QBProgressView.h"
#include "ui/TCImageButton.h"
#include "ui/TMProgressView.h"
#include "ui/TabBarWButton.h"
#include "ui/TextImageButton.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace Gallery {
namespace {

enum class Pose { Normal, Hover, Pressed, Disabled };

// Puts a button into a state without a real pointer. Normal needs no call, as a new button already
// is in it; the others go through the button's own setters or event handling.
void pose(ImageButton* button, Pose pose)
{
    switch (pose) {
    case Pose::Normal:
        break;
    case Pose::Hover:
        button->setIsFocus(true);
        break;
    case Pose::Pressed: {
        // sendEvent delivers at once and does not take the event, so it can live on the stack. No
        // release follows, which leaves the button held down.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        break;
    }
    case Pose::Disabled:
        button->setButtonEnabled(false);
        break;
    }
}

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #666978; font-size: 10pt;"));
    return label;
}

// The normal image has its own parameter because its name does not always equal the base:
// "btn_pri" serves as both, while "btn_secl" goes with "btn_secl_normal". The other three names
// are the base plus a suffix, such as "btn_secl_hover".
QWidget* textButton(const QString& base, const QString& normal, const QString& title, Pose p, QSize size)
{
    auto* button = new TextImageButton;
    button->setFixedSize(size);
    button->setImageFromFileNormalName(normal, base + QStringLiteral("_press"), base + QStringLiteral("_hover"), base + QStringLiteral("_disable"));
    button->setTextWithName(title, 12);
    pose(button, p);
    return button;
}

} // namespace

// The sheet has no parent, so the caller owns it. Widgets added to its grid become its children
// and are deleted with it.
QWidget* build()
{
    auto* sheet = new QWidget;
    sheet->setAutoFillBackground(true);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF6, 0xFA));
    sheet->setPalette(palette);
    auto* grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(20, 20, 20, 20);

    // Both arrays are read with the same index, so their order must agree: index 2 is Pressed and
    // its heading, in column 3.
    const Pose poses[] = {Pose::Normal, Pose::Hover, Pose::Pressed, Pose::Disabled};
    const char* poseNames[] = {"常态", "悬停", "按下", "停用"};
    int row = 0;
    grid->addWidget(caption(QStringLiteral("TextImageButton")), row, 0);
    for (int c = 0; c < 4; ++c)
        grid->addWidget(caption(QString::fromUtf8(poseNames[c])), row, c + 1);
    ++row;

    struct Set {
        const char* base;
        const char* normal;
        const char* title;
    };
    const Set sets[] = {
        {"btn_pri", "btn_pri", "安装更新"},       {"btn_sec", "btn_sec", "重新扫描"},     {"btn_secl", "btn_secl_normal", "取消"},
        {"btn_cancel", "btn_cancel", "关闭"},     {"btn_cancell", "btn_cancell", "稍后提醒"}, {"btn_main", "btn_main", "关闭"},
        {"btn_pril", "btn_pril_normal", "开始卸载"}, {"format_pril", "format_pril_normal", "抹掉"},
    };
    for (const Set& set : sets) {
        grid->addWidget(caption(QLatin1String(set.normal)), row, 0);
        // The size follows from the image name: "btn_pril_normal" ends in "_normal" and gets 120
        // by 36, "btn_main" does not and gets 96 by 30.
        const QSize size = QLatin1String(set.normal).endsWith(QLatin1String("_normal")) ? QSize(120, 36) : QSize(96, 30);
        for (int c = 0; c < 4; ++c)
            grid->addWidget(textButton(QLatin1String(set.base), QLatin1String(set.normal), QString::fromUtf8(set.title), poses[c], size), row, c + 1);
        ++row;
    }

    grid->addWidget(caption(QStringLiteral("TCImageButton")), row, 0);
    for (int c = 0; c < 4; ++c) {
        auto* button = new TCImageButton;
        button->setFixedSize(92, 30);
        button->setImageFromFileNormalName(QStringLiteral("btn_pri"), QStringLiteral("btn_pri_press"), QStringLiteral("btn_pri_hover"), QStringLiteral("btn_pri_disable"));
        button->setTextWithName(QStringLiteral("推出"), QRectF(0, 0, 92, 30));
        pose(button, poses[c]);
        grid->addWidget(button, row, c + 1);
    }
    ++row;

    grid->addWidget(caption(QStringLiteral("IconATextButton")), row, 0);
    for (int c = 0; c < 4; ++c) {
        auto* button = new IconATextButton;
        button->setFixedSize(110, 24);
        // One image stands for all four states, so this row differs only in what the control
        // itself changes.
        button->setImageFromFileNormalName(QStringLiteral("ic_open"), QStringLiteral("ic_open"), QStringLiteral("ic_open"), QStringLiteral("ic_open"));
        button->setTextWithName(QStringLiteral("打开"), QRectF(0, 0, 24, 24));
        pose(button, poses[c]);
        grid->addWidget(button, row, c + 1);
    }
    ++row;

    grid->addWidget(caption(QStringLiteral("TabBarWButton")), row, 0);
    // Three columns only: the Disabled cell stays empty. The button is enabled before the pose is
    // applied.
    for (int c = 0; c < 3; ++c) {
        auto* button = new TabBarWButton;
        button->setFixedSize(96, 24);
        button->setTextWithName(QStringLiteral("全部"));
        button->setButtonEnabled(true);
        pose(button, poses[c]);
        grid->addWidget(button, row, c + 1);
    }
    ++row;

    grid->addWidget(caption(QStringLiteral("HMTrafficButtonsContainer")), row, 0);
    // In the order of the column headings, so "inactive" stands under the disabled one. "active"
    // has no branch below and shows the light as setup() leaves it.
    const char* trafficStates[] = {"active", "hover", "pressed", "inactive"};
    for (int c = 0; c < 4; ++c) {
        // A cell holds a strip of three lights, all in the same state, with a stretch at the end
        // to keep them together at the left.
        auto* strip = new QWidget;
        auto* layout = new QHBoxLayout(strip);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        for (const char* id : {"close", "minimize", "zoom"}) {
            auto* light = new HMTrafficButtonsContainer(QLatin1String(id));
            light->setFixedSize(12, 12);
            light->setup();
            const QString state = QLatin1String(trafficStates[c]);
            if (state == QLatin1String("hover"))
                light->hoverIn();
            else if (state == QLatin1String("inactive"))
                light->setInactiveState();
            else if (state == QLatin1String("pressed")) {
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(light, &press);
            }
            layout->addWidget(light);
        }
        layout->addStretch();
        grid->addWidget(strip, row, c + 1);
    }
    ++row;

    grid->addWidget(caption(QStringLiteral("QBHandButton")), row, 0);
    auto* link = new QBHandButton;
    link->setText(PublicUtilities::getOpenString(QStringLiteral("了解更多")).string);
    // Appended to the button's own style sheet, since setStyleSheet replaces the whole text and
    // would drop its other rules.
    link->setStyleSheet(link->styleSheet() + QStringLiteral("QPushButton { color: rgb(89,143,255); }"));
    grid->addWidget(link, row, 1);
    ++row;

    // From here on the columns are sample values, not the states named in the headings.
    const float values[] = {0, 35, 80, 99.6f};
    grid->addWidget(caption(QStringLiteral("QBProgressView")), row, 0);
    for (int c = 0; c < 4; ++c) {
        auto* progress = new QBProgressView;
        progress->setFixedSize(120, 6);
        progress->resize(120, 6);
        progress->changeProgressValue(values[c]);
        grid->addWidget(progress, row, c + 1);
    }
    ++row;
    grid->addWidget(caption(QStringLiteral("TMProgressView")), row, 0);
    const float tmValues[] = {10, 50, 60, 100};
    for (int c = 0; c < 4; ++c) {
        auto* progress = new TMProgressView;
        progress->setFixedSize(200, 8);
        progress->resize(200, 8);
        // A value is raised to 100 once one and a half times it passes 100. Here 60 gives 90 and
        // stays 60, while 100 gives 150 and is set as 100; a 70 would give 105 and fill the bar.
        progress->changeProgressValue(tmValues[c] * 300 / 200.0f > 100 ? 100 : tmValues[c]);
        grid->addWidget(progress, row, c + 1);
    }
    // Takes the size the grid asks for, so the sheet has its full extent before it is shown.
    sheet->adjustSize();
    return sheet;
}

} // namespace Gallery
