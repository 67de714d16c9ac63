/*
 * Follows a note from its showing to its replacement and its removal after a time. QPointer turns
 * null when its object is deleted, which makes the deletion visible.
 */
#include "ui/TransientNote.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TransientNoteTest, ShowsInTheWindowReplacesTheLastAndGoes)
{
    QWidget window;
    window.resize(480, 300);
    auto* button = new QWidget(&window);
    window.show();

    QPointer<TransientNote> first = TransientNote::show(button, QStringLiteral("未找到系统设置工具。"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), &window) << "the note belongs to the whole window, not the button";
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(window.rect().contains(first->geometry()));

    QPointer<TransientNote> second = TransientNote::show(&window, QStringLiteral("无法睡眠：系统拒绝了请求。"));
    EXPECT_FALSE(first) << "one note at a time";
    EXPECT_EQ(TransientNote::current(button), second.data());
    EXPECT_EQ(second->text(), QStringLiteral("无法睡眠：系统拒绝了请求。"));

    // The extra two seconds allow for a slow machine. A null anchor has no window, so no note is
    // made.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second; }, TransientNote::kShownMs + 2000));
    EXPECT_EQ(TransientNote::show(nullptr, QStringLiteral("x")), nullptr);
}

} // namespace
