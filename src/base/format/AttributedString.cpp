/*
 * Finds the colour and font in effect at a character and renders the text as HTML. toHtml asks
 * colorAt and fontAt position by position, so runs may overlap and need no sorting.
 */
#include "base/format/AttributedString.h"

void AttributedString::addRun(qsizetype start, qsizetype length, std::optional<QColor> color, std::optional<QFont> font)
{
    runs.append(Run{start, length, std::move(color), std::move(font)});
}

std::optional<QColor> AttributedString::colorAt(qsizetype index) const
{
    std::optional<QColor> found;
    // There is no early exit: a later covering run overwrites the find, while a run without a
    // colour leaves it alone.
    for (const Run& run : runs) {
        if (run.color && index >= run.start && index < run.start + run.length)
            found = run.color;
    }
    return found;
}

std::optional<QFont> AttributedString::fontAt(qsizetype index) const
{
    std::optional<QFont> found;
    for (const Run& run : runs) {
        if (run.font && index >= run.start && index < run.start + run.length)
            found = run.font;
    }
    return found;
}

QString AttributedString::toHtml() const
{
    QString html;
    qsizetype i = 0;
    while (i < string.size()) {
        // Extend the span while the attributes stay the same.
        const auto color = colorAt(i);
        const auto font = fontAt(i);
        qsizetype end = i + 1;
        // Five characters with one colour run over the first two give the spans 0..1 and 2..4.
        while (end < string.size() && colorAt(end) == color && fontAt(end) == font)
            ++end;
        QString style;
        if (color)
            style += QStringLiteral("color:rgba(%1,%2,%3,%4);").arg(color->red()).arg(color->green()).arg(color->blue()).arg(color->alphaF());
        if (font) {
            style += QStringLiteral("font-family:'%1';font-size:%2pt;font-weight:%3;")
                         .arg(font->family())
                         .arg(font->pointSizeF())
                         .arg(int(font->weight()));
        }
        // Escaped only after slicing, because run positions count plain characters.
        const QString text = string.mid(i, end - i).toHtmlEscaped();
        // Both values go into one arg call, so a "%2" inside the text is not expanded.
        html += style.isEmpty() ? text : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
        i = end;
    }
    return html;
}
