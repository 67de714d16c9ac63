#pragma once

#include "fs/RemovalRequest.h"
#include "fs/TreeRemoval.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the program and its administrator-rights helper say to each other:
// the requests of one run on the helper's standard input, one report per
// request on its standard output. Integers are little-endian and of fixed
// width; paths, names and details are counted raw bytes, since a name need
// not be UTF-8. Both streams start with their own tag and the version, and
// a reader takes nothing it does not understand: a wrong tag or version,
// a count or length over its limit, a NUL in a path or name, an unknown
// flag or reason, an `after` that does not name an earlier request, bytes
// missing or left over all make the whole stream bad.
//
// Requests: "ZRQ1", u32 version, u32 count, then per request
//   u32 length + folder path, identity, u32 length + name, identity,
//   u8 flags (1: application), u32 after (0xffffffff: none);
//   identity = u64 device, u64 inode, u32 type bits, u64 birth time.
// Reports: "ZRP1", u32 version, u32 count, then per report
//   u8 gone, u64 bytes, u64 entries, u64 left, u8 reason,
//   u32 length + detail.
namespace RemovalProtocol {

inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kMaxRequests = 10'000;
// PATH_MAX and NAME_MAX of Linux, less the NUL that ends them there.
inline constexpr size_t kMaxPathBytes = 4095;
inline constexpr size_t kMaxNameBytes = 255;
inline constexpr size_t kMaxDetailBytes = 8192;
// The longest request stream there can be; a reader need take no more.
size_t maxRequestBytes();

// False with the reason in error when a request cannot be carried.
bool encodeRequests(const std::vector<RemovalRequest>& requests, std::string& bytes, std::string& error);
bool decodeRequests(std::string_view bytes, std::vector<RemovalRequest>& requests, std::string& error);
bool encodeReports(const std::vector<RemovalReport>& reports, std::string& bytes, std::string& error);
bool decodeReports(std::string_view bytes, std::vector<RemovalReport>& reports, std::string& error);

} // namespace RemovalProtocol
