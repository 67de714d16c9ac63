/*
 * Checks the byte format that carries removal requests and reports from one side to the other.
 * Round trips send extreme values through encoding and decoding and compare them field by field.
 * The refusal tests cut a valid stream at every length or overwrite one field at a fixed offset,
 * and expect decoding to fail and leave the output list empty. The offsets are worked out by hand
 * from the layout, so a change to the format has to be followed here.
 */
#include "fs/RemovalProtocol.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

namespace {

FileIdentity identity(dev_t device, ino_t inode, mode_t type, uint64_t born)
{
    FileIdentity id;
    id.device = device;
    id.inode = inode;
    // Holds file type bits alone, such as S_IFDIR; the decoder refuses a type that also carries
    // permission bits.
    id.type = type;
    id.born = born;
    return id;
}

RemovalRequest request(std::string folder, std::string name, bool application = false, int after = -1)
{
    RemovalRequest r;
    r.folderPath = std::move(folder);
    // The identities are fixed, so the length of an encoded request depends only on its folder and
    // name. The offsets below build on that.
    r.folder = identity(8, 2, S_IFDIR, 1);
    r.name = std::move(name);
    r.entry = identity(8, 3, S_IFREG, 2);
    r.application = application;
    r.after = after;
    return r;
}

// Every byte but NUL and the slash, in a name of the longest length.
std::string everyNameByte()
{
    std::string name;
    // An int, because an eight-bit counter could never reach 256 and end the loop.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '/')
            name += char(byte);
    }
    // The loop yields 254 bytes, 1 to 255 without the slash, and the rest is filled with 0xff. A
    // limit below 254 would instead cut bytes off the end.
    name.resize(RemovalProtocol::kMaxNameBytes, '\xff');
    return name;
}

std::string encoded(const std::vector<RemovalRequest>& requests)
{
    std::string bytes;
    std::string error;
    EXPECT_TRUE(RemovalProtocol::encodeRequests(requests, bytes, error)) << error;
    return bytes;
}

void putU32(std::string& bytes, size_t at, uint32_t value)
{
    // Lowest byte first: the value 5 becomes 05 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xff);
}

// Where the fields of the one request of request("/p", "n") lie.
constexpr size_t kCountAt = 8;
// The tag at 0, the version at 4 and the count at 8 take four bytes each, so the first record
// starts at 12.
constexpr size_t kPathLengthAt = 12;
// Past the path's length (4), the path "/p" (2) and the folder's identity (28): 12 + 34 = 46.
constexpr size_t kNameLengthAt = kPathLengthAt + 4 + 2 + 28;
constexpr size_t kNameAt = kNameLengthAt + 4;
// The name starts at 50 and is one byte long, so the entry's identity starts at 51 and its type,
// 16 bytes in, at 67.
constexpr size_t kEntryTypeAt = kNameAt + 1 + 16;
// Behind the whole identity, 50 + 1 + 28 = 79, with the after index following at 80.
constexpr size_t kFlagsAt = kNameAt + 1 + 28;
constexpr size_t kAfterAt = kFlagsAt + 1;

} // namespace

TEST(RemovalProtocolTest, RequestsComeBackByteForByte)
{
    const std::string hostile = everyNameByte();
    // Names such as "..", "." or one with a slash in it pass, because the protocol only carries
    // bytes; AdministratorRemoval is what refuses them. The third path is a slash and
    // kMaxPathBytes - 1 more bytes, exactly the limit.
    const std::vector<RemovalRequest> sent{
        request("/home/u/.config", hostile),
        // Not UTF-8, a newline and shell words: all only bytes here.
        request("/opt/\xc3\x28\xa0\xa1/\n$(rm -rf ~)", "'\"; rm -rf /", true),
        request("/" + std::string(RemovalProtocol::kMaxPathBytes - 1, '\x80'), "..", false, 1),
        request("/", ".", true, 0),
    };
    std::vector<RemovalRequest> sentWithExtremes = sent;
    // The largest values show whether a field is narrowed on the way. S_IFMT sets all the type
    // bits at once and no others.
    sentWithExtremes[0].folder = identity(std::numeric_limits<dev_t>::max(), std::numeric_limits<ino_t>::max(), S_IFMT,
                                          std::numeric_limits<uint64_t>::max());
    // An identity of zeros is carried like any other.
    sentWithExtremes[1].entry = identity(0, 0, 0, 0);

    std::vector<RemovalRequest> received;
    std::string error;
    ASSERT_TRUE(RemovalProtocol::decodeRequests(encoded(sentWithExtremes), received, error)) << error;
    ASSERT_EQ(received.size(), sentWithExtremes.size());
    for (size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE(i);
        const RemovalRequest& a = sentWithExtremes[i];
        const RemovalRequest& b = received[i];
        EXPECT_EQ(a.folderPath, b.folderPath);
        EXPECT_EQ(a.name, b.name);
        // Compared field by field: equality of identities forgives a missing birth time.
        for (const auto& [x, y] : {std::pair{a.folder, b.folder}, std::pair{a.entry, b.entry}}) {
            EXPECT_EQ(x.device, y.device);
            EXPECT_EQ(x.inode, y.inode);
            EXPECT_EQ(x.type, y.type);
            EXPECT_EQ(x.born, y.born);
        }
        EXPECT_EQ(a.application, b.application);
        EXPECT_EQ(a.after, b.after);
    }

    // The list still holds the requests from above, so this also shows that decoding replaces the
    // old content.
    ASSERT_TRUE(RemovalProtocol::decodeRequests(encoded({}), received, error)) << error;
    EXPECT_TRUE(received.empty());
}

TEST(RemovalProtocolTest, ReportsComeBackByteForByte)
{
    std::vector<RemovalReport> sent;
    for (LeftReason reason : {LeftReason::None, LeftReason::Scope, LeftReason::MountPoint, LeftReason::NoRight, LeftReason::Changed,
                              LeftReason::Failed}) {
        RemovalReport report;
        report.gone = reason == LeftReason::None;
        report.bytes = std::numeric_limits<uint64_t>::max();
        // Any reason other than 0 gives a number beyond 32 bits, for example 1 << 40 =
        // 1099511627776, so a field cut to 32 bits would show.
        report.entries = uint64_t(reason) << 40;
        report.left = 7;
        report.reason = reason;
        // Filled with NULs up to exactly kMaxDetailBytes. Unlike a name or a path, a detail may
        // contain them.
        report.detail = everyNameByte() + std::string(RemovalProtocol::kMaxDetailBytes - RemovalProtocol::kMaxNameBytes, '\0');
        sent.push_back(report);
    }
    std::string bytes;
    std::string error;
    ASSERT_TRUE(RemovalProtocol::encodeReports(sent, bytes, error)) << error;
    std::vector<RemovalReport> received;
    ASSERT_TRUE(RemovalProtocol::decodeReports(bytes, received, error)) << error;
    ASSERT_EQ(received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].gone, sent[i].gone);
        EXPECT_EQ(received[i].bytes, sent[i].bytes);
        EXPECT_EQ(received[i].entries, sent[i].entries);
        EXPECT_EQ(received[i].left, sent[i].left);
        EXPECT_EQ(received[i].reason, sent[i].reason);
        EXPECT_EQ(received[i].detail, sent[i].detail);
    }
}

TEST(RemovalProtocolTest, EveryCutOfAStreamIsRefused)
{
    // With two records, some cuts fall inside a record and one falls exactly between them. That
    // one is refused as well, since the count still promises a second record.
    const std::string requests = encoded({request("/p", "n"), request("/q", "m", true, 0)});
    std::string reports;
    std::string error;
    RemovalReport report;
    report.detail = "x";
    ASSERT_TRUE(RemovalProtocol::encodeReports({report, report}, reports, error));
    std::vector<RemovalRequest> decodedRequests;
    std::vector<RemovalReport> decodedReports;
    // Starts with the empty stream and stops one byte short of the full one, which is valid.
    for (size_t length = 0; length < requests.size(); ++length) {
        EXPECT_FALSE(RemovalProtocol::decodeRequests(std::string_view(requests).substr(0, length), decodedRequests, error)) << length;
        EXPECT_TRUE(decodedRequests.empty());
    }
    for (size_t length = 0; length < reports.size(); ++length) {
        EXPECT_FALSE(RemovalProtocol::decodeReports(std::string_view(reports).substr(0, length), decodedReports, error)) << length;
        EXPECT_TRUE(decodedReports.empty());
    }
    // Adding a char appends one real byte, even when it is NUL.
    EXPECT_FALSE(RemovalProtocol::decodeRequests(requests + '\0', decodedRequests, error));
    EXPECT_EQ(error, "bytes left over after the last record");
    // One side's stream is not the other's.
    EXPECT_FALSE(RemovalProtocol::decodeReports(requests, decodedReports, error));
    EXPECT_FALSE(RemovalProtocol::decodeRequests(reports, decodedRequests, error));
}

TEST(RemovalProtocolTest, MalformedRequestsAreRefusedWhole)
{
    const std::string good = encoded({request("/p", "n")});
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Both helpers change a copy, so every case differs from the valid stream in a single field.
    const auto patched = [&good](size_t at, uint32_t value) {
        std::string bytes = good;
        putU32(bytes, at, value);
        return bytes;
    };
    const auto byteAt = [&good](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The texts also pin the order of checks. A count or a length over its limit is reported as
    // such and not as a stream that ends early, so it is refused before the bytes it promises are
    // looked for. With a single request, after 0 means itself and 5 one that does not exist.
    const std::vector<Case> cases{
        {"another tag", byteAt(0, 'X'), "tag"},
        {"another version", patched(4, RemovalProtocol::kVersion + 1), "version"},
        {"too many requests", patched(kCountAt, uint32_t(RemovalProtocol::kMaxRequests + 1)), "more than"},
        {"a count over what follows", patched(kCountAt, 2), "ends early"},
        {"an over-long path", patched(kPathLengthAt, uint32_t(RemovalProtocol::kMaxPathBytes + 1)), "longer than"},
        {"an over-long name", patched(kNameLengthAt, uint32_t(RemovalProtocol::kMaxNameBytes + 1)), "longer than"},
        {"a NUL in the name", byteAt(kNameAt, '\0'), "NUL"},
        {"a length beyond the stream", patched(kPathLengthAt, 0xffffffffu), "longer than"},
        {"mode bits in a type", patched(kEntryTypeAt, S_IFREG | 0644), "file type"},
        {"an unknown flag", byteAt(kFlagsAt, 2), "flags"},
        {"after itself", patched(kAfterAt, 0), "earlier"},
        {"after a later one", patched(kAfterAt, 5), "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RemovalRequest> requests;
        std::string error;
        EXPECT_FALSE(RemovalProtocol::decodeRequests(c.bytes, requests, error));
        // Looking for part of the message makes sure the intended check refused the stream and not
        // some other one.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(requests.empty());
    }
}

TEST(RemovalProtocolTest, WhatCannotBeCarriedIsNotSent)
{
    std::vector<RemovalRequest> tooMany(RemovalProtocol::kMaxRequests + 1, request("/p", "n"));
    // The strings with a NUL are built with an explicit length, as a plain literal would end at
    // the NUL: "keep\0gone" is 4 + 1 + 4 = 9 bytes. Limits are exceeded by exactly one, and
    // request 0 waiting for request 1 breaks the rule that after names an earlier request.
    const std::vector<std::pair<const char*, std::vector<RemovalRequest>>> cases{
        {"a NUL that would cut the name short", {request("/p", std::string("keep\0gone", 9))}},
        {"a NUL in the folder", {request(std::string("/home\0/x", 8), "n")}},
        {"an over-long name", {request("/p", std::string(RemovalProtocol::kMaxNameBytes + 1, 'n'))}},
        {"an over-long folder", {request("/" + std::string(RemovalProtocol::kMaxPathBytes, 'p'), "n")}},
        {"after a later request", {request("/p", "n", false, 1), request("/p", "m")}},
        {"too many requests", tooMany},
    };
    for (const auto& [what, requests] : cases) {
        SCOPED_TRACE(what);
        std::string bytes;
        std::string error;
        EXPECT_FALSE(RemovalProtocol::encodeRequests(requests, bytes, error));
        EXPECT_FALSE(error.empty());
    }

    RemovalReport report;
    // An over-long detail makes encoding fail; it is not shortened to fit.
    report.detail.assign(RemovalProtocol::kMaxDetailBytes + 1, 'd');
    std::string bytes;
    std::string error;
    EXPECT_FALSE(RemovalProtocol::encodeReports({report}, bytes, error));
}

TEST(RemovalProtocolTest, ReportsWithUnknownValuesAreRefused)
{
    RemovalReport report;
    std::string good;
    std::string error;
    ASSERT_TRUE(RemovalProtocol::encodeReports({report}, good, error));
    // The gone byte is the first of the record, right after the 12-byte header.
    constexpr size_t goneAt = 12;
    // The gone byte and 24 bytes of counts come before it: 12 + 1 + 24 = 37.
    constexpr size_t reasonAt = goneAt + 1 + 24;
    // A gone value of 2 is neither false nor true. One past Failed is an unknown reason only while
    // Failed is the last one, so a reason added behind it has to take its place here.
    for (const auto& [at, value] : {std::pair{goneAt, char(2)}, std::pair{reasonAt, char(uint8_t(LeftReason::Failed) + 1)}}) {
        std::string bytes = good;
        bytes[at] = value;
        std::vector<RemovalReport> reports;
        EXPECT_FALSE(RemovalProtocol::decodeReports(bytes, reports, error)) << at;
        EXPECT_TRUE(reports.empty());
    }
}
