// The window's language follows the desktop's. CTest runs the InEnglish
// and InChinese cases under LANG=en_US.UTF-8 and LANG=zh_CN.UTF-8 (and
// once with LANGUAGE naming Chinese before English).
#include "app/AboutViewController.h"
#include "base/InterfaceLanguage.h"
#include "app/MainViewController.h"
#include "statuspanel/StatusView.h"
#include "statuspanel/SystemActions.h"
#include "support/FindWidget.h"
#include "support/Sandbox.h"
#include "ui/ConfirmViewController.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using InterfaceLanguage::Language;

namespace {

// One UTF-16 unit from 0x4E00 to 0x9FFF, both ends included, is enough. An empty text gives false,
// and so does one made only of full-width punctuation: the question mark in 要关机吗？ lies outside the
// range, the characters before it inside.
bool hasChinese(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// What a person reads in a window: labels, button captions, tool tips.
QStringList textsOf(const QWidget* window)
{
    QStringList texts;
    // findChildren returns descendants only, so the window itself is put in first; otherwise its
    // own tool tip would be missed.
    QList<const QWidget*> widgets{window};
    for (const QWidget* child : window->findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        texts << widget->toolTip();
    }
    // Many widgets have no tool tip or caption, and each of those added an empty string above.
    texts.removeAll(QString());
    return texts;
}

// Asks SystemActions for the wording instead of repeating it here, so the question is checked with
// the text the program produces.
SystemActions::PowerQuestion shutDownQuestion()
{
    Power::Route route;
    route.action = Power::Action::ShutDown;
    return SystemActions::powerQuestion(route);
}

// Members are built from top to bottom, so the sandbox is there before the first window and goes
// away after the last. Both tests install the language before they make one of these.
struct Windows {
    Sandbox sandbox;
    MainViewController main;
    StatusView panel;
    AboutViewController about;
    // Has to stay above question, whose initialiser reads its three strings.
    SystemActions::PowerQuestion asked = shutDownQuestion();
    ConfirmViewController question{asked.title, asked.message, asked.actionTitle};

    QStringList texts() const { return textsOf(&main) + textsOf(&panel) + textsOf(&about) + textsOf(&question); }
};

// Qt's own words in its file dialog.
QString qtCancel()
{
    QFileDialog chooser;
    // With the native dialog there may be no Qt widgets to search; this option makes Qt build its
    // own, button box included. If no box is found the result is a null string, which fails the
    // comparison in the caller.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    const auto* buttons = chooser.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : QString();
}

// ASSERT_EQ can only be used in a function returning void. On a mismatch it leaves this function
// before install runs, while the calling test goes on.
void installFromDesktop(Language expected)
{
    ASSERT_EQ(InterfaceLanguage::fromDesktop(), expected) << "LANG=" << qgetenv("LANG").constData() << " LANGUAGE=" << qgetenv("LANGUAGE").constData();
    InterfaceLanguage::install(expected);
}

} // namespace

// The preference lists are passed in, so the result does not hang on the environment. Entries in
// neither language are skipped: fr-FR, zh-CN, en-US gives Chinese, because zh-CN is the first that
// counts. With no match at all, as for de-DE, C or an empty list, the answer is English.
TEST(InterfaceLanguageTest, TheFirstChineseOrEnglishPreferenceDecides)
{
    const struct {
        QStringList preferences;
        Language language;
    } cases[] = {
        {{QStringLiteral("zh-CN")}, Language::Chinese},
        {{QStringLiteral("zh-TW")}, Language::Chinese},
        {{QStringLiteral("zh-Hans-SG")}, Language::Chinese},
        {{QStringLiteral("en-US")}, Language::English},
        {{QStringLiteral("de-DE")}, Language::English},
        {{QStringLiteral("C")}, Language::English},
        {{}, Language::English},
        {{QStringLiteral("fr-FR"), QStringLiteral("zh-CN"), QStringLiteral("en-US")}, Language::Chinese},
        {{QStringLiteral("de-DE"), QStringLiteral("en-GB"), QStringLiteral("zh-CN")}, Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InterfaceLanguage::fromPreferences(c.preferences), c.language) << c.preferences.join(u',').toStdString();
}

TEST(InEnglish, TheWindowsSpeakEnglishThroughout)
{
    installFromDesktop(Language::English);
    Windows windows;
    const QStringList texts = windows.texts();
    // Every collected text is checked here, so a single untranslated label or tool tip in the four
    // windows fails the test.
    for (const QString& text : texts)
        EXPECT_FALSE(hasChinese(text)) << text.toStdString();
    EXPECT_EQ(findWidgetWith<QPushButton>(windows.main, "toolId", QStringLiteral("TaskManager"))->text(), QStringLiteral("Tasks"));
    EXPECT_EQ(findWidgetWith<QPushButton>(windows.main, "toolId", QStringLiteral("QuickVisit"))->text(), QStringLiteral("Quick Access"));
    // QStringList::contains compares whole strings: a label that merely includes one of these
    // words does not count.
    for (const char* expected : {"Quit", "Shut Down", "OK", "Shut down now?", "Welcome to Zelvorn", "Hide Icons"})
        EXPECT_TRUE(texts.contains(QLatin1String(expected))) << expected;
    EXPECT_EQ(qtCancel(), QStringLiteral("Cancel"));
}

TEST(InChinese, TheWindowsSpeakChineseAsWritten)
{
    installFromDesktop(Language::Chinese);
    Windows windows;
    const QStringList texts = windows.texts();
    EXPECT_EQ(findWidgetWith<QPushButton>(windows.main, "toolId", QStringLiteral("TaskManager"))->text(), QStringLiteral("任务管理"));
    for (const char* expected : {"退出", "关机", "好的", "要关机吗？", "欢迎使用 Zelvorn", "隐藏桌面图标"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // Only chosen words are ruled out, as Latin letters are legitimate in Chinese texts too, such
    // as the welcome line above.
    for (const char* english : {"Quit", "Tasks", "OK"})
        EXPECT_FALSE(texts.contains(QLatin1String(english))) << english;
    // This word comes from Qt and not from the program's windows, so it shows that Qt's own
    // strings changed language as well.
    EXPECT_EQ(qtCancel(), QStringLiteral("取消"));
}
