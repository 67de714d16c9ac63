/*
 * Checks that property lists survive writing and reading in both the XML and the binary form, and
 * that broken or extreme input is reported as unreadable instead of crashing the reader. One
 * sample dictionary serves the round trip for both formats. For bad input the tests build nested
 * lists by hand, so the depth can be chosen freely and doesn't depend on the writer under test.
 * Failure shows as an invalid value from the parser and as a false flag from the dictionary
 * reader.
 */
#include "base/settings/PropertyList.h"
#include "support/Sandbox.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace {

using PropertyList::Format;

QVariantMap sample()
{
    // Values are picked where types get mixed up: 2^63 - 1 is the last number that fits a signed
    // integer, 2^63 the first that doesn't, and 2^64 - 1 the largest unsigned one. The data bytes
    // include a zero, hence the explicit length of 3, and the text holds characters that XML must
    // escape.
    return {
        {QStringLiteral("text"), QStringLiteral("磁盘 \"quoted\" <&>")},
        {QStringLiteral("negative"), qint64(-5)},
        {QStringLiteral("signedMax"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("unsignedMax"), std::numeric_limits<quint64>::max()},
        {QStringLiteral("aboveSigned"), quint64(1) << 63},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("date"), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10), QTimeZone::utc())},
        {QStringLiteral("list"), QVariantList{qint64(1), QStringLiteral("two"), QVariantMap{{QStringLiteral("k"), qint64(3)}}}},
        {QStringLiteral("empty"), QVariantMap{}},
    };
}

// The parameter is the format, so each check in the test runs once for XML and once for binary.
class RoundTrip : public ::testing::TestWithParam<Format> {};

TEST_P(RoundTrip, EveryTypeSurvives)
{
    const QByteArray bytes = PropertyList::serialize(sample(), GetParam());
    ASSERT_FALSE(bytes.isEmpty());
    // Starts as the wrong format on purpose. If parse left the variable alone, the comparison
    // below would fail.
    Format detected = GetParam() == Format::Xml ? Format::Binary : Format::Xml;
    const QVariantMap back = PropertyList::parse(bytes, &detected).toMap();
    EXPECT_EQ(detected, GetParam());
    const QVariantMap expected = sample();
    // Both key lists come out sorted, so they can be compared directly. Stopping here on a
    // mismatch avoids a string of errors for missing values.
    ASSERT_EQ(back.keys(), expected.keys());
    for (const QString& key : expected.keys())
        EXPECT_EQ(back.value(key), expected.value(key)) << key.toStdString();
    // QVariant compares numbers across integer types, so equality alone would not show that the
    // unsigned type was kept.
    EXPECT_EQ(back.value(QStringLiteral("unsignedMax")).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(back.value(QStringLiteral("negative")).toLongLong(), -5);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::Values(Format::Xml, Format::Binary));

TEST(PropertyListInput, BadInputGivesNothing)
{
    // In turn: nothing at all, plain text, a binary header followed by rubbish, and XML cut off in
    // the middle of a dictionary.
    const QByteArray inputs[] = {
        QByteArray(),
        QByteArray("not a plist"),
        QByteArray("bplist00\xff\xff\xff", 11),
        QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
    };
    for (const QByteArray& input : inputs)
        EXPECT_FALSE(PropertyList::parse(input).isValid()) << input.toStdString();
}

// count arrays, each holding the next, as a binary property list.
QByteArray nestedBinaryArrays(int count)
{
    // Each array but the last takes three bytes: a marker for one element and a two-byte number
    // naming the next object. The last is a single byte for an empty array. With a count of 3 the
    // objects start at 8, 11 and 14, after the eight-byte header. The two-byte numbers limit count
    // to 65536.
    QByteArray objects;
    QList<quint32> offsets;
    for (int i = 0; i < count; ++i) {
        offsets << quint32(8 + objects.size());
        if (i + 1 < count) {
            objects += char(0xA1);
            objects += char((i + 1) >> 8);
            objects += char((i + 1) & 0xFF);
        } else {
            objects += char(0xA0);
        }
    }
    QByteArray bytes = "bplist00" + objects;
    // The offset table begins right after the objects, at byte 15 for a count of 3. Each entry is
    // written as four bytes, highest first.
    const quint64 tableOffset = quint64(bytes.size());
    for (const quint32 offset : offsets) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((offset >> shift) & 0xFF);
    }
    // The trailer is 32 bytes: six zeros, the two sizes, then three eight-byte numbers for the
    // object count, the index of the top object and the place of the offset table. A reader starts
    // from here, so a wrong value would make the list fail for a reason other than its depth.
    bytes += QByteArray(6, '\0');
    bytes += char(4); // offset size
    bytes += char(2); // object reference size
    for (const quint64 value : {quint64(count), quint64(0), tableOffset}) {
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xFF);
    }
    return bytes;
}

QByteArray nestedXmlArrays(int count)
{
    // Gives count opening tags followed by as many closing ones, so the XML is well formed and
    // only its depth can be the reason to refuse it.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(count) + QByteArray("</array>").repeated(count)
        + "</plist>";
}

// Input from outside (an update reply, a settings file) that must come back
// as "not a property list" and never bring the program down.
TEST(PropertyListInput, HostileInputIsNotAPropertyList)
{
    // The depths matter: 600 levels must be refused and 100, further down, must be read, so the
    // limit lies between them. The two lists of 30000 show that refusing doesn't itself use up the
    // stack.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        // A dictionary key in UTF-16 holding U+0000: libplist's key getter asserts on it.
        {"key with a NUL", QByteArray::fromBase64("YnBsaXN0MDDRAQJhAAAJCAsOAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAAA8=")},
        {"30000 nested binary arrays", nestedBinaryArrays(30000)},
        {"30000 nested XML arrays", nestedXmlArrays(30000)},
        {"just past the depth limit", nestedXmlArrays(600)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PropertyList::parse(c.bytes).isValid()) << c.name;

    // Nesting well inside the limit still reads.
    const QVariant deep = PropertyList::parse(nestedBinaryArrays(100));
    ASSERT_EQ(deep.typeId(), QMetaType::QVariantList);
    // Only the outermost array is looked at. It holds one element, the next array.
    EXPECT_EQ(deep.toList().size(), 1);
}

TEST(PropertyListInput, ReadDictionaryTellsEmptyFromUnreadable)
{
    Sandbox sandbox;
    // Starts as true, so the missing file has to set it to false. An empty map alone doesn't tell
    // whether reading worked.
    bool ok = true;
    EXPECT_TRUE(PropertyList::readDictionary(sandbox.path(QStringLiteral("missing.plist")), nullptr, &ok).isEmpty());
    EXPECT_FALSE(ok);

    // A valid property list whose top value is an array. It can be parsed but is no dictionary, so
    // it counts as unreadable here.
    const QString array = sandbox.writeFile(QStringLiteral("array.plist"), PropertyList::serialize(QVariantList{qint64(1)}, Format::Xml));
    EXPECT_TRUE(PropertyList::readDictionary(array, nullptr, &ok).isEmpty());
    EXPECT_FALSE(ok);

    // The flag is false from the step before, so a readable but empty dictionary must actively set
    // it back to true.
    const QString empty = sandbox.writeFile(QStringLiteral("empty.plist"), PropertyList::serialize(QVariantMap{}, Format::Binary));
    EXPECT_TRUE(PropertyList::readDictionary(empty, nullptr, &ok).isEmpty());
    EXPECT_TRUE(ok);
}

TEST(PropertyListInput, ReadsDiskutilStyleXml)
{
    // Has the document type line and the tab indentation that such output carries; neither may end
    // up in the values. The size needs more than 32 bits, so a narrower integer would show.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>AllDisks</key>
	<array><string>disk0</string><string>disk0s1</string></array>
	<key>TotalSize</key>
	<integer>500277790720</integer>
</dict>
</plist>
)";
    const QVariantMap map = PropertyList::parse(xml).toMap();
    EXPECT_EQ(map.value(QStringLiteral("AllDisks")).toList().size(), 2);
    EXPECT_EQ(map.value(QStringLiteral("TotalSize")).toLongLong(), 500277790720LL);
}

} // namespace
