// A command-line argument's bytes: decoded, they must write back to the
// same bytes, whatever they are; and a path made from them stays bytes.
#include "FuzzSupport.h"

#include "cli/ArgumentBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const QString text = Cli::decodeArgument(bytes);
    Fuzz::require(Cli::encodeArgument(text) == bytes, "an argument does not write back to its own bytes");
    Cli::pathArgument(text);
    return 0;
}
