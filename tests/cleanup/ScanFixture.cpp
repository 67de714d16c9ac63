/*
 * Helpers the scanner tests share: they put files on disk, run one scan until it finishes, and
 * search the resulting tree or check its order.
 */
#include "ScanFixture.h"

#include "cleanup/EumeRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

FileTree scanFolder(const QString& path, std::chrono::milliseconds handoverInterval)
{
    FileTree tree;
    EumeRoot scan(handoverInterval);
    QSignalSpy finished(&scan, &EumeRoot::finished);
    scan.eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(path));
    EXPECT_TRUE(finished.wait(30'000));
    return tree;
}

QString makeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // A size of 0 leaves an empty file, which a test can then stretch with truncate.
    file.write(QByteArray(size, 'x'));
    return path;
}

FileNode* child(const FileNodeList& list, const QByteArray& name)
{
    for (FileNode* node : list) {
        if (node->nativeName() == name)
            return node;
    }
    return nullptr;
}

bool ordered(const FileNodeList& list)
{
    // Equal neighbours pass, and so does a list of none or one; only a node larger than the one
    // before it fails.
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list.at(i)->size > list.at(i - 1)->size)
            return false;
    }
    for (const auto& node : list) {
        if (!ordered(node->children()))
            return false;
    }
    return true;
}
