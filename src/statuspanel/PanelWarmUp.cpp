#include "statuspanel/PanelWarmUp.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/settings/SettingsStore.h"
#include "base/settings/Typefaces.h"
#include "switches/SwitchStates.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QList>

namespace {

// Two of the panel's own captions, in the window's language, so the glyphs
// (and fallback fonts) it will show are the ones loaded; one at a time on
// the main thread, each a short turn.
QStringList samples()
{
    return {QCoreApplication::translate("StatusView", "主窗口"), QCoreApplication::translate("StatusView", "设置")};
}

void measureOnMain(QList<QFont> fonts, const QStringList& texts, qsizetype text = 0)
{
    if (fonts.isEmpty())
        return;
    QFontMetrics(fonts.first()).horizontalAdvance(texts[text]);
    if (++text == texts.size()) {
        fonts.removeFirst();
        text = 0;
    }
    Dispatch::main([fonts = std::move(fonts), texts, text] { measureOnMain(fonts, texts, text); }, qApp);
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
        [texts](QList<QFont> fonts) { measureOnMain(std::move(fonts), texts); });
    queue.async([] {
        SwitchStates::prepareFollowing();
        Platform::current().bundle().preload();
    });
}
