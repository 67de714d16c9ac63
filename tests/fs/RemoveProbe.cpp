// Runs one removal or measurement beneath a folder and prints what it came
// to, so tests can watch it inside a private mount namespace.
//   fs_probe remove|measure FOLDER NAME
// Or runs encoded requests (standard input) by the removal helper's rules
// for the user of HOME, with APPLICATIONS as the one application folder,
// and writes the encoded reports (standard output).
//   fs_probe administrator HOME APPLICATIONS
#include "fs/AdministratorRemoval.h"
#include "fs/FolderHandle.h"
#include "fs/RemovalProtocol.h"
#include "fs/TreeRemoval.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

int runAsHelper(const char* home, const char* applications)
{
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::vector<RemovalRequest> requests;
    AdministratorScope scope;
    std::string error;
    if (!RemovalProtocol::decodeRequests(input, requests, error) || !AdministratorRemoval::scopeForHome(home, scope, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    scope.applicationFolders = {applications};
    std::string output;
    if (!RemovalProtocol::encodeReports(AdministratorRemoval::removeAll(requests, scope), output, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::cout << output;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "administrator") == 0)
        return runAsHelper(argv[2], argv[3]);
    if (argc != 4) {
        std::fprintf(stderr, "usage: fs_probe remove|measure FOLDER NAME | administrator HOME APPLICATIONS\n");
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
