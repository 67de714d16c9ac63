#include "uninstaller/AppPaths.h"

#include "fs/TreeRemoval.h"
#include "platform/Platform.h"
#include "platform/StandardFolders.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace PublicUtilities {

QStringList applicationPaths()
{
    return Platform::current().standardFolders().applicationPaths();
}

quint64 sizeOfFileRef(const QString& path, unsigned threads)
{
    if (path.isEmpty())
        return 0;
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray name = slash < 0 ? native : native.mid(slash + 1);
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    if (name.isEmpty())
        return 0;
    const int parent = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return 0;
    // The walk is iterative and stays on the item's own file system, so a
    // tree of any depth measures without exhausting the stack.
    const quint64 bytes = TreeRemoval::measureEntry(parent, name.constData(), threads).bytes;
    ::close(parent);
    return bytes;
}

} // namespace PublicUtilities
