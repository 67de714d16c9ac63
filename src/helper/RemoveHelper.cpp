// zelvorn-remove-helper: removes, as root, what the program's user could
// not remove with their own rights. Started through pkexec, which names the
// user who asked in PKEXEC_UID and gives nothing else of their environment.
// Reads the requests of one run on standard input, checks each again
// against that user's scope (AdministratorRemoval.h) and writes one report
// per request on standard output (RemovalProtocol.h).
//
// Without PKEXEC_UID it refuses to run: nothing else says whose home the
// rules are about. PKEXEC_UID=0 (root asked) is taken like any other user:
// root's scope is its own home and the application folders, which gives
// nothing root did not have.
//
// Exit status: 0 reports written; 1 bad requests (nothing removed);
// 2 not started the way pkexec starts it, or the user has no usable home
// (nothing removed); 3 the reports could not be written. pkexec itself
// answers 126 and 127, which this never does.
#include "fs/AdministratorRemoval.h"
#include "fs/RemovalProtocol.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kBadRequests = 1;
constexpr int kNotStartedRightly = 2;
constexpr int kCannotAnswer = 3;

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "zelvorn-remove-helper: %s\n", message.c_str());
    return status;
}

// Decimal digits only, as pkexec writes it; (uid_t)-1 means nobody.
bool invokingUser(uid_t& uid)
{
    const char* text = std::getenv("PKEXEC_UID");
    if (!text || !*text || std::strlen(text) > 10)
        return false;
    unsigned long long value = 0;
    for (const char* digit = text; *digit; ++digit) {
        if (*digit < '0' || *digit > '9')
            return false;
        value = value * 10 + unsigned(*digit - '0');
    }
    if (value >= (unsigned long long)(uid_t(-1)))
        return false;
    uid = uid_t(value);
    return true;
}

// False when the stream holds more than limit bytes or cannot be read.
bool readAll(int fd, std::string& bytes, size_t limit, std::string& error)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = std::string("cannot read the requests: ") + std::strerror(errno);
            return false;
        }
        if (bytes.size() + size_t(got) > limit) {
            error = "more request bytes than " + std::to_string(limit);
            return false;
        }
        bytes.append(buffer, size_t(got));
    }
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += size_t(put);
    }
    return true;
}

} // namespace

int main(int argc, char**)
{
    // A program that went away gets an error from write, not a dead helper.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc != 1)
        return fail(kNotStartedRightly, "takes no arguments: the requests come on standard input");
    uid_t uid = 0;
    if (!invokingUser(uid))
        return fail(kNotStartedRightly, "PKEXEC_UID is missing or not a user id: this is started through pkexec");
    const passwd* user = ::getpwuid(uid);
    if (!user || !user->pw_dir)
        return fail(kNotStartedRightly, "user " + std::to_string(uid) + " is not in the user database");
    const std::string home = user->pw_dir;

    std::string input;
    std::string error;
    if (!readAll(STDIN_FILENO, input, RemovalProtocol::maxRequestBytes(), error))
        return fail(kBadRequests, error);
    std::vector<RemovalRequest> requests;
    if (!RemovalProtocol::decodeRequests(input, requests, error))
        return fail(kBadRequests, "bad requests: " + error);

    AdministratorScope scope;
    if (!AdministratorRemoval::scopeForHome(home, scope, error))
        return fail(kNotStartedRightly, error);
    ::setpwent();
    while (const passwd* entry = ::getpwent()) {
        if (entry->pw_dir && entry->pw_dir[0] == '/')
            scope.homes.emplace_back(entry->pw_dir);
    }
    ::endpwent();

    const std::vector<RemovalReport> reports = AdministratorRemoval::removeAll(requests, scope);
    std::string output;
    if (!RemovalProtocol::encodeReports(reports, output, error))
        return fail(kCannotAnswer, error);
    if (!writeAll(STDOUT_FILENO, output))
        return fail(kCannotAnswer, std::string("cannot write the reports: ") + std::strerror(errno));
    return 0;
}
