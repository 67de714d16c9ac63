#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class QPainter;
class QRectF;
class QSvgRenderer;

// Artwork loaded by name from resources/images/<name>.svg (compiled into the
// program). A null image draws nothing. Drawn on whole pixels, it is drawn
// once per size, pixel ratio and opacity and copied from then on (every copy
// of one image shares those drawings; main thread): an SVG's antialiased
// fills cost far more than a copy, and Qt hands the larger ones to its
// thread pool and waits. Such a drawing stays inside its target, as a view's
// own bounds keep it: the faint pixel that antialiasing can spill past the
// edge of an image scaled off its grid is not drawn.
class BundleImage {
public:
    BundleImage() = default;

    bool isNull() const { return !art_; }
    QString name() const { return name_; }
    // The artwork's own size in points.
    QSizeF size() const;
    void paint(QPainter& painter, const QRectF& target) const;
    QPixmap pixmap(const QSize& size, qreal devicePixelRatio = 1.0) const;
    // The artwork as a template: every drawn pixel in one colour.
    QPixmap tintedPixmap(const QSize& size, const QColor& color, qreal devicePixelRatio = 1.0) const;
    QIcon icon() const;

private:
    friend class Bundle;
    struct Art;
    // The drawing kept for that size (in points), ratio and opacity.
    QPixmap drawn(const QSize& size, qreal devicePixelRatio, qreal opacity) const;

    QString name_;
    std::shared_ptr<Art> art_;
};

// Bundle resources: the installed share/zelvorn/ folder, else the source
// tree's resources/ folder.
class Bundle {
public:
    explicit Bundle(QStringList resourceDirs);
    ~Bundle();

    // Path of name.type (or name alone when type is empty) among the
    // resources and their scripts/ and tools/ folders; null when missing.
    QString pathForResource(const QString& name, const QString& type) const;
    BundleImage imageNamed(const QString& name) const;
    // Parses every image not loaded yet. For a worker: the window's first
    // use of an image then finds it parsed.
    void preload() const;

private:
    static BundleImage load(const QString& name);

    QStringList dirs_;
    mutable std::mutex mutex_;
    mutable QHash<QString, BundleImage> images_;
};
