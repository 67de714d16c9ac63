/*
 * Carries command-line bytes through QString and back without loss. Decoding turns valid UTF-8
 * into UTF-16 and each other byte into a lone low surrogate; encoding reverses both. This is
 * unambiguous because valid UTF-8 never encodes a surrogate, so a lone one in decoded text stands
 * for a raw byte. A path argument passes through both directions, with the path cleaned in
 * between.
 */
#include "cli/ArgumentBytes.h"

#include <QDir>

#include <cstdlib>
#include <unistd.h>

namespace Cli {
namespace {

// A byte that fails to decode is 0x80 or above, so 0xE9 becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC00;

// U+00E9, for example, takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void appendUtf8(QByteArray& bytes, char32_t point)
{
    if (point < 0x80) {
        bytes += char(point);
    } else if (point < 0x800) {
        bytes += char(0xC0 | (point >> 6));
        bytes += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        bytes += char(0xE0 | (point >> 12));
        bytes += char(0x80 | ((point >> 6) & 0x3F));
        bytes += char(0x80 | (point & 0x3F));
    } else {
        bytes += char(0xF0 | (point >> 18));
        bytes += char(0x80 | ((point >> 12) & 0x3F));
        bytes += char(0x80 | ((point >> 6) & 0x3F));
        bytes += char(0x80 | (point & 0x3F));
    }
}

// The length of the valid UTF-8 sequence at data[i] and its code point; 0
// when the byte there does not start one.
int sequenceAt(const unsigned char* data, qsizetype size, qsizetype i, char32_t& point)
{
    const unsigned char lead = data[i];
    int length = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    // Leads 0xC0 and 0xC1 are left out since they could only start overlong forms, and those above
    // 0xF4 since they would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        point = lead & 0x1F;
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        point = lead & 0x0F;
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        point = lead & 0x07;
        length = 4;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        point = (point << 6) | (data[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
    if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decodeArgument(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t point = 0;
        const int length = sequenceAt(data, bytes.size(), i, point);
        if (length == 0) {
            // Only this one byte is skipped, so a valid sequence right behind it is still
            // recognised.
            text += QChar(char16_t(kEscapeBase + data[i]));
            ++i;
            continue;
        }
        if (point > 0xFFFF) {
            text += QChar(QChar::highSurrogate(point));
            text += QChar(QChar::lowSurrogate(point));
        } else {
            text += QChar(char16_t(point));
        }
        i += length;
    }
    return text;
}

QByteArray encodeArgument(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Pairs must be tested before escapes, as a low half can lie in the escape range: U+1F480
        // is D83D DC80. Skipping both units keeps that DC80 from being written as a raw byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += char(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            // Never made by decoding: written as the replacement character.
            appendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QStringList decodeArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeArgument(QByteArray(argv[i]));
    return arguments;
}

QByteArray pathArgument(const QString& argument)
{
    if (argument.isEmpty())
        return {};
    QString path = argument;
    if (!path.startsWith(QLatin1Char('/'))) {
        // With a null buffer getcwd allocates the result itself, hence the free below.
        char* current = ::getcwd(nullptr, 0);
        if (!current)
            return {};
        path = decodeArgument(QByteArray(current)) + QLatin1Char('/') + path;
        std::free(current);
    }
    // Cleaning works on the text alone: "../c" in /a/b becomes /a/c, whether or not b is a link.
    return encodeArgument(QDir::cleanPath(path));
}

} // namespace Cli
