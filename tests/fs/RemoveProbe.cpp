// Runs one removal or measurement beneath a folder and prints what it came
// to, so tests can watch it inside a private mount namespace.
//   fs_probe remove|measure FOLDER NAME
#include "fs/FolderHandle.h"
#include "fs/TreeRemoval.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: fs_probe remove|measure FOLDER NAME\n");
        return 2;
    }
    const int folder = FolderHandle::openNoLinks(argv[2]);
    if (folder < 0) {
        std::perror(argv[2]);
        return 1;
    }
    if (std::strcmp(argv[1], "remove") == 0) {
        const RemovalReport report = TreeRemoval::removeEntry(folder, argv[3]);
        std::printf("gone=%d bytes=%llu entries=%llu left=%llu reason=%s detail=%s\n", report.gone ? 1 : 0,
                    (unsigned long long)report.bytes, (unsigned long long)report.entries, (unsigned long long)report.left,
                    TreeRemoval::reasonName(report.reason), report.detail.c_str());
    } else {
        const MeasureReport report = TreeRemoval::measureEntry(folder, argv[3]);
        std::printf("exists=%d bytes=%llu unreadable=%llu mounts=%llu\n", report.exists ? 1 : 0, (unsigned long long)report.bytes,
                    (unsigned long long)report.unreadableFolders, (unsigned long long)report.mountPoints);
    }
    ::close(folder);
    return 0;
}
