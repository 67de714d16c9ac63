/*
 * Grabs a widget as a picture, sets it on a larger canvas, either transparent or with a gradient,
 * and writes that as a PNG, creating the folder first.
 */
#include "app/Screenshots.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace Screenshots {

bool save(QWidget* widget, const QString& dir, const QString& name, bool backdrop)
{
    widget->ensurePolished();
    const QPixmap shot = widget->grab();
    // The extra 48 pixels leave a margin of 24 on every side.
    QImage image(shot.size() + QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (backdrop) {
        QLinearGradient gradient(0, 0, image.width(), image.height());
        gradient.setColorAt(0, QColor(0x9F, 0xB6, 0xE8));
        gradient.setColorAt(1, QColor(0x6C, 0x7F, 0xB8));
        painter.fillRect(image.rect(), gradient);
    }
    painter.drawPixmap(24, 24, shot);
    painter.end();
    QDir().mkpath(dir);
    return image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace Screenshots
