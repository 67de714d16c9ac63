/*
 * Checks how a window gets rounded corners: by a mask when it is not translucent, and by no mask
 * at all when it is. The second call also has to clear the mask set by the first.
 */
#include "ui/RoundedWindow.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(RoundedWindowTest, WithoutTranslucencyTheWindowIsCutToItsCorners)
{
    QWidget window;
    window.resize(200, 100);
    window.setAttribute(Qt::WA_TranslucentBackground, false);
    RoundedWindow::updateShape(&window, 8);
    const QRegion mask = window.mask();
    for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // With a radius of 8, (8, 0) is where the straight top edge begins, so the cut must not reach
    // it.
    for (const QPoint inside : {QPoint(100, 50), QPoint(8, 0), QPoint(0, 50), QPoint(199, 50)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();

    // With a compositor the translucent window paints its own corners.
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    RoundedWindow::updateShape(&window, 8);
    EXPECT_TRUE(window.mask().isEmpty());
}

} // namespace
