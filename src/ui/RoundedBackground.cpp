#include "ui/RoundedBackground.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace RoundedBackground {
namespace {

// The side of a corner piece in points: the arc, the inset, half the widest
// pen, and a point to spare.
int cornerSide(const AttachedWindow::Look& look)
{
    const qreal pen = std::max<qreal>(look.borderWidth, 0.5);
    return int(std::ceil(look.cornerRadius + look.borderWidth / 2.0 + pen / 2.0)) + 1;
}

using Key = std::tuple<bool, quint64, bool, quint64, qreal, qreal, qreal>;

Key keyOf(const AttachedWindow::Look& look, qreal ratio)
{
    return {look.backgroundColor.isValid(), look.backgroundColor.rgba64(), look.borderColor.isValid(), look.borderColor.rgba64(),
            look.borderWidth, look.cornerRadius, ratio};
}

std::mutex mutex;
std::map<Key, QImage> drawn;

// Between the corners the pieces keep two points each way: Qt fills a
// one-pixel source as a solid colour, which is the threaded path again.
constexpr int kMiddle = 2;

// Two corners and the middle between them, each way.
QImage draw(const AttachedWindow::Look& look, qreal ratio)
{
    const int side = 2 * cornerSide(look) + kMiddle;
    QImage pieces(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    pieces.setDevicePixelRatio(ratio);
    pieces.fill(Qt::transparent);
    QPainter painter(&pieces);
    paintPath(painter, QRectF(0, 0, side, side), look);
    return pieces;
}

QImage piecesFor(const AttachedWindow::Look& look, qreal ratio)
{
    const Key key = keyOf(look, ratio);
    {
        std::lock_guard lock(mutex);
        const auto found = drawn.find(key);
        if (found != drawn.end())
            return found->second;
    }
    // Drawn outside the lock: a warm-up drawing the same look is not waited for.
    QImage pieces = draw(look, ratio);
    std::lock_guard lock(mutex);
    return drawn.try_emplace(key, std::move(pieces)).first->second;
}

} // namespace

void prepare(const AttachedWindow::Look& look, qreal ratio)
{
    piecesFor(look, ratio);
}

void paint(QPainter& painter, const QRect& area, const AttachedWindow::Look& look, qreal ratio)
{
    const int c = cornerSide(look);
    if (ratio != std::floor(ratio) || area.width() < 2 * c + kMiddle || area.height() < 2 * c + kMiddle) {
        paintPath(painter, area, look);
        return;
    }
    const QImage pieces = piecesFor(look, ratio);
    // Source rectangles are in the pieces' pixels.
    const auto from = [ratio](int x, int y, int w, int h) { return QRectF(x * ratio, y * ratio, w * ratio, h * ratio); };
    const int left = area.left();
    const int top = area.top();
    const int right = area.left() + area.width() - c;
    const int bottom = area.top() + area.height() - c;
    const int across = area.width() - 2 * c;
    const int down = area.height() - 2 * c;
    const int far = c + kMiddle;
    painter.drawImage(QRectF(left, top, c, c), pieces, from(0, 0, c, c));
    painter.drawImage(QRectF(right, top, c, c), pieces, from(far, 0, c, c));
    painter.drawImage(QRectF(left, bottom, c, c), pieces, from(0, far, c, c));
    painter.drawImage(QRectF(right, bottom, c, c), pieces, from(far, far, c, c));
    painter.drawImage(QRectF(left + c, top, across, c), pieces, from(c, 0, kMiddle, c));
    painter.drawImage(QRectF(left + c, bottom, across, c), pieces, from(c, far, kMiddle, c));
    painter.drawImage(QRectF(left, top + c, c, down), pieces, from(0, c, c, kMiddle));
    painter.drawImage(QRectF(right, top + c, c, down), pieces, from(far, c, c, kMiddle));
    painter.drawImage(QRectF(left + c, top + c, across, down), pieces, from(c, c, kMiddle, kMiddle));
}

void paintPath(QPainter& painter, const QRectF& area, const AttachedWindow::Look& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = look.borderWidth / 2.0;
    QPainterPath path;
    path.addRoundedRect(area.adjusted(inset, inset, -inset, -inset), look.cornerRadius, look.cornerRadius);
    painter.fillPath(path, look.backgroundColor);
    if (look.borderWidth > 0) {
        QPen pen(look.borderColor);
        pen.setWidthF(qMax<qreal>(look.borderWidth, 0.5));
        painter.strokePath(path, pen);
    } else if (look.borderColor.alpha() > 0) {
        // A hairline keeps a borderless pane distinct from what lies below.
        QPen pen(look.borderColor);
        pen.setWidthF(0.5);
        painter.strokePath(path, pen);
    }
    painter.restore();
}

} // namespace RoundedBackground
