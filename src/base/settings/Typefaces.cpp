/*
 * Converts between fonts and the names stored in the settings file, and builds the program's
 * typefaces from them. A name is a family with an optional weight word at its end; writing and
 * reading share one table of those words, so they stay in step. regular(), light() and bold() read
 * the stored name on each call and fall back to the default family, while the default functions
 * build from the fixed family.
 */
#include "base/settings/Typefaces.h"

#include "base/settings/SettingsStore.h"

#include <QFontDatabase>
#include <QHash>

#include <mutex>

namespace Typefaces {
namespace {

const QString kFamily = QStringLiteral("Noto Sans CJK SC");

struct WeightWord {
    const char* word;
    QFont::Weight weight;
};
// A weight added here is both written by fontName() and recognised by fontWithName().
constexpr WeightWord kWeights[] = {{"Light", QFont::Light}, {"Bold", QFont::Bold}};

QFont fromStored(const QString& name, qreal pointSize, QFont::Weight fallbackWeight)
{
    // With no stored name the weight comes from the caller; otherwise the name alone decides it.
    if (name.isEmpty()) {
        QFont font;
        font.setPointSizeF(pointSize);
        font.setWeight(fallbackWeight);
        return font;
    }
    return fontWithName(name, pointSize);
}

// The font database answers by listing every family, and views ask for
// their typefaces each time they are built; the families installed when a
// name is first asked about are the ones the run uses.
bool isFamily(const QString& name)
{
    static std::mutex mutex;
    static QHash<QString, bool> known;
    {
        // The lock is dropped during the slow database query. Two threads may then both ask about
        // a new name, but the second insert merely replaces the first.
        std::lock_guard lock(mutex);
        if (const auto found = known.constFind(name); found != known.constEnd())
            return *found;
    }
    const bool family = QFontDatabase::hasFamily(name);
    std::lock_guard lock(mutex);
    known.insert(name, family);
    return family;
}

} // namespace

QString fontName(const QFont& font)
{
    for (const WeightWord& w : kWeights) {
        // The match is exact: a DemiBold font is stored under its bare family and loses its
        // weight.
        if (font.weight() == w.weight)
            return font.family() + QLatin1Char(' ') + QLatin1String(w.word);
    }
    return font.family();
}

QFont fontWithName(const QString& name, qreal pointSize)
{
    QFont font;
    font.setPointSizeF(pointSize);
    // The whole name is tried first, so an installed family whose own name ends in " Light" is not
    // split.
    if (isFamily(name)) {
        font.setFamily(name);
        return font;
    }
    for (const WeightWord& w : kWeights) {
        const QString suffix = QLatin1Char(' ') + QLatin1String(w.word);
        if (name.endsWith(suffix)) {
            // "Noto Sans CJK SC Light" becomes family "Noto Sans CJK SC" with weight Light.
            font.setFamily(name.chopped(suffix.size()));
            font.setWeight(w.weight);
            return font;
        }
    }
    // Neither installed nor ending in a known word: the name is set as it is, and Qt substitutes a
    // font if it has none.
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
