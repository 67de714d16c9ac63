/*
 * Adds up file lengths by mutual recursion: sizeOfFolder() lists a folder and sizeOfEntry()
 * measures each child relative to the open descriptor, going back to sizeOfFolder() for
 * subfolders.
 */
#include "uninstaller/AppPaths.h"

#include "platform/Platform.h"
#include "platform/StandardFolders.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

quint64 sizeOfEntry(int parent, const char* name, unsigned char type);

// Takes the folder's descriptor.
quint64 sizeOfFolder(int folder)
{
    if (folder < 0)
        return 0;
    // On success the listing owns the descriptor and closedir() closes it; on failure it must be
    // closed here.
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return 0;
    }
    quint64 total = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        // Skips "." and "..", which would make the recursion endless; a name such as ".config"
        // still counts.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        total += sizeOfEntry(::dirfd(listing), name, entry->d_type);
    }
    ::closedir(listing);
    return total;
}

quint64 sizeOfEntry(int parent, const char* name, unsigned char type)
{
    // Folders say what they are in the listing; only files need a stat.
    if (type == DT_DIR)
        return sizeOfFolder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    // Reached when the listing gave no type, and for the path the caller passed in.
    if (S_ISDIR(info.st_mode))
        return sizeOfFolder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return quint64(info.st_size);
}

} // namespace

namespace PublicUtilities {

QStringList applicationPaths()
{
    return Platform::current().standardFolders().applicationPaths();
}

quint64 sizeOfFileRef(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QByteArray name = QFile::encodeName(path);
    // DT_UNKNOWN forces the stat, since nothing has listed this entry yet.
    return sizeOfEntry(AT_FDCWD, name.constData(), DT_UNKNOWN);
}

} // namespace PublicUtilities
