/*
 * Reads back from disk what the Trash tests compare, working on raw bytes so that names that are
 * not UTF-8 survive.
 */
#include "TrashFixture.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

TrashInfo readInfo(const QByteArray& file)
{
    std::ifstream info(file.toStdString());
    const std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
    // A file that cannot be read leaves text and path empty and the date invalid.
    TrashInfo result;
    result.text = QByteArray::fromStdString(text);
    for (const QByteArray& line : result.text.split('\n')) {
        if (line.startsWith("Path="))
            result.path = QByteArray::fromPercentEncoding(line.mid(5));
        else if (line.startsWith("DeletionDate="))
            result.deleted = QDateTime::fromString(QString::fromLatin1(line.mid(13)), Qt::ISODate);
    }
    return result;
}

QList<QByteArray> rawNames(const QByteArray& folder)
{
    QList<QByteArray> names;
    // A folder that cannot be opened gives an empty list, just like an empty one.
    if (DIR* dir = opendir(folder.constData())) {
        while (const dirent* entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool present(const QByteArray& path)
{
    // lstat() looks at the link itself, so a dangling link counts as present.
    struct stat info {};
    return lstat(path.constData(), &info) == 0;
}
