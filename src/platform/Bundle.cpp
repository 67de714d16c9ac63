/*
 * Looks up resource files by name and draws SVG artwork from shared, cached pixmaps. Bundle parses
 * an SVG once into an Art and keeps the image by name; copies of that BundleImage point to the
 * same Art, so a drawing made for one view serves the others. Painting copies a cached drawing
 * when the target falls on whole pixels and renders the SVG otherwise. The mutex guards only the
 * table of images: the drawings inside an Art have no lock.
 */
#include "platform/Bundle.h"

#include "base/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

struct BundleImage::Art {
    explicit Art(const QString& path) : renderer(path) {}
    QSvgRenderer renderer;
    struct Key {
        QSize size;
        qreal ratio;
        qreal opacity;
        bool operator==(const Key&) const = default;
    };
    // Mixes the same values that operator== compares, so equal keys hash alike. Opacity is part of
    // the key: a fade makes a new drawing for each step.
    friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.size.width(), key.size.height(), key.ratio, key.opacity); }
    QHash<Key, QPixmap> drawn;
};

namespace {

// Views ask for an image at the few sizes they show it; a view that keeps
// resizing one does not keep every size.
constexpr qsizetype kMostDrawings = 8;

// The shared drawings, at whatever size a view asks for.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(BundleImage image) : image_(std::move(image)) {}
    // Mode and state are ignored, so a disabled icon looks like a normal one.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        image_.paint(*painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new SvgIconEngine(image_); }

private:
    BundleImage image_;
};

const QString kImageFolder = QStringLiteral(":/images");

} // namespace

QSizeF BundleImage::size() const
{
    return art_ ? QSizeF(art_->renderer.defaultSize()) : QSizeF();
}

// Needs a non-null image: art_ is used unchecked, so callers test it first. A size of 24x24 at
// ratio 2 gives a 48x48 pixel pixmap that is still painted in 24x24 coordinates.
QPixmap BundleImage::drawn(const QSize& size, qreal devicePixelRatio, qreal opacity) const
{
    const Art::Key key{size, devicePixelRatio, opacity};
    auto found = art_->drawn.constFind(key);
    if (found != art_->drawn.constEnd())
        return *found;
    // A ninth distinct key empties the whole table, then becomes its only entry.
    if (art_->drawn.size() >= kMostDrawings)
        art_->drawn.clear();
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    {
        // Each shape is blended at the opacity, as when drawn straight onto
        // the view; copying the result over the view gives the same pixels.
        QPainter p(&pm);
        p.setOpacity(opacity);
        art_->renderer.render(&p, QRectF(QPointF(), QSizeF(size)));
    }
    art_->drawn.insert(key, pm);
    return pm;
}

void BundleImage::paint(QPainter& painter, const QRectF& target) const
{
    if (!art_)
        return;
    // Only the position on the device matters: a target at x 0.5 under a translation of 10.5 lands
    // on 11 and can be copied, while a width of 16.5 cannot.
    const QRectF placed = painter.transform().mapRect(target);
    const bool wholePixels = placed == QRectF(placed.toRect()) && !placed.isEmpty();
    // Scaling or rotating would resample a finished pixmap, and other composition modes can give a
    // different result for one flattened copy than for shape after shape, so these cases render
    // directly.
    if (painter.transform().type() > QTransform::TxTranslate || !wholePixels || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        art_->renderer.render(&painter, target);
        return;
    }
    const QPixmap pm = drawn(target.size().toSize(), painter.device()->devicePixelRatio(), painter.opacity());
    painter.save();
    // The opacity is already in the drawing; applied again, 0.5 would come out as 0.25.
    painter.setOpacity(1.0);
    painter.drawPixmap(target.topLeft(), pm);
    painter.restore();
}

// A null image gives a transparent pixmap of the full size, so callers can paint on the result
// without a check.
QPixmap BundleImage::pixmap(const QSize& size, qreal devicePixelRatio) const
{
    if (art_)
        return drawn(size, devicePixelRatio, 1.0);
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap BundleImage::tintedPixmap(const QSize& size, const QColor& color, qreal devicePixelRatio) const
{
    QPixmap pm = pixmap(size, devicePixelRatio);
    QPainter p(&pm);
    // SourceIn keeps the coverage already in the pixmap and replaces its colour: an edge pixel at
    // half alpha stays at half alpha under an opaque tint. Painting detaches pm from the cached
    // drawing, which keeps its own colours.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRect(QPoint(), size), color);
    return pm;
}

QIcon BundleImage::icon() const
{
    return art_ ? QIcon(new SvgIconEngine(*this)) : QIcon();
}

Bundle::Bundle(QStringList resourceDirs) : dirs_(std::move(resourceDirs)) {}

Bundle::~Bundle() = default;

QString Bundle::pathForResource(const QString& name, const QString& type) const
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    static const QStringList subdirs{QString(), QStringLiteral("scripts/"), QStringLiteral("tools/")};
    // The first folder is searched completely before the next: "run" with type "sh" tries run.sh,
    // scripts/run.sh and tools/run.sh in it.
    for (const QString& dir : dirs_) {
        for (const QString& sub : subdirs) {
            const QFileInfo info(dir + QLatin1Char('/') + sub + file);
            if (info.isFile())
                return info.absoluteFilePath();
        }
    }
    return {};
}

// Touches no member of Bundle, so it can run with or without the lock. An empty name, a missing
// file and an invalid SVG all give a null image.
BundleImage Bundle::load(const QString& name)
{
    BundleImage image;
    const QString path = kImageFolder + QLatin1Char('/') + name + QStringLiteral(".svg");
    if (!name.isEmpty() && QFileInfo::exists(path)) {
        auto art = std::make_shared<BundleImage::Art>(path);
        if (art->renderer.isValid()) {
            // Views draw it on the main thread, whichever thread parsed it.
            if (const QCoreApplication* app = QCoreApplication::instance(); app && art->renderer.thread() != app->thread())
                art->renderer.moveToThread(app->thread());
            image.name_ = name;
            image.art_ = std::move(art);
        }
    }
    return image;
}

BundleImage Bundle::imageNamed(const QString& name) const
{
    std::lock_guard lock(mutex_);
    auto found = images_.constFind(name);
    if (found != images_.constEnd())
        return *found;
    const BundleImage image = load(name);
    if (image.isNull())
        qCWarning(lcPlatform).noquote() << "No image named" << name;
    // Null images are kept too, so a missing name is looked up and warned about once.
    images_.insert(name, image);
    return image;
}

void Bundle::preload() const
{
    for (const QString& file : QDir(kImageFolder).entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        const QString name = file.chopped(4);
        {
            std::lock_guard lock(mutex_);
            if (images_.contains(name))
                continue;
        }
        // Parsed outside the lock, so the window never waits for a parse
        // it did not ask for.
        const BundleImage image = load(name);
        std::lock_guard lock(mutex_);
        // Another thread may have loaded the name during the parse. The first image stays, so that
        // copies handed out earlier and later share one Art. Failures are left for imageNamed() to
        // report.
        if (!image.isNull() && !images_.contains(name))
            images_.insert(name, image);
    }
}
