#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "support/Sandbox.h"
#include "ui/MStatusAttachedWindow.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/RoundedBackground.h"
#include "ui/StatusAttachedWindow.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// What is drawn once and copied at later paints (the windows' rounded
// backgrounds, the artwork) must come out as drawing it anew would.
namespace {

// A device of that size and ratio over a base colour (transparent for a
// composited window, the palette's colour without one), drawn into.
QImage drawnOver(const QSize& size, qreal ratio, const QColor& base, const std::function<void(QPainter&)>& draw)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(base);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The largest difference of one channel over the two images.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* other = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(one[x]) - qRed(other[x])), std::abs(qGreen(one[x]) - qGreen(other[x])),
                                std::abs(qBlue(one[x]) - qBlue(other[x])), std::abs(qAlpha(one[x]) - qAlpha(other[x]))});
        }
    }
    return largest;
}

TEST(DrawnOnceTest, RoundedBackgroundsFromPiecesMatchTheWholePath)
{
    Sandbox sandbox;
    struct Look {
        const char* name;
        AttachedWindow::Look look;
    };
    const Look looks[] = {
        {"panel", MStatusAttachedWindow::panelLook()},
        {"host", StatusAttachedWindow::hostLook(1500)},
        {"dialog", PopStatusAttachedWindow::popLook(1008)},
        {"light", AttachedWindow::lightLook(1500)},
    };
    // The panel, the main window's host, a small dialog, one too small for
    // the pieces; at a fractional ratio the whole path is drawn anyway.
    const QSize sizes[] = {{304, 247}, {482, 602}, {60, 31}, {12, 40}};
    for (const Look& look : looks) {
        for (const QSize size : sizes) {
            for (const qreal ratio : {1.0, 2.0, 1.5}) {
                // Over a composited window's transparent surface the pieces
                // give the path's pixels; over the palette's opaque colour
                // (no compositor) they are blended twice and round twice.
                const struct {
                    QColor base;
                    int tolerance;
                } bases[] = {{Qt::transparent, 1}, {QColor(239, 239, 239), 3}};
                for (const auto& [base, tolerance] : bases) {
                    const QImage pieces = drawnOver(size, ratio, base, [&](QPainter& painter) {
                        RoundedBackground::paint(painter, QRect(QPoint(), size), look.look, ratio);
                    });
                    const QImage path = drawnOver(size, ratio, base, [&](QPainter& painter) {
                        RoundedBackground::paintPath(painter, QRect(QPoint(), size), look.look);
                    });
                    EXPECT_LE(largestDifference(pieces, path), tolerance)
                        << look.name << " " << size.width() << "x" << size.height() << " at " << ratio << " over " << base.name().toStdString();
                }
            }
        }
    }
}

TEST(DrawnOnceTest, ArtworkCopiedFromItsDrawingMatchesDrawingItAnew)
{
    Sandbox sandbox;
    const QColor panel(49, 50, 53);
    // Overlapping shapes (a filled and stroked square, a ring crossed by a
    // line) show whether the opacity is applied to each shape, as a view
    // fading its image expects, or to the whole.
    for (const char* name : {"tab_Disabled", "tab_Night", "tab_setting"}) {
        const BundleImage image = Platform::current().bundle().imageNamed(QLatin1String(name));
        QSvgRenderer anew(QStringLiteral(":/images/%1.svg").arg(QLatin1String(name)));
        ASSERT_FALSE(image.isNull()) << name;
        for (const int side : {44, 24}) {
            for (const qreal ratio : {1.0, 2.0}) {
                for (const qreal opacity : {1.0, 0.8, 0.45}) {
                    // As a view draws it: into its whole bounds.
                    const QRectF target(0, 0, side, side);
                    const auto drawn = [&](const std::function<void(QPainter&)>& draw) {
                        return drawnOver(QSize(side, side), ratio, panel, [&](QPainter& painter) {
                            painter.setOpacity(opacity);
                            draw(painter);
                        });
                    };
                    // Twice: the second paint copies what the first drew.
                    drawn([&](QPainter& painter) { image.paint(painter, target); });
                    const QImage copied = drawn([&](QPainter& painter) { image.paint(painter, target); });
                    const QImage direct = drawn([&](QPainter& painter) { anew.render(&painter, target); });
                    // Blended onto the view in two steps, it rounds twice.
                    EXPECT_LE(largestDifference(copied, direct), 2) << name << " " << side << " at " << ratio << ", opacity " << opacity;
                }
            }
        }
        // Off whole pixels, or scaled, it is drawn anew.
        const auto scaled = [&](const std::function<void(QPainter&)>& draw) {
            return drawnOver(QSize(40, 40), 1.0, panel, [&](QPainter& painter) {
                painter.scale(1.5, 1.5);
                draw(painter);
            });
        };
        EXPECT_EQ(scaled([&](QPainter& painter) { image.paint(painter, QRectF(0.5, 0.5, 24, 24)); }),
                  scaled([&](QPainter& painter) { anew.render(&painter, QRectF(0.5, 0.5, 24, 24)); }))
            << name;
    }
}

} // namespace
