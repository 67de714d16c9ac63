/*
 * Checks the image buttons' look and click behaviour in their normal, pressed, hovered and
 * disabled states. The tests bring a button into a state through simulated mouse events or its
 * setters, then read back the image name, colours, label geometry or emitted signals. Two switches
 * matter throughout: the button's own click flag, set with setButtonEnabled, and Qt's setEnabled;
 * either one can make the disabled image appear. Most images are given by name in the order
 * normal, press, hover, disable.
 */
#include "base/format/Format.h"
#include "ui/IconATextButton.h"
#include "ui/TCImageButton.h"
#include "ui/TabBarWButton.h"
#include "ui/TextImageButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using State = ImageButton::State;

// Sends no release, so the button stays pressed while the test reads its state.
void press(QWidget* w)
{
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
}

// Sets the flag directly, with no pointer involved; real enter and leave events have their own
// test at the end.
void hover(ImageButton* b)
{
    b->setIsFocus(true);
}

// The normal image is passed separately because it need not share the stem of the others:
// btn_secl_normal goes with btn_secl_press, btn_secl_hover and btn_secl_disable.
std::unique_ptr<TextImageButton> textButton(const QString& normal, const QString& base)
{
    auto button = std::make_unique<TextImageButton>();
    button->resize(96, 30);
    button->setImageFromFileNormalName(normal, base + QStringLiteral("_press"), base + QStringLiteral("_hover"), base + QStringLiteral("_disable"));
    button->setTextWithName(QStringLiteral("完成"), 12);
    return button;
}

TEST(TextImageButtonTest, CaptionColourFollowsTheImageNames)
{
    struct Case {
        const char* normal;
        const char* base;
        State state;
        QColor caption;
        const char* image;
    };
    // The caption colour depends on both the image family and the state. A pressed btn_pri keeps
    // white but at 0.4 opacity, a pressed btn_sec turns blue, and btn_secl keeps one grey until it
    // is disabled.
    const Case cases[] = {
        {"btn_pri", "btn_pri", State::Normal, getColor(255, 255, 255, 1), "btn_pri"},
        {"btn_pri", "btn_pri", State::Active, getColor(255, 255, 255, 0.4f), "btn_pri_press"},
        {"btn_pri", "btn_pri", State::Hover, getColor(255, 255, 255, 1), "btn_pri_hover"},
        {"btn_pri", "btn_pri", State::Disabled, getColor(139, 147, 176, 1), "btn_pri_disable"},
        {"btn_sec", "btn_sec", State::Normal, getColor(51, 57, 81, 1), "btn_sec"},
        {"btn_sec", "btn_sec", State::Active, getColor(0, 195, 248, 1), "btn_sec_press"},
        {"btn_sec", "btn_sec", State::Hover, getColor(0, 195, 248, 1), "btn_sec_hover"},
        {"btn_secl_normal", "btn_secl", State::Normal, getColor(102, 102, 102, 1), "btn_secl_normal"},
        {"btn_secl_normal", "btn_secl", State::Active, getColor(102, 102, 102, 1), "btn_secl_press"},
        {"btn_secl_normal", "btn_secl", State::Hover, getColor(102, 102, 102, 1), "btn_secl_hover"},
        {"btn_secl_normal", "btn_secl", State::Disabled, getColor(139, 147, 176, 1), "btn_secl_disable"},
    };
    for (const Case& c : cases) {
        // A new button for each row, so a press or hover from one row cannot carry over to the
        // next.
        auto button = textButton(QLatin1String(c.normal), QLatin1String(c.base));
        switch (c.state) {
        case State::Active:
            press(button.get());
            break;
        case State::Hover:
            hover(button.get());
            break;
        case State::Disabled:
            button->setButtonEnabled(false);
            break;
        case State::Normal:
            break;
        }
        const std::string what = std::string(c.normal) + " state " + std::to_string(int(c.state));
        EXPECT_EQ(button->drawState(), c.state) << what;
        EXPECT_EQ(button->currentImageName(), QLatin1String(c.image)) << what;
        EXPECT_EQ(button->captionColor(), c.caption) << what;
        // captionColor is what the button reports; this checks that the colour also reached the
        // label.
        EXPECT_EQ(button->textField()->palette().color(QPalette::WindowText), c.caption) << what;
        // The role the label really draws its text with.
        EXPECT_EQ(button->textField()->palette().color(button->textField()->foregroundRole()), c.caption) << what;
    }
}

TEST(TextImageButtonTest, CaptionLabelIsMadeOnceAndSizedByFont)
{
    // Font size and the label height expected for it.
    const std::pair<qreal, int> cases[] = {{16, 18}, {12, 17}};
    for (const auto& [size, height] : cases) {
        auto button = textButton(QStringLiteral("btn_pri"), QStringLiteral("btn_pri"));
        button->resize(96, 30);
        TextImageButton fresh;
        fresh.resize(96, 30);
        fresh.setImageFromFileNormalName(QStringLiteral("btn_pri"), QStringLiteral("btn_pri_press"), QStringLiteral("btn_pri_hover"), QStringLiteral("btn_pri_disable"));
        fresh.setTextWithName(QStringLiteral("安装更新"), size);
        QLabel* label = fresh.textField();
        EXPECT_EQ(label->height(), height);
        // The label sits one pixel above the middle, with integer division: (30 - 18) / 2 - 1 and
        // (30 - 17) / 2 - 1 both give 5.
        EXPECT_EQ(label->y(), (30 - height) / 2 - 1);
        // A second call with a much larger size must reuse the same label and leave its height
        // alone.
        fresh.setTextWithName(QStringLiteral("稍后提醒"), 30);
        EXPECT_EQ(fresh.textField(), label);
        EXPECT_EQ(label->text(), QStringLiteral("稍后提醒"));
        EXPECT_EQ(label->height(), height) << "later calls only change the text";
    }
}

TEST(ImageButtonTest, ClickFlagFalseDrawsDisabledAndSendsNothing)
{
    auto button = textButton(QStringLiteral("btn_pri"), QStringLiteral("btn_pri"));
    QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
    button->setButtonEnabled(false);
    // The click flag is separate from Qt's enabled state: the widget still counts as enabled for
    // Qt although it draws disabled and swallows clicks.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_pri_disable"));
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button->isTracking());

    button->setButtonEnabled(true);
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_pri")) << "tracking ends with the click";

    // The click flag is true again here, so the disabled image now comes from Qt's state alone.
    button->setEnabled(false);
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_pri_disable"));
}

TEST(ImageButtonTest, ClickFlagStartsTrueExceptForTabButtons)
{
    EXPECT_TRUE(TCImageButton().buttonEnabled());
    EXPECT_TRUE(IconATextButton().buttonEnabled());
    EXPECT_TRUE(TextImageButton().buttonEnabled());

    TabBarWButton tab;
    tab.resize(96, 24);
    tab.setTextWithName(QStringLiteral("全部"));
    QSignalSpy clicks(&tab, &QAbstractButton::clicked);
    // A tab button has to be switched on with setButtonEnabled before it sends clicks. The spy
    // keeps counting across both attempts, so the total of 1 below belongs to the second click.
    EXPECT_FALSE(tab.buttonEnabled());
    QTest::mouseClick(&tab, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 0);
    tab.setButtonEnabled(true);
    QTest::mouseClick(&tab, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(tab.captionColor(), getColor(45, 45, 45, 1));
    EXPECT_EQ(tab.fillColor(), QColor(Qt::white));
    tab.setIsFocus(true);
    EXPECT_EQ(tab.fillColor(), getColor(109, 194, 245, 1));
    // The focus flag was set just before, so this also shows that the pressed colour wins over the
    // focused one.
    press(&tab);
    EXPECT_EQ(tab.fillColor(), getColor(137, 211, 243, 1));
}

TEST(ImageButtonTest, TrackedClicksAreTold)
{
    // Declared before the buttons because the record lambda holds a reference to it; it also keeps
    // the order in which they reported.
    QList<QAbstractButton*> told;
    const auto record = [&told](QAbstractButton* button, QMouseEvent*) { told << button; };
    TCImageButton tc;
    tc.resize(92, 30);
    tc.setImageFromFileNormalName(QStringLiteral("btn_pri"), QStringLiteral("btn_pri_press"), QStringLiteral("btn_pri_hover"), QStringLiteral("btn_pri_disable"));
    tc.setTextWithName(QStringLiteral("推出"), QRectF(0, 0, 92, 30));
    QObject::connect(&tc, &ImageButton::trackedClickReleased, &tc, record);
    IconATextButton icon;
    icon.resize(110, 24);
    icon.setImageFromFileNormalName(QStringLiteral("ic_open"), QStringLiteral("ic_open"), QStringLiteral("ic_open"), QStringLiteral("ic_open"));
    icon.setTextWithName(QStringLiteral("打开"), QRectF(0, 0, 24, 24));
    QObject::connect(&icon, &ImageButton::trackedClickReleased, &icon, record);

    QTest::mouseClick(&tc, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(5, 5));
    tc.setButtonEnabled(false);
    QTest::mouseClick(&tc, Qt::LeftButton, {}, QPoint(5, 5));
    // Three clicks but two entries: the last came after the click flag was turned off and must not
    // be told.
    EXPECT_EQ(told, (QList<QAbstractButton*>{&tc, &icon}));

    // 4 narrower than the 92 given for both the button and its caption.
    EXPECT_EQ(tc.dstRect(), QRectF(0, 0, 88, 30));
    EXPECT_EQ(tc.captionColor(), QColor(Qt::gray));
    EXPECT_EQ(icon.captionColor(), QColor(Qt::black));
    // The label starts at x 20 and takes the button's full size of 110 by 24, not the 24 by 24
    // rectangle passed with the text.
    EXPECT_EQ(icon.textField()->geometry(), QRect(20, 0, 110, 24));
}

TEST(ImageButtonTest, HoverFollowsThePointerOnlyWhileEnabled)
{
    auto button = textButton(QStringLiteral("btn_pri"), QStringLiteral("btn_pri"));
    // Sent straight to the button, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button.get(), &enter);
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_pri_hover"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button.get(), &leave);
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_pri"));

    // The leave event has already cleared the hover, so a true flag below could only come from the
    // second enter.
    button->setEnabled(false);
    QApplication::sendEvent(button.get(), &enter);
    EXPECT_FALSE(button->isFocus());
}

} // namespace
