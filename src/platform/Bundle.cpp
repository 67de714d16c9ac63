#include "platform/Bundle.h"

#include "base/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

namespace {

// Renders the shared SVG at whatever size a view asks for.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(std::shared_ptr<QSvgRenderer> renderer) : renderer_(std::move(renderer)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        renderer_->render(painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new SvgIconEngine(renderer_); }

private:
    std::shared_ptr<QSvgRenderer> renderer_;
};

const QString kImageFolder = QStringLiteral(":/images");

} // namespace

QSizeF BundleImage::size() const
{
    return renderer_ ? QSizeF(renderer_->defaultSize()) : QSizeF();
}

void BundleImage::paint(QPainter& painter, const QRectF& target) const
{
    if (renderer_)
        renderer_->render(&painter, target);
}

QPixmap BundleImage::pixmap(const QSize& size, qreal devicePixelRatio) const
{
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    if (renderer_) {
        QPainter p(&pm);
        renderer_->render(&p, QRectF(QPointF(), QSizeF(size)));
    }
    return pm;
}

QPixmap BundleImage::tintedPixmap(const QSize& size, const QColor& color, qreal devicePixelRatio) const
{
    QPixmap pm = pixmap(size, devicePixelRatio);
    QPainter p(&pm);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRect(QPoint(), size), color);
    return pm;
}

QIcon BundleImage::icon() const
{
    return renderer_ ? QIcon(new SvgIconEngine(renderer_)) : QIcon();
}

Bundle::Bundle(QStringList resourceDirs) : dirs_(std::move(resourceDirs)) {}

Bundle::~Bundle() = default;

QString Bundle::pathForResource(const QString& name, const QString& type) const
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    static const QStringList subdirs{QString(), QStringLiteral("scripts/"), QStringLiteral("tools/")};
    for (const QString& dir : dirs_) {
        for (const QString& sub : subdirs) {
            const QFileInfo info(dir + QLatin1Char('/') + sub + file);
            if (info.isFile())
                return info.absoluteFilePath();
        }
    }
    return {};
}

BundleImage Bundle::load(const QString& name)
{
    BundleImage image;
    const QString path = kImageFolder + QLatin1Char('/') + name + QStringLiteral(".svg");
    if (!name.isEmpty() && QFileInfo::exists(path)) {
        auto renderer = std::make_shared<QSvgRenderer>(path);
        if (renderer->isValid()) {
            // Views draw it on the main thread, whichever thread parsed it.
            if (const QCoreApplication* app = QCoreApplication::instance(); app && renderer->thread() != app->thread())
                renderer->moveToThread(app->thread());
            image.name_ = name;
            image.renderer_ = std::move(renderer);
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
        if (!image.isNull() && !images_.contains(name))
            images_.insert(name, image);
    }
}
