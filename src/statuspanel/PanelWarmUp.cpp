#include "statuspanel/PanelWarmUp.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/settings/SettingsStore.h"
#include "base/settings/Typefaces.h"
#include "statuspanel/StatusView.h"
#include "switches/SwitchStates.h"
#include "ui/MStatusAttachedWindow.h"
#include "ui/RoundedBackground.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QScreen>

#include <memory>

namespace {

// Two of the panel's own captions, in the window's language, so the glyphs
// (and fallback fonts) it will show are the ones loaded; one at a time on
// the main thread, each a short turn.
QStringList samples()
{
    return {QCoreApplication::translate("StatusView", "主窗口"), QCoreApplication::translate("StatusView", "设置")};
}

// The panel drawn offscreen a strip a turn: each turn draws less than a row
// of the switch grid, under a millisecond.
constexpr int kRehearsalStrips = 10;

void rehearseStrip(MStatusAttachedWindow* window, std::shared_ptr<QImage> canvas, int strip)
{
    if (strip == kRehearsalStrips) {
        delete window;
        return;
    }
    const int top = window->height() * strip / kRehearsalStrips;
    const int bottom = window->height() * (strip + 1) / kRehearsalStrips;
    window->render(canvas.get(), QPoint(0, top), QRegion(0, top, window->width(), bottom - top),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    Dispatch::main([window, canvas = std::move(canvas), strip] { rehearseStrip(window, canvas, strip + 1); }, window);
}

// The first paint of the panel, made once on a rehearsal of it: its
// artwork is then drawn at the sizes the panel shows it, the glyphs of its
// captions at the sizes they were fitted to, and the style has painted
// each kind of control.
void rehearse()
{
    auto* window = new MStatusAttachedWindow(nullptr, QPointF(), nullptr, 1, 5.0);
    window->host(new StatusView(window, StatusView::Role::Rehearsal));
    // The kind of surface the shown panel paints into.
    const bool translucent = window->testAttribute(Qt::WA_TranslucentBackground);
    auto canvas = std::make_shared<QImage>(window->size() * window->devicePixelRatioF(),
                                           translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    canvas->setDevicePixelRatio(window->devicePixelRatioF());
    canvas->fill(Qt::transparent);
    Dispatch::main([window, canvas = std::move(canvas)] { rehearseStrip(window, canvas, 0); }, window);
}

// The rehearsal waits for both halves of the warm-up: without the loaded
// typefaces its turns would load them, without the parsed artwork parse it.
class Join {
public:
    explicit Join(int parts) : left_(parts) {}
    void partDone()
    {
        if (--left_ == 0)
            rehearse();
    }

private:
    int left_;
};

void measureOnMain(QList<QFont> fonts, const QStringList& texts, std::shared_ptr<Join> join, qsizetype text = 0)
{
    if (fonts.isEmpty()) {
        join->partDone();
        return;
    }
    QFontMetrics(fonts.first()).horizontalAdvance(texts[text]);
    if (++text == texts.size()) {
        fonts.removeFirst();
        text = 0;
    }
    Dispatch::main([fonts = std::move(fonts), texts, join = std::move(join), text] { measureOnMain(fonts, texts, join, text); }, qApp);
}

} // namespace

void PanelWarmUp::start()
{
    static bool started = false;
    if (started || !qApp)
        return;
    started = true;
    // The settings are read here, the font database is asked on the worker.
    const QStringList names{PublicUtilities::getRegularFontName(), PublicUtilities::getLightFontName(), PublicUtilities::getBoldFontName()};
    const QFont application = QApplication::font();
    const QStringList texts = samples();
    Dispatch::SerialQueue& queue = Dispatch::queue(QStringLiteral("warm-up"));
    auto join = std::make_shared<Join>(2);
    Dispatch::onResult(queue, qApp,
        [names, application, texts] {
            QList<QFont> fonts{application};
            // The sizes the panel's style sheet gives its captions and title.
            for (const qreal points : {10.0, 13.0}) {
                fonts << application;
                fonts.last().setPointSizeF(points);
            }
            for (const QString& name : names) {
                if (!name.isEmpty())
                    fonts << Typefaces::fontWithName(name, application.pointSizeF());
            }
            for (const QFont& font : std::as_const(fonts))
                QFontMetrics(font).horizontalAdvance(texts.join(QLatin1Char(' ')));
            return fonts;
        },
        [texts, join](QList<QFont> fonts) { measureOnMain(std::move(fonts), texts, join); });
    QList<qreal> ratios;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (!ratios.contains(screen->devicePixelRatio()))
            ratios << screen->devicePixelRatio();
    }
    Dispatch::afterWork(queue, qApp,
        [ratios] {
            SwitchStates::prepareFollowing();
            Platform::current().bundle().preload();
            for (const qreal ratio : ratios)
                RoundedBackground::prepare(MStatusAttachedWindow::panelLook(), ratio);
        },
        [join] { join->partDone(); });
}
