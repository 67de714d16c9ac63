/*
 * Works out how many cores this process may use and how many threads to start from that.
 * usableCores takes the CPUs of the scheduling mask and lowers the number to the smallest control
 * group quota found. For that, groupQuota picks the lines that concern CPU time, quotaAlong climbs
 * from the group to the mount, and coresOfQuota turns each pair of numbers into cores. The result
 * is kept for the life of the process, so a later change of mask or quota is not noticed.
 */
#include "fs/Cores.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string firstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool parse(std::string_view text, long long& value)
{
    // The whole text must be a number: "max", an empty text or trailing characters fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The least quota of the group at path below a mount and of its
// ancestors: a parent's quota binds its children too. In a container the
// group's path may lie outside what is mounted; then the mount's own files
// are the container's.
std::optional<unsigned> quotaAlong(const std::string& mount, std::string path, bool unified)
{
    std::optional<unsigned> least;
    for (;;) {
        const std::string folder = mount + (path == "/" ? std::string() : path);
        // A file that cannot be read gives an empty line, which coresOfQuota rejects, so that
        // level sets no limit and the climb goes on. For /a/b the levels are /a/b, /a and the
        // mount itself.
        const std::string text = unified ? firstLine(folder + "/cpu.max")
                                         : firstLine(folder + "/cpu.cfs_quota_us") + ' ' + firstLine(folder + "/cpu.cfs_period_us");
        if (const std::optional<unsigned> cores = coresOfQuota(text))
            least = std::min(least.value_or(*cores), *cores);
        if (path.empty() || path == "/")
            return least;
        const size_t slash = path.find_last_of('/');
        path = slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
    }
}

// Each line of /proc/self/cgroup is "id:controllers:path"; v2's has no
// controllers, v1's that limits CPU time names "cpu" among them.
std::optional<unsigned> groupQuota()
{
    std::ifstream in("/proc/self/cgroup");
    std::optional<unsigned> least;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find(':');
        // Only the first two colons separate fields; later ones belong to the path.
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        std::optional<unsigned> cores;
        if (controllers.empty()) {
            cores = quotaAlong("/sys/fs/cgroup", path, true);
        } else {
            std::istringstream names(controllers);
            for (std::string name; std::getline(names, name, ',');) {
                // Compared as a whole name, so "cpuset" or "cpuacct" alone does not count.
                if (name == "cpu") {
                    cores = quotaAlong("/sys/fs/cgroup/cpu", path, false);
                    break;
                }
            }
        }
        // Both versions can be listed at once; the tighter limit holds.
        if (cores)
            least = std::min(least.value_or(*cores), *cores);
    }
    return least;
}

unsigned schedulableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return unsigned(CPU_COUNT(&set));
    // More CPUs than a fixed set holds.
    return std::thread::hardware_concurrency();
}

} // namespace

std::optional<unsigned> coresOfQuota(std::string_view quotaAndPeriod)
{
    const size_t space = quotaAndPeriod.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    long long quota = 0;
    long long period = 0;
    if (!parse(quotaAndPeriod.substr(0, space), quota) || !parse(quotaAndPeriod.substr(space + 1), period))
        return std::nullopt;
    // -1 stands for no limit in v1, and a period of 0 would divide by zero below.
    if (quota <= 0 || period <= 0)
        return std::nullopt;
    // 150000 and 100000 give 249999 / 100000, so 2; 50000 and 100000 give 149999 / 100000, so 1.
    const long long cores = (quota + period - 1) / period;
    return unsigned(std::clamp<long long>(cores, 1, std::numeric_limits<unsigned>::max()));
}

unsigned usableCores()
{
    // Initialised once even when several threads arrive together.
    static const unsigned cores = [] {
        unsigned found = schedulableCpus();
        if (const std::optional<unsigned> quota = groupQuota())
            found = std::min(found, *quota);
        // hardware_concurrency may return 0 when it does not know.
        return std::max(found, 1u);
    }();
    return cores;
}

unsigned workerThreads()
{
    // 16 usable cores give 4 threads, 2 give 2.
    return std::min(usableCores(), kMostWorkerThreads);
}
