#include "ScanFixture.h"

#include "cleanup/Controller.h"
#include "cleanup/FullDiskAccessAuthorizer.h"
#include "platform/Platform.h"
#include "platform/Trash.h"
#include "support/Sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <dirent.h>
#include <fstream>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The .trashinfo entries of the home Trash, read as the desktop reads them.
struct TrashInfo {
    QByteArray path;
    QDateTime deleted;
};

TrashInfo readInfo(const QByteArray& file)
{
    std::ifstream info(file.toStdString());
    EXPECT_TRUE(info.good()) << file.toStdString();
    const std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
    TrashInfo result;
    for (const QByteArray& line : QByteArray::fromStdString(text).split('\n')) {
        if (line.startsWith("Path="))
            result.path = QByteArray::fromPercentEncoding(line.mid(5));
        else if (line.startsWith("DeletionDate="))
            result.deleted = QDateTime::fromString(QString::fromLatin1(line.mid(13)), Qt::ISODate);
    }
    return result;
}

// Names as raw bytes: one of them is not valid UTF-8.
QList<QByteArray> rawNames(const QString& folder)
{
    QList<QByteArray> names;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (dir) {
        while (const dirent* entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        closedir(dir);
    }
    return names;
}

} // namespace

TEST(TrashTest, TrashedItemsCanBePutBackWhereTheyWere)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    makeFile(root + QStringLiteral("/folder/inner"), 7);
    const QByteArray odd = QFile::encodeName(root) + "/bad-\xff name";
    makeFile(root + QStringLiteral("/plain"), 3);
    ASSERT_EQ(::close(::creat(odd.constData(), 0644)), 0);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);

    for (const QByteArray& path : {QFile::encodeName(root + QStringLiteral("/folder")), odd})
        ASSERT_TRUE(Controller::trashPath(path).ok()) << path.toStdString();
    EXPECT_FALSE(Controller::trashPath(QFile::encodeName(root + QStringLiteral("/missing"))).ok());

    const QString trashDir = sandbox.path(QStringLiteral("data/Trash"));
    const TrashInfo folder = readInfo(QFile::encodeName(trashDir + QStringLiteral("/info/folder.trashinfo")));
    EXPECT_EQ(folder.path, QFile::encodeName(root + QStringLiteral("/folder")));
    EXPECT_GE(folder.deleted, before);
    EXPECT_LE(folder.deleted, QDateTime::currentDateTime().addSecs(2));
    const QList<QByteArray> infos = rawNames(trashDir + QStringLiteral("/info"));
    EXPECT_EQ(infos.size(), 2);

    // Restoring is moving the file back to the recorded path.
    for (const QByteArray& name : infos) {
        const TrashInfo entry = readInfo(QFile::encodeName(trashDir + QStringLiteral("/info/")) + name);
        const QByteArray stored = QFile::encodeName(trashDir + QStringLiteral("/files/")) + name.chopped(10);
        ASSERT_EQ(::rename(stored.constData(), entry.path.constData()), 0) << entry.path.toStdString();
    }
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/folder/inner")).size(), 7);
    EXPECT_EQ(::access(odd.constData(), F_OK), 0);
}

TEST(TrashTest, EmptyingClearsTheHomeTrashAndThoseOfMountedVolumes)
{
    Sandbox sandbox;
    // gio answers that no Trash service runs, so the script does the work.
    sandbox.useStandins({QStringLiteral("gio")});
    sandbox.answerAnything(QStringLiteral("gio"), {}, 1, "gio: Operation not supported\n");
    const QString uid = QString::number(getuid());
    const QString volume = sandbox.path(QStringLiteral("media/My Stick"));
    sandbox.writeFile(QStringLiteral("proc/self/mounts"),
                      "/dev/sdb1 " + QFile::encodeName(volume).replace(" ", "\\040") + " vfat rw 0 0\n");
    sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
    makeFile(sandbox.path(QStringLiteral("data/Trash/files/old/a")), 5);
    makeFile(sandbox.path(QStringLiteral("data/Trash/info/old.trashinfo")), 5);
    makeFile(volume + QStringLiteral("/.Trash-") + uid + QStringLiteral("/files/photo"), 5);
    makeFile(volume + QStringLiteral("/.Trash/") + uid + QStringLiteral("/files/video"), 5);
    makeFile(volume + QStringLiteral("/keep"), 5);

    const FullDiskAccessAuthorizer::EmptyTrashOutcome outcome = FullDiskAccessAuthorizer::emptyTrash(1500);
    EXPECT_FALSE(outcome.needsFullDiskAccess);
    EXPECT_TRUE(outcome.result.ok()) << outcome.result.describe().toStdString();
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("gio")), (QList<QStringList>{{QStringLiteral("trash"), QStringLiteral("--empty")}}));
    EXPECT_TRUE(QDir(sandbox.path(QStringLiteral("data/Trash/files"))).isEmpty());
    EXPECT_TRUE(QDir(sandbox.path(QStringLiteral("data/Trash/info"))).isEmpty());
    EXPECT_TRUE(QDir(volume + QStringLiteral("/.Trash-") + uid + QStringLiteral("/files")).isEmpty());
    EXPECT_TRUE(QDir(volume + QStringLiteral("/.Trash/") + uid + QStringLiteral("/files")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(volume + QStringLiteral("/keep")));
}

TEST(TrashTest, EmptyingOnMacNeedsFullDiskAccessFromVersion1014)
{
    struct Case {
        const char* what;
        bool safariListable;
        qint32 version;
        bool needsAccess;
        bool runsScript;
    };
    const QList<Case> cases{
        {"old system", false, 1013, false, false},
        {"access granted", true, 1500, false, true},
        {"no access", false, 1500, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox(QStringLiteral("macos"));
        sandbox.useStandins({QStringLiteral("/usr/bin/osascript")});
        makeFile(QDir::homePath() + QStringLiteral("/.Trash/old"), 1);
        if (c.safariListable)
            makeFile(QDir::homePath() + QStringLiteral("/Library/Safari/History.db"), 1);
        const FullDiskAccessAuthorizer::EmptyTrashOutcome outcome = FullDiskAccessAuthorizer::emptyTrash(c.version);
        EXPECT_EQ(outcome.needsFullDiskAccess, c.needsAccess);
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("osascript")).size(), c.runsScript ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.Trash")), c.needsAccess);
    }
}
