#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// Text with colour and typeface runs, shown by labels as rich text.
struct AttributedString {
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        std::optional<QColor> color;
        std::optional<QFont> font;
    };

    QString string;
    QList<Run> runs;

    void addRun(qsizetype start, qsizetype length, std::optional<QColor> color, std::optional<QFont> font);
    // Attributes in effect at a character (later runs win).
    std::optional<QColor> colorAt(qsizetype index) const;
    std::optional<QFont> fontAt(qsizetype index) const;
    QString toHtml() const;
};
