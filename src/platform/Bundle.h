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
// program). A null image draws nothing.
class BundleImage {
public:
    BundleImage() = default;

    bool isNull() const { return !renderer_; }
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
    QString name_;
    std::shared_ptr<QSvgRenderer> renderer_;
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
