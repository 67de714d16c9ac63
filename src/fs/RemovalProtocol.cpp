/*
 * Turns lists of removal requests and reports into byte streams and back. Writer appends to the
 * caller's string, while Reader consumes a view and remembers its first fault. Both directions
 * share one set of limits, so an encoder refuses what the decoder at the other end would refuse.
 * The decoders run header(), then a loop over the records, then finish(), which decides between
 * success and error; a caller gets the whole list or an empty one. Field order in each encoder
 * must match its decoder exactly, because nothing in a record names its fields.
 */
#include "fs/RemovalProtocol.h"

#include <sys/stat.h>

namespace {

constexpr std::string_view kRequestTag = "ZRQ1";
constexpr std::string_view kReportTag = "ZRP1";
// Stands for -1 in the stream; it cannot clash with an index, since those stay below kMaxRequests.
constexpr uint32_t kNoAfter = 0xffffffffu;
constexpr uint8_t kApplicationFlag = 1;
constexpr size_t kHeaderBytes = 4 + 4 + 4;
constexpr size_t kIdentityBytes = 8 + 8 + 4 + 8;

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void tag(std::string_view tag) { out_.append(tag); }
    void u8(uint8_t value) { out_.push_back(char(value)); }
    void u32(uint32_t value) { little(value, 4); }
    void u64(uint64_t value) { little(value, 8); }
    void bytes(const std::string& value)
    {
        u32(uint32_t(value.size()));
        out_.append(value);
    }
    void identity(const FileIdentity& identity)
    {
        u64(uint64_t(identity.device));
        u64(uint64_t(identity.inode));
        u32(uint32_t(identity.type));
        u64(identity.born);
    }

private:
    // Shifts rather than copies memory, so the host's byte order does not matter: 300 (0x12c) at
    // width 4 goes out as 2c 01 00 00.
    void little(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            out_.push_back(char((value >> (8 * i)) & 0xff));
    }

    std::string& out_;
};

// Reads from the front of the stream; the first fault is kept and every
// read after it gives zeros, so a decoder checks once per record.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return in_.empty(); }
    void fail(std::string error)
    {
        if (error_.empty())
            error_ = std::move(error);
    }

    bool tag(std::string_view tag)
    {
        // On a stream shorter than the tag, take() has already recorded its own fault and the one
        // below is dropped.
        if (!take(tag.size()) || taken_ != tag) {
            fail("not a stream of this kind (tag)");
            return false;
        }
        return true;
    }
    uint8_t u8() { return uint8_t(little(1)); }
    uint32_t u32() { return uint32_t(little(4)); }
    uint64_t u64() { return little(8); }
    std::string bytes(size_t limit, const char* what)
    {
        const uint32_t length = u32();
        // Checked before the text is taken, so an oversized length gets its own message and causes
        // no copy. After an earlier fault length is 0 and take() refuses.
        if (length > limit) {
            fail(std::string(what) + " longer than " + std::to_string(limit) + " bytes");
            return {};
        }
        if (!take(length))
            return {};
        return std::string(taken_);
    }
    FileIdentity identity()
    {
        FileIdentity identity;
        identity.device = dev_t(u64());
        identity.inode = ino_t(u64());
        const uint32_t type = u32();
        identity.born = u64();
        // S_IFMT covers only the type: 0100000 (a regular file) passes, 0100644 with its
        // permission bits does not.
        if (type & ~uint32_t(S_IFMT))
            fail("an identity with bits beyond the file type");
        identity.type = mode_t(type);
        return identity;
    }

private:
    // Every read goes through here. taken_ is set only on success and holds until the next take,
    // so callers must look at the result before using it.
    bool take(size_t count)
    {
        if (failed())
            return false;
        if (in_.size() < count) {
            fail("the stream ends early");
            return false;
        }
        taken_ = in_.substr(0, count);
        in_.remove_prefix(count);
        return true;
    }
    uint64_t little(int width)
    {
        if (!take(size_t(width)))
            return 0;
        uint64_t value = 0;
        // The byte passes through uint8_t first: where char is signed, 0xff would otherwise spread
        // ones over all the higher bits.
        for (int i = 0; i < width; ++i)
            value |= uint64_t(uint8_t(taken_[size_t(i)])) << (8 * i);
        return value;
    }

    std::string_view in_;
    std::string_view taken_;
    std::string error_;
};

// The one set of limits, for what is sent and for what is received.
std::string faultOf(const RemovalRequest& request, size_t index)
{
    const std::string which = "request " + std::to_string(index) + ": ";
    if (request.folderPath.size() > RemovalProtocol::kMaxPathBytes)
        return which + "folder path longer than " + std::to_string(RemovalProtocol::kMaxPathBytes) + " bytes";
    if (request.name.size() > RemovalProtocol::kMaxNameBytes)
        return which + "name longer than " + std::to_string(RemovalProtocol::kMaxNameBytes) + " bytes";
    // The system would end the text at a NUL and act on what comes before.
    if (request.folderPath.find('\0') != std::string::npos || request.name.find('\0') != std::string::npos)
        return which + "a NUL byte in the folder path or name";
    if ((request.folder.type | request.entry.type) & ~mode_t(S_IFMT))
        return which + "an identity with bits beyond the file type";
    // Request 3 may name 0, 1 or 2, or -1 for none; the first request can name only -1. Requiring
    // an earlier index also rules out cycles.
    if (request.after != -1 && (request.after < 0 || size_t(request.after) >= index))
        return which + "`after` names no earlier request";
    return {};
}

std::string faultOf(const RemovalReport& report, size_t index)
{
    if (report.detail.size() > RemovalProtocol::kMaxDetailBytes)
        return "report " + std::to_string(index) + ": detail longer than " + std::to_string(RemovalProtocol::kMaxDetailBytes) + " bytes";
    // Relies on None being the lowest reason and Failed the highest; one added after Failed would
    // be refused here and in decodeReports().
    if (report.reason < LeftReason::None || report.reason > LeftReason::Failed)
        return "report " + std::to_string(index) + ": an unknown reason";
    return {};
}

bool header(Reader& reader, std::string_view tag, size_t& count)
{
    if (!reader.tag(tag))
        return false;
    const uint32_t version = reader.u32();
    count = reader.u32();
    if (reader.failed())
        return false;
    if (version != RemovalProtocol::kVersion) {
        reader.fail("version " + std::to_string(version) + ", this side speaks " + std::to_string(RemovalProtocol::kVersion));
        return false;
    }
    if (count > RemovalProtocol::kMaxRequests) {
        reader.fail(std::to_string(count) + " records, more than " + std::to_string(RemovalProtocol::kMaxRequests));
        return false;
    }
    return true;
}

bool finish(const Reader& reader, std::string& error)
{
    // A list of no records is exactly 12 bytes; a thirteenth makes the stream bad. On success
    // error ends up empty, since the reader has none.
    if (!reader.failed() && !reader.atEnd()) {
        error = "bytes left over after the last record";
        return false;
    }
    error = reader.error();
    return !reader.failed();
}

} // namespace

namespace RemovalProtocol {

size_t maxRequestBytes()
{
    // 4 + 4095 + 28 + 4 + 255 + 28 + 1 + 4 = 4419 bytes, so the result is 12 + 10,000 * 4419 =
    // 44,190,012. A field added to the record must be added here too.
    constexpr size_t perRequest = 4 + kMaxPathBytes + kIdentityBytes + 4 + kMaxNameBytes + kIdentityBytes + 1 + 4;
    return kHeaderBytes + kMaxRequests * perRequest;
}

bool encodeRequests(const std::vector<RemovalRequest>& requests, std::string& bytes, std::string& error)
{
    if (requests.size() > kMaxRequests) {
        error = std::to_string(requests.size()) + " requests, more than " + std::to_string(kMaxRequests);
        return false;
    }
    bytes.clear();
    Writer writer(bytes);
    writer.tag(kRequestTag);
    writer.u32(kVersion);
    writer.u32(uint32_t(requests.size()));
    for (size_t i = 0; i < requests.size(); ++i) {
        const RemovalRequest& request = requests[i];
        // Each request is checked just before it is written, so after a false here bytes holds
        // only the records before the bad one and is not a stream to send.
        error = faultOf(request, i);
        if (!error.empty())
            return false;
        writer.bytes(request.folderPath);
        writer.identity(request.folder);
        writer.bytes(request.name);
        writer.identity(request.entry);
        writer.u8(request.application ? kApplicationFlag : 0);
        writer.u32(request.after < 0 ? kNoAfter : uint32_t(request.after));
    }
    return true;
}

bool decodeRequests(std::string_view bytes, std::vector<RemovalRequest>& requests, std::string& error)
{
    requests.clear();
    Reader reader(bytes);
    size_t count = 0;
    if (header(reader, kRequestTag, count)) {
        // count is only a claim until the bytes are there; the loop ends at the first fault, and
        // the list grows with records really read.
        for (size_t i = 0; i < count && !reader.failed(); ++i) {
            RemovalRequest request;
            request.folderPath = reader.bytes(kMaxPathBytes, "a folder path");
            request.folder = reader.identity();
            request.name = reader.bytes(kMaxNameBytes, "a name");
            request.entry = reader.identity();
            const uint8_t flags = reader.u8();
            const uint32_t after = reader.u32();
            // Checked once after all the fields: those read after a fault are zeros, which could
            // pass for real values below.
            if (reader.failed())
                break;
            if (flags & ~kApplicationFlag) {
                reader.fail("request " + std::to_string(i) + ": unknown flags");
                break;
            }
            // Compared while still unsigned; what passes is below i, so it fits the int it is cast
            // to.
            if (after != kNoAfter && after >= i) {
                reader.fail("request " + std::to_string(i) + ": `after` names no earlier request");
                break;
            }
            request.application = flags & kApplicationFlag;
            request.after = after == kNoAfter ? -1 : int(after);
            // The lengths and type bits were checked while reading; the NUL test is what this
            // adds.
            const std::string fault = faultOf(request, i);
            if (!fault.empty()) {
                reader.fail(fault);
                break;
            }
            requests.push_back(std::move(request));
        }
    }
    if (finish(reader, error))
        return true;
    requests.clear();
    return false;
}

bool encodeReports(const std::vector<RemovalReport>& reports, std::string& bytes, std::string& error)
{
    if (reports.size() > kMaxRequests) {
        error = std::to_string(reports.size()) + " reports, more than " + std::to_string(kMaxRequests);
        return false;
    }
    bytes.clear();
    Writer writer(bytes);
    writer.tag(kReportTag);
    writer.u32(kVersion);
    writer.u32(uint32_t(reports.size()));
    for (size_t i = 0; i < reports.size(); ++i) {
        const RemovalReport& report = reports[i];
        error = faultOf(report, i);
        if (!error.empty())
            return false;
        writer.u8(report.gone ? 1 : 0);
        writer.u64(report.bytes);
        writer.u64(report.entries);
        writer.u64(report.left);
        writer.u8(uint8_t(report.reason));
        writer.bytes(report.detail);
    }
    return true;
}

bool decodeReports(std::string_view bytes, std::vector<RemovalReport>& reports, std::string& error)
{
    reports.clear();
    Reader reader(bytes);
    size_t count = 0;
    if (header(reader, kReportTag, count)) {
        for (size_t i = 0; i < count && !reader.failed(); ++i) {
            RemovalReport report;
            const uint8_t gone = reader.u8();
            report.bytes = reader.u64();
            report.entries = reader.u64();
            report.left = reader.u64();
            const uint8_t reason = reader.u8();
            report.detail = reader.bytes(kMaxDetailBytes, "a detail");
            if (reader.failed())
                break;
            // The raw number is tested before it becomes a LeftReason; with the detail's length
            // checked by bytes(), faultOf() would have nothing left to find.
            if (gone > 1 || reason > uint8_t(LeftReason::Failed)) {
                reader.fail("report " + std::to_string(i) + ": not a yes or no, or an unknown reason");
                break;
            }
            report.gone = gone == 1;
            report.reason = LeftReason(reason);
            reports.push_back(std::move(report));
        }
    }
    if (finish(reader, error))
        return true;
    reports.clear();
    return false;
}

} // namespace RemovalProtocol
