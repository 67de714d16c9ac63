// The reports the program reads from the removal helper: what it takes must
// be what the helper could have sent, byte for byte.
#include "FuzzSupport.h"

#include "fs/RemovalProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<RemovalReport> reports;
    std::string error;
    if (!RemovalProtocol::decodeReports(bytes, reports, error)) {
        Fuzz::require(reports.empty() && !error.empty(), "a refused stream left reports or gave no reason");
        return 0;
    }
    std::string encoded;
    Fuzz::require(RemovalProtocol::encodeReports(reports, encoded, error), "decoded reports cannot be sent");
    Fuzz::require(encoded == bytes, "decoded reports send other bytes");
    return 0;
}
