/*
 * Checks how settings are kept in a property list in the user's config folder. Each test puts a
 * file into the fixture's sandbox, or leaves it absent, then reads and writes through
 * SettingsStore or the font functions of PublicUtilities, and compares the loaded map, the raw
 * bytes or the inode. Together the tests hold the store to reading the file afresh, changing a
 * single key, and leaving missing or unreadable files as they are.
 */
#include "shell/settings/PropertyList.h"
#include "shell/settings/SettingsStore.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using PropertyList::Format;

// openNight is a real boolean while VersionCheck is a number kept as text, so comparing whole maps
// also notices a changed type.
const QVariantMap kInitial{
    {QStringLiteral("IsFristTime"), QStringLiteral("0")},
    {QStringLiteral("FontRegular"), QStringLiteral("Noto Sans CJK SC")},
    {QStringLiteral("FontLight"), QStringLiteral("Noto Sans CJK SC Light")},
    {QStringLiteral("openNight"), true},
    {QStringLiteral("VersionCheck"), QStringLiteral("105")},
    {QStringLiteral("IniURL"), QStringLiteral("https://zelvorn.invalid/i.plist")},
    {QStringLiteral("UpdateURL"), QStringLiteral("https://zelvorn.invalid/d/")},
};

// GoogleTest builds a new fixture for each test, so no settings file carries over from one test to
// the next.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Writes the file without going through the store's own writing, as another program would.
    void writeSettings(const QVariantMap& map, Format format = Format::Xml)
    {
        sandbox.writeFile(SettingsStore::path(), PropertyList::serialize(map, format));
    }
    // Empty for a missing file as well as for an empty one.
    QByteArray rawFile() const
    {
        QFile file(SettingsStore::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static ino_t inode(const QString& path)
    {
        // Zeroed first, so a failed stat gives inode 0.
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_ino;
    }

    Sandbox sandbox;
};

TEST_F(SettingsStoreTest, LivesInTheUsersConfigFolder)
{
    EXPECT_EQ(SettingsStore::path(), sandbox.configDir() + QStringLiteral("/Zelvorn/StringMessage.plist"));
}

TEST_F(SettingsStoreTest, WritingOneKeyKeepsEveryOtherOnDisk)
{
    writeSettings(kInitial);
    // Family and weight become one stored name: "DejaVu Sans" with the Light weight is written as
    // "DejaVu Sans Light".
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Light);
    PublicUtilities::writLightFont(font);

    QVariantMap expected = kInitial;
    expected.insert(QStringLiteral("FontLight"), QStringLiteral("DejaVu Sans Light"));
    EXPECT_EQ(SettingsStore::load(), expected);
}

TEST_F(SettingsStoreTest, ValuesAreSeenByTheNextReadWithoutCaching)
{
    writeSettings(kInitial);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Bold);
    PublicUtilities::writBoldFont(font);
    EXPECT_EQ(PublicUtilities::getBoldFontName(), QStringLiteral("DejaVu Sans Bold"));

    // A change made by someone else is seen too.
    QVariantMap changed = kInitial;
    // Built from kInitial again, so a store that kept the map from the earlier read would still
    // answer "Noto Sans CJK SC".
    changed.insert(QStringLiteral("FontRegular"), QStringLiteral("Other"));
    writeSettings(changed);
    EXPECT_EQ(PublicUtilities::getRegularFontName(), QStringLiteral("Other"));
}

// A write to a missing file fails and creates nothing. Reading gives a null string, which tells an
// absent value from an empty one.
TEST_F(SettingsStoreTest, MissingFileReadsEmptyAndIsNeverCreatedByAWrite)
{
    EXPECT_TRUE(PublicUtilities::getLightFontName().isNull());
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));
    EXPECT_FALSE(SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1")));
    PublicUtilities::writLightFont(QFont(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::path()));
}

// The XML breaks off after a key. Writing the one new key over it would destroy whatever could
// still be rescued, so setValue has to fail.
TEST_F(SettingsStoreTest, CorruptFileReadsEmptyAndIsLeftUntouched)
{
    const QByteArray garbage = "<?xml version=\"1.0\"?><plist><dict><key>IsFristTime</key>";
    sandbox.writeFile(SettingsStore::path(), garbage);
    EXPECT_TRUE(SettingsStore::load().isEmpty());
    EXPECT_FALSE(SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1")));
    EXPECT_EQ(rawFile(), garbage);
}

TEST_F(SettingsStoreTest, MissingKeysReadAsNeutralValues)
{
    writeSettings({{QStringLiteral("IsFristTime"), QStringLiteral("1")}});
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));
    EXPECT_EQ(SettingsStore::integerValue(SettingsStore::value(QStringLiteral("VersionCheck"))), 0);
    EXPECT_TRUE(SettingsStore::stringValue(QStringLiteral("UpdateURL")).isNull());
}

// Text is read as far as it is a number: leading space is skipped and reading stops at the first
// other character, so " 107abc" gives 107. Without digits the result is 0.
TEST_F(SettingsStoreTest, IntegersReadFromNumbersOrText)
{
    const std::pair<QVariant, qint64> cases[] = {
        {qint64(105), 105}, {QStringLiteral("106"), 106}, {QStringLiteral(" 107abc"), 107}, {QStringLiteral("abc"), 0}, {QVariant(), 0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SettingsStore::integerValue(value), expected) << value.toString().toStdString();
}

// setValue is told no format and has to keep the one it finds; "bplist00" is how a binary property
// list begins.
TEST_F(SettingsStoreTest, BinaryFileStaysBinary)
{
    writeSettings(kInitial, Format::Binary);
    ASSERT_TRUE(SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1")));
    EXPECT_TRUE(rawFile().startsWith("bplist00"));
    EXPECT_EQ(SettingsStore::stringValue(QStringLiteral("IsFristTime")), QStringLiteral("1"));
}

// An in-place write keeps the inode, while an atomic one puts a new file in the old one's place.
// The second write names no mode, so it also shows that atomic is the default.
TEST_F(SettingsStoreTest, AtomicWritesReplaceTheFileInPlaceWritesKeepIt)
{
    writeSettings(kInitial);
    const ino_t before = inode(SettingsStore::path());
    SettingsStore::setValue(QStringLiteral("openNight"), false, PropertyList::WriteMode::InPlace);
    EXPECT_EQ(inode(SettingsStore::path()), before);
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));

    SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
    EXPECT_NE(inode(SettingsStore::path()), before);
}

TEST_F(SettingsStoreTest, SeedingCopiesTheShippedFileOnlyWhenAbsent)
{
    SettingsStore::seedFromBundle();
    const QVariantMap seeded = SettingsStore::load();
    EXPECT_EQ(seeded.value(QStringLiteral("IsFristTime")), QStringLiteral("0"));
    EXPECT_TRUE(seeded.value(QStringLiteral("IniURL")).toString().contains(QStringLiteral(".invalid/")));
    // A missing key would read as 0, so this also proves that the shipped file has one.
    EXPECT_GT(SettingsStore::integerValue(seeded.value(QStringLiteral("VersionCheck"))), 0);

    SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
    SettingsStore::seedFromBundle();
    EXPECT_EQ(SettingsStore::stringValue(QStringLiteral("IsFristTime")), QStringLiteral("1"));

    // A corrupt file is the user's: seeding does not replace it.
    sandbox.writeFile(SettingsStore::path(), "junk");
    // An unreadable file loads as an empty map, just as a missing one does, so seeding has to go
    // by the file's existence and not by what it loads.
    SettingsStore::seedFromBundle();
    EXPECT_EQ(rawFile(), QByteArray("junk"));
}

} // namespace
