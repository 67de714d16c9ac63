/*
 * Checks where the settings plist lives and how it is read, rewritten and seeded, by putting real
 * files into a sandbox and comparing what SettingsStore returns or leaves on disk. The base
 * fixture owns the sandbox and writes the starting file from a serialized map, so a test's setup
 * does not depend on the store's own write path. Tests then change single keys through setValue or
 * the PublicUtilities font writers and read back through load, the typed readers or the raw bytes.
 * A derived fixture adds the shipped plist as the yardstick for seedFromBundle, which is run over
 * an absent, an older and a damaged file.
 */
#include "base/settings/PropertyList.h"
#include "base/settings/SettingsStore.h"
#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <sys/stat.h>

namespace {

using PropertyList::Format;

// openNight is a real boolean while the rest are text, so a trip through the file covers both
// kinds of value.
const QVariantMap kInitial{
    {QStringLiteral("IsFristTime"), QStringLiteral("0")},
    {QStringLiteral("FontRegular"), QStringLiteral("Noto Sans CJK SC")},
    {QStringLiteral("FontLight"), QStringLiteral("Noto Sans CJK SC Light")},
    {QStringLiteral("openNight"), true},
    {QStringLiteral("VersionCheck"), QStringLiteral("105")},
    {QStringLiteral("IniURL"), QStringLiteral("https://zelvorn.invalid/i.plist")},
    {QStringLiteral("UpdateURL"), QStringLiteral("https://zelvorn.invalid/d/")},
};

class SettingsStoreTest : public ::testing::Test {
protected:
    // Goes through the sandbox and not through setValue, because setValue refuses to write when
    // there is no file yet.
    void writeSettings(const QVariantMap& map, Format format = Format::Xml)
    {
        sandbox.writeFile(SettingsStore::path(), PropertyList::serialize(map, format));
    }
    // Gives the stored bytes without parsing them, for checks on the format or on an untouched
    // file. A file that cannot be opened reads as empty bytes, so a comparison with real content
    // fails.
    QByteArray rawFile() const
    {
        QFile file(SettingsStore::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Tells a replaced file from one rewritten in place, which keeps its number. The struct starts
    // zeroed, so a failed stat gives 0.
    static ino_t inode(const QString& path)
    {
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
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Light);
    PublicUtilities::writLightFont(font);

    QVariantMap expected = kInitial;
    // The stored name is the family followed by the weight: "DejaVu Sans" set to Light becomes
    // "DejaVu Sans Light".
    expected.insert(QStringLiteral("FontLight"), QStringLiteral("DejaVu Sans Light"));
    // Comparing the whole map catches a lost or altered key as well as a wrong new value.
    EXPECT_EQ(SettingsStore::load(), expected);
}

TEST_F(SettingsStoreTest, ValuesAreSeenByTheNextReadWithoutCaching)
{
    writeSettings(kInitial);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Bold);
    PublicUtilities::writBoldFont(font);
    // kInitial holds no bold font name, so this one can only come from the write just made.
    EXPECT_EQ(PublicUtilities::getBoldFontName(), QStringLiteral("DejaVu Sans Bold"));

    // A change made by someone else is seen too.
    QVariantMap changed = kInitial;
    changed.insert(QStringLiteral("FontRegular"), QStringLiteral("Other"));
    writeSettings(changed);
    EXPECT_EQ(PublicUtilities::getRegularFontName(), QStringLiteral("Other"));
}

TEST_F(SettingsStoreTest, MissingFileReadsEmptyAndIsNeverCreatedByAWrite)
{
    // A null string is a stricter demand than an empty one: it tells an absent value from a stored
    // empty text.
    EXPECT_TRUE(PublicUtilities::getLightFontName().isNull());
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));
    EXPECT_FALSE(SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1")));
    PublicUtilities::writLightFont(QFont(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::path()));
}

TEST_F(SettingsStoreTest, CorruptFileReadsEmptyAndIsLeftUntouched)
{
    // The header is sound and the text stops after a key that has no value, so only parsing to the
    // end shows the damage.
    const QByteArray garbage = "<?xml version=\"1.0\"?><plist><dict><key>IsFristTime</key>";
    sandbox.writeFile(SettingsStore::path(), garbage);
    EXPECT_TRUE(SettingsStore::load().isEmpty());
    EXPECT_FALSE(SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1")));
    // A write that carried on from the empty map would leave a file with a single key. Equal bytes
    // rule that out.
    EXPECT_EQ(rawFile(), garbage);
}

TEST_F(SettingsStoreTest, MissingKeysReadAsNeutralValues)
{
    // The file is valid and holds one key, so the lookups below miss on the key and not on the
    // file.
    writeSettings({{QStringLiteral("IsFristTime"), QStringLiteral("1")}});
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));
    EXPECT_EQ(SettingsStore::integerValue(SettingsStore::value(QStringLiteral("VersionCheck"))), 0);
    EXPECT_TRUE(SettingsStore::stringValue(QStringLiteral("UpdateURL")).isNull());
}

TEST_F(SettingsStoreTest, IntegersReadFromNumbersOrText)
{
    // Text is read up to the first character that is no digit, after leading spaces: " 107abc"
    // gives 107, "abc" gives 0. Fractions are cut, not rounded, so 2.9 gives 2. The largest
    // quint64 is about twice what qint64 can hold and must give 0 instead of wrapping to -1.
    const std::pair<QVariant, qint64> cases[] = {
        {qint64(105), 105}, {QStringLiteral("106"), 106}, {QStringLiteral(" 107abc"), 107}, {QStringLiteral("abc"), 0}, {QVariant(), 0},
        {2.9, 2},
        // Numbers no integer can hold read like missing ones.
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0}, {1e300, 0}, {-1e300, 0},
        {std::numeric_limits<quint64>::max(), 0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SettingsStore::integerValue(value), expected) << value.toString().toStdString();
}

TEST_F(SettingsStoreTest, BinaryFileStaysBinary)
{
    writeSettings(kInitial, Format::Binary);
    ASSERT_TRUE(SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1")));
    // Binary property lists begin with these eight bytes. setValue has to keep the format it
    // found, or the file would turn into XML on the first change.
    EXPECT_TRUE(rawFile().startsWith("bplist00"));
    EXPECT_EQ(SettingsStore::stringValue(QStringLiteral("IsFristTime")), QStringLiteral("1"));
}

TEST_F(SettingsStoreTest, EveryWriteReplacesTheFileWhole)
{
    // "openNight" too: a write cut short must never leave half a file.
    for (const QString& key : {QStringLiteral("openNight"), QStringLiteral("IsFristTime")}) {
        writeSettings(kInitial);
        // Taken after writeSettings in each round, since that call may itself bring a new inode.
        const ino_t before = inode(SettingsStore::path());
        ASSERT_TRUE(SettingsStore::setValue(key, QStringLiteral("1")));
        // With a rename over the old path both files exist for a moment, so the new one cannot
        // have been given the old number.
        EXPECT_NE(inode(SettingsStore::path()), before) << key.toStdString();
        EXPECT_EQ(SettingsStore::stringValue(key), QStringLiteral("1"));
    }
}

// Expected values are read from the bundle's own plist, past the store, so most checks keep
// working when the shipped settings change.
class SeedTest : public SettingsStoreTest {
protected:
    QVariantMap shipped() const
    {
        return PropertyList::readDictionary(Platform::current().bundle().pathForResource(QStringLiteral("StringMessage"), QStringLiteral("plist")));
    }
};

TEST_F(SeedTest, AMissingFileIsCopied)
{
    SettingsStore::seedFromBundle();
    EXPECT_EQ(SettingsStore::load(), shipped());
    // Two empty maps would also be equal above. This fixed value proves that the shipped plist was
    // really found and read.
    EXPECT_EQ(SettingsStore::load().value(QStringLiteral("IsFristTime")), QStringLiteral("0"));
}

TEST_F(SeedTest, AfterAnUpgradeTheProgramsKeysAreShippedAndTheUsersKept)
{
    // Mixes keys the program owns with keys the user owns, and leaves out FontBold and UpdateURL
    // to show what seeding does with missing ones.
    const QVariantMap older{
        {QStringLiteral("IsFristTime"), QStringLiteral("1")},
        {QStringLiteral("FontLight"), QStringLiteral("User Light")},
        {QStringLiteral("openNight"), true},
        {QStringLiteral("VersionCheck"), qint64(90)},
        {QStringLiteral("IniURL"), QStringLiteral("https://old.invalid/i.plist")},
        {QStringLiteral("Custom"), QStringLiteral("kept")},
    };
    for (const Format format : {Format::Xml, Format::Binary}) {
        writeSettings(older, format);
        SettingsStore::seedFromBundle();
        const QVariantMap now = SettingsStore::load();
        const QVariantMap fresh = shipped();
        EXPECT_EQ(now.value(QStringLiteral("VersionCheck")), fresh.value(QStringLiteral("VersionCheck")));
        // This build names no update server: the old address goes.
        EXPECT_FALSE(now.contains(QStringLiteral("IniURL")));
        EXPECT_FALSE(now.contains(QStringLiteral("UpdateURL")));
        EXPECT_EQ(now.value(QStringLiteral("IsFristTime")), QStringLiteral("1"));
        EXPECT_EQ(now.value(QStringLiteral("FontLight")), QStringLiteral("User Light"));
        EXPECT_EQ(now.value(QStringLiteral("openNight")), true);
        // A user key the old file lacked comes from the shipped one.
        EXPECT_EQ(now.value(QStringLiteral("FontBold")), fresh.value(QStringLiteral("FontBold")));
        EXPECT_EQ(now.value(QStringLiteral("Custom")), QStringLiteral("kept"));
        // Both sides are false for XML and true for binary, so one line checks that the merge kept
        // the format in either round.
        EXPECT_EQ(rawFile().startsWith("bplist00"), format == Format::Binary);
    }
}

TEST(UpdateAddressesTest, FollowTheServerTheBuildNames)
{
    // The server address is the common base: InstallURL is the base itself, and the other two add
    // a path to it. A blank server gives no addresses, and both slashes of "zelvorn//" are dropped
    // before a path is added.
    const QVariantMap below{{QStringLiteral("IniURL"), QStringLiteral("https://updates.example.org/zelvorn/update/Zelvorn.plist")},
                            {QStringLiteral("UpdateURL"), QStringLiteral("https://updates.example.org/zelvorn/download/")},
                            {QStringLiteral("InstallURL"), QStringLiteral("https://updates.example.org/zelvorn")}};
    const QPair<QString, QVariantMap> cases[] = {
        {QString(), {}},
        {QStringLiteral("  "), {}},
        {QStringLiteral("https://updates.example.org/zelvorn"), below},
        {QStringLiteral("https://updates.example.org/zelvorn//"), below},
    };
    for (const auto& [server, addresses] : cases)
        EXPECT_EQ(SettingsStore::updateAddresses(server), addresses) << server.toStdString();
    EXPECT_TRUE(SettingsStore::builtUpdateAddresses().isEmpty()) << "the test build names no update server";
}

TEST_F(SeedTest, AFileThatDoesNotParseIsMovedAsideAndSeededAfresh)
{
    // A write cut short by a file-size limit leaves the first 200 bytes.
    const QByteArray cut = PropertyList::serialize(kInitial, Format::Xml).left(200);
    for (const QByteArray& damaged : {QByteArray("junk"), cut}) {
        sandbox.writeFile(SettingsStore::path(), damaged);
        LogCapture log;
        SettingsStore::seedFromBundle();
        EXPECT_EQ(SettingsStore::load(), shipped());
        QFile aside(SettingsStore::brokenPath());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        // In the second round the aside file from the first still holds "junk", so moving the cut
        // file there has to replace it.
        EXPECT_EQ(aside.readAll(), damaged);
        EXPECT_TRUE(std::any_of(log.messages().cbegin(), log.messages().cend(),
                                [](const QString& line) { return line.contains(QStringLiteral("StringMessage.plist.broken")); }));
        // The damaged file would have refused this write. Success shows that the store is usable
        // again.
        EXPECT_TRUE(SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1")));
    }
}

} // namespace
