#include "statuspanel/PanelWarmUp.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "platform/SwitchBackend.h"
#include "shell/Dispatch.h"
#include "shell/settings/SettingsStore.h"
#include "shell/settings/Typefaces.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QList>

namespace {

// Both scripts the panel writes in, so the fallbacks a caption needs load
// too; one at a time on the main thread, each a short turn.
const QStringList kSamples{QStringLiteral("Settings 0123"), QStringLiteral("开关设置")};

void measureOnMain(QList<QFont> fonts, qsizetype sample = 0)
{
    if (fonts.isEmpty())
        return;
    QFontMetrics(fonts.first()).horizontalAdvance(kSamples[sample]);
    if (++sample == kSamples.size()) {
        fonts.removeFirst();
        sample = 0;
    }
    Dispatch::main([fonts = std::move(fonts), sample] { measureOnMain(fonts, sample); }, qApp);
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
    Dispatch::SerialQueue& queue = Dispatch::queue(QStringLiteral("warm-up"));
    Dispatch::onResult(queue, qApp,
        [names, application] {
            QList<QFont> fonts{application};
            for (const QString& name : names) {
                if (!name.isEmpty())
                    fonts << Typefaces::fontWithName(name, application.pointSizeF());
            }
            for (const QFont& font : std::as_const(fonts))
                QFontMetrics(font).horizontalAdvance(kSamples.join(QLatin1Char(' ')));
            return fonts;
        },
        [](QList<QFont> fonts) { measureOnMain(std::move(fonts)); });
    queue.async([] {
        Platform::current().switchBackend().prepareWatch();
        Platform::current().bundle().preload();
    });
}
