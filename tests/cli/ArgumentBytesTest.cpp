/*
 * Sends byte strings through Cli::decodeArgument and back through Cli::encodeArgument, expecting
 * the same bytes for valid and malformed UTF-8 alike.
 */
#include "cli/ArgumentBytes.h"

#include <gtest/gtest.h>

TEST(ArgumentBytesTest, EveryByteSurvivesAndUtf8ReadsAsUtf8)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool utf8;
    };
    const QList<Case> cases{
        {"plain", "Downloads/report.pdf", true},
        {"two, three and four bytes", "caf\xc3\xa9 \xe4\xb8\x8b\xe8\xbd\xbd \xf0\x9f\x93\x81", true},
        {"a Latin-1 name", "caf\xe9", false},
        {"a lone continuation byte and 0xff", "a\x80" "b\xff", false},
        {"a sequence cut short at the end", "x\xe4\xb8", false},
        {"an overlong slash", "\xc0\xaf" "etc", false},
        {"a surrogate written as UTF-8", "\xed\xb2\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"an escape right after a four-byte character", "\xf0\x9f\x93\x81\xff", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = Cli::decodeArgument(c.bytes);
        EXPECT_EQ(Cli::encodeArgument(text), c.bytes);
        // Valid UTF-8 must read exactly as Qt decodes it. Malformed input must differ from
        // fromUtf8, which puts U+FFFD in place of bad bytes and so could not give them back.
        if (c.utf8)
            EXPECT_EQ(text, QString::fromUtf8(c.bytes));
        else
            EXPECT_NE(text, QString::fromUtf8(c.bytes));
    }
}
