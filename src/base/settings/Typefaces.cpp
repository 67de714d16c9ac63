#include "base/settings/Typefaces.h"

#include "base/settings/SettingsStore.h"

#include <QFontDatabase>

namespace Typefaces {
namespace {

const QString kFamily = QStringLiteral("Noto Sans CJK SC");

struct WeightWord {
    const char* word;
    QFont::Weight weight;
};
constexpr WeightWord kWeights[] = {{"Light", QFont::Light}, {"Bold", QFont::Bold}};

QFont fromStored(const QString& name, qreal pointSize, QFont::Weight fallbackWeight)
{
    if (name.isEmpty()) {
        QFont font;
        font.setPointSizeF(pointSize);
        font.setWeight(fallbackWeight);
        return font;
    }
    return fontWithName(name, pointSize);
}

} // namespace

QString fontName(const QFont& font)
{
    for (const WeightWord& w : kWeights) {
        if (font.weight() == w.weight)
            return font.family() + QLatin1Char(' ') + QLatin1String(w.word);
    }
    return font.family();
}

QFont fontWithName(const QString& name, qreal pointSize)
{
    QFont font;
    font.setPointSizeF(pointSize);
    if (QFontDatabase::hasFamily(name)) {
        font.setFamily(name);
        return font;
    }
    for (const WeightWord& w : kWeights) {
        const QString suffix = QLatin1Char(' ') + QLatin1String(w.word);
        if (name.endsWith(suffix)) {
            font.setFamily(name.chopped(suffix.size()));
            font.setWeight(w.weight);
            return font;
        }
    }
    font.setFamily(name);
    return font;
}

QFont regular(qreal pointSize)
{
    return fromStored(PublicUtilities::getRegularFontName(), pointSize, QFont::Normal);
}

QFont light(qreal pointSize)
{
    return fromStored(PublicUtilities::getLightFontName(), pointSize, QFont::Light);
}

QFont bold(qreal pointSize)
{
    return fromStored(PublicUtilities::getBoldFontName(), pointSize, QFont::Bold);
}

QFont defaultRegular()
{
    return fontWithName(kFamily, 13);
}

QFont defaultLight()
{
    return fontWithName(kFamily + QStringLiteral(" Light"), 13);
}

QFont defaultBold()
{
    return fontWithName(kFamily + QStringLiteral(" Bold"), 13);
}

} // namespace Typefaces
