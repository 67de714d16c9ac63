#include "ScanFixture.h"

#include "cleanup/EumeRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

FileNodeList scanFolder(const QString& path, std::chrono::milliseconds handoverInterval)
{
    FileNodeList roots;
    EumeRoot scan(handoverInterval);
    QSignalSpy finished(&scan, &EumeRoot::finished);
    scan.eumeAllRootFileNodeWithRootArr(&roots, QFile::encodeName(path));
    EXPECT_TRUE(finished.wait(30'000));
    return roots;
}

QString makeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    return path;
}

FileNode* child(const FileNodeList& list, const QByteArray& name)
{
    for (const auto& node : list) {
        if (node->nativeName() == name)
            return node.get();
    }
    return nullptr;
}

bool ordered(const FileNodeList& list)
{
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list.at(i)->size > list.at(i - 1)->size)
            return false;
    }
    for (const auto& node : list) {
        if (!ordered(node->children))
            return false;
    }
    return true;
}
