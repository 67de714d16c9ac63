/*
 * Pins the exact texts and numbers that the formatting helpers produce, with most cases placed at
 * the points where the unit or the rounding changes. Sizes are checked in both directions, from
 * bytes to text through a table of closures and from text back to bytes. The system version tests
 * swap the platform through the sandbox and feed canned sw_vers output to the parser. Colours and
 * the link text need no sandbox, as they depend only on their arguments.
 */
#include "base/format/Format.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The format call is wrapped as a function without arguments, so helpers taking signed and
// unsigned sizes fit in one table and run only when the test calls them.
struct SizeCase {
    const char* function;
    std::function<QString()> format;
    const char* expected;
};

std::vector<SizeCase> sizeCases()
{
    using namespace PublicUtilities;
    // The inner lambda copies n, so the closures stay valid after this function has returned. This
    // helper ends at GB, so 5000000000000 gives 5000.00 GB. The value 1015 gives 1.01 because
    // 1.015 is stored as slightly less than that.
    auto c2s = [](quint64 n) { return [n] { return convertSize2String(n); }; };
    // Whole numbers only, with halves going to the even neighbour: 1500 becomes 2 KB and so does
    // 2500. The unit is picked before rounding, which is why 999999 reads 1000 KB and not 1 MB.
    auto vol = [](quint64 n) { return [n] { return convertVolSpace(n); }; };
    // Takes signed sizes, and -5 stays in bytes. Two decimals from KB upwards, so 1499 is 1.499
    // and reads 1.50 KB.
    auto disk = [](qint64 n) { return [n] { return longlongDiskSize(n); }; };
    // Steps of 1024 with binary unit names. One byte short of a MiB is still counted in KiB and
    // rounds up to 1024.00 KiB.
    auto bin = [](qint64 n) { return [n] { return longlongConvertVolSpace(n); }; };
    return {
        {"convertSize2String", c2s(0), "0 B"},
        {"convertSize2String", c2s(999), "999 B"},
        {"convertSize2String", c2s(1000), "1.00 KB"},
        {"convertSize2String", c2s(1015), "1.01 KB"},
        {"convertSize2String", c2s(999999), "1000.00 KB"},
        {"convertSize2String", c2s(1000000), "1.00 MB"},
        {"convertSize2String", c2s(999999999), "1000.00 MB"},
        {"convertSize2String", c2s(1234567890), "1.23 GB"},
        {"convertSize2String", c2s(5000000000000ULL), "5000.00 GB"},
        {"convertSize2String", c2s(1000000000), "1.00 GB"},
        {"convertVolSpace", vol(0), "0 B"},
        {"convertVolSpace", vol(999), "999 B"},
        {"convertVolSpace", vol(1000), "1 KB"},
        {"convertVolSpace", vol(1499), "1 KB"},
        {"convertVolSpace", vol(1500), "2 KB"},
        {"convertVolSpace", vol(2500), "2 KB"},
        {"convertVolSpace", vol(999999), "1000 KB"},
        {"convertVolSpace", vol(1000000), "1 MB"},
        {"convertVolSpace", vol(999999999999ULL), "1000 GB"},
        {"convertVolSpace", vol(1000000000000ULL), "1 TB"},
        {"longlongDiskSize", disk(-5), "-5 B"},
        {"longlongDiskSize", disk(999), "999 B"},
        {"longlongDiskSize", disk(1499), "1.50 KB"},
        {"longlongDiskSize", disk(2500000), "2.50 MB"},
        {"longlongDiskSize", disk(999999999999LL), "1000.00 GB"},
        {"longlongDiskSize", disk(1500000000000LL), "1.50 TB"},
        {"longlongConvertVolSpace", bin(1023), "1023 B"},
        {"longlongConvertVolSpace", bin(1024), "1.00 KiB"},
        {"longlongConvertVolSpace", bin((1LL << 20) - 1), "1024.00 KiB"},
        {"longlongConvertVolSpace", bin(1LL << 20), "1.00 MiB"},
        {"longlongConvertVolSpace", bin((1LL << 30) - 1), "1024.00 MiB"},
        {"longlongConvertVolSpace", bin(1LL << 30), "1.00 GiB"},
        {"longlongConvertVolSpace", bin((1LL << 40) - 1), "1024.00 GiB"},
        {"longlongConvertVolSpace", bin(1LL << 40), "1.00 TiB"},
    };
}

TEST(SizeTexts, MatchTheTableBitForBit)
{
    for (const SizeCase& c : sizeCases())
        EXPECT_EQ(c.format().toStdString(), c.expected) << c.function;
}

// Text that can't be read gives 0, the same result as a real zero such as 0KB, so callers can't
// tell the two apart. Plain bytes, negative numbers and a unit without a number also give 0.
TEST(SizeTexts, ReadBackIntoBytes)
{
    // The 2 TB row shows the limit of single precision. Near 2 × 10^12 neighbouring values lie
    // 131072 apart, and the closest one is 8192 below, which gives 1999999991808. The 3 GB row
    // falls on such a value and comes back exact.
    const std::pair<QString, quint64> cases[] = {
        {QStringLiteral("12 MB"), 12000000},
        {QStringLiteral("1.5 KB"), 1500},
        {QStringLiteral("0KB"), 0},
        {QStringLiteral("512 B"), 0},
        {QStringLiteral("512 byte"), 0},
        // Binary units are never read back as decimal ones.
        {QStringLiteral("12 MiB"), 0},
        {QString(), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("K"), 0},
        {QStringLiteral("3 GB"), 3000000000ULL},
        {QStringLiteral("2 TB"), 1999999991808ULL}, // 2 × 10^12 in single precision
        {QStringLiteral("abc MB"), 0},
        {QStringLiteral("-5 KB"), 0},
        {QStringLiteral("1000 KB"), 1000000},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(PublicUtilities::volSpaceFromString(text), bytes) << text.toStdString();
}

TEST(SizeTexts, ReadingIgnoresTheUsersDecimalComma)
{
    // A default-constructed QLocale is a copy of the current default, kept so it can be put back
    // for later tests.
    const QLocale saved;
    // In German the comma is the decimal sign and the dot groups digits, so a reader that followed
    // the locale would not get 1.5 from this text.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(PublicUtilities::volSpaceFromString(QStringLiteral("1.5 KB")), 1500u);
    QLocale::setDefault(saved);
}

// Code that asks for a minimum version number sees 1500 on Linux, the highest value used in these
// tests.
TEST(SystemVersion, LinuxIsTheNewestFeatureLevel)
{
    Sandbox sandbox(QStringLiteral("linux"));
    EXPECT_EQ(PublicUtilities::getSystemVersion(), 1500);
    EXPECT_EQ(PublicUtilities::getMinorVersion(), 0u);
}

// The number is major times 100 plus minor: 10.13.6 gives 1013 and 11.2 gives 1102. The third part
// is dropped, and a missing minor counts as 0, so 14 gives 1400.
TEST(SystemVersion, MacFromSwVers)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/bin/sw_vers")});
    const std::pair<QByteArray, qint32> cases[] = {
        {"10.9.5\n", 1009}, {"10.13.6\n", 1013}, {"10.15\n", 1015}, {"11.0\n", 1100}, {"11.2\n", 1102}, {"15.0\n", 1500}, {"14\n", 1400},
    };
    for (const auto& [output, expected] : cases) {
        // The answer changes on every round within one process, so the version must be read afresh
        // each time and not be remembered from the first call.
        sandbox.answerAnything(QStringLiteral("sw_vers"), output);
        EXPECT_EQ(PublicUtilities::getSystemVersion(), expected) << output.toStdString();
    }
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("sw_vers")).value(0), QStringList{QStringLiteral("-productVersion")});

    quint32 major = 0, minor = 0, bugFix = 0;
    sandbox.answerAnything(QStringLiteral("sw_vers"), "10.13.6\n");
    // Each output pointer may be null and is then skipped. The two calls leave out different parts
    // to show that the remaining ones are still filled in.
    PublicUtilities::getSystemVersionMajor(&major, nullptr, &bugFix);
    EXPECT_EQ(major, 10u);
    EXPECT_EQ(bugFix, 6u);
    PublicUtilities::getSystemVersionMajor(nullptr, &minor, nullptr);
    EXPECT_EQ(minor, 13u);
}

TEST(SystemVersion, FailureReadsAsTenZero)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/bin/sw_vers")});
    // Covers both ways to fail: a tool that exits with 1 and prints nothing, and one that exits
    // with 0 but prints no version. Both give 1000, that is 10.0.
    for (const auto& [output, code] : {std::pair<QByteArray, int>{"", 1}, {"garbage\n", 0}}) {
        sandbox.answerAnything(QStringLiteral("sw_vers"), output, code);
        EXPECT_EQ(PublicUtilities::getSystemVersion(), 1000);
    }
}

TEST(Colors, ComponentsAreScaledTo255)
{
    // The colour parts are given from 0 to 255 but alpha from 0 to 1. QColor stores alpha as an
    // integer, so one half is not held exactly and needs the small tolerance.
    const QColor color = getColor(89, 143, 255, 0.5f);
    EXPECT_EQ(color.red(), 89);
    EXPECT_EQ(color.green(), 143);
    EXPECT_EQ(color.blue(), 255);
    EXPECT_NEAR(color.alphaF(), 0.5f, 1e-4);
}

TEST(Colors, OpenStringIsWhollyAccentColoured)
{
    const AttributedString link = PublicUtilities::getOpenString(QStringLiteral("查看详情"));
    // A single run has to cover all four characters. The count is asserted first because the
    // checks below index the list.
    ASSERT_EQ(link.runs.size(), 1);
    EXPECT_EQ(link.runs[0].start, 0);
    EXPECT_EQ(link.runs[0].length, 4);
    EXPECT_EQ(link.runs[0].color, QColor(89, 143, 255));
    EXPECT_EQ(link.runs[0].font->pointSizeF(), 12.0);
}

} // namespace
