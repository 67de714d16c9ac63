#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares. Targets only parse bytes: none runs a
// command or changes a file.
namespace Fuzz {

// The input as a file's contents read into memory are: a copy that ends in a NUL.
QByteArray bytes(const uint8_t* data, size_t size);
// A property of the code under test that does not hold ends the run as a
// crash would, so libFuzzer keeps the input.
void require(bool holds, const char* what);

} // namespace Fuzz
