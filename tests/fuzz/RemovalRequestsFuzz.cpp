// The requests the removal helper reads, as root, from the program: what
// it takes must be what the program could have sent, byte for byte.
#include "FuzzSupport.h"

#include "fs/RemovalProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<RemovalRequest> requests;
    std::string error;
    if (!RemovalProtocol::decodeRequests(bytes, requests, error)) {
        Fuzz::require(requests.empty() && !error.empty(), "a refused stream left requests or gave no reason");
        return 0;
    }
    std::string encoded;
    Fuzz::require(RemovalProtocol::encodeRequests(requests, encoded, error), "decoded requests cannot be sent");
    Fuzz::require(encoded == bytes, "decoded requests send other bytes");
    return 0;
}
