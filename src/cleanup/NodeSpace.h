#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstdint>

struct ScanOrigin;

// Where the nodes of every tree live: chunks carved from large reserved
// segments, so that a node is named by 4 bytes (its segment and where in it
// it sits) instead of an 8-byte pointer: 64 segments of 256 MB. A chunk belongs to one store, and
// says whose scan it holds, so a node finds its origin without climbing.
// Chunks are taken and given back under a lock; what is in them is the
// business of the store that took it.
namespace NodeSpace {

constexpr size_t kChunkBytes = 64 * 1024;

struct Chunk {
    ScanOrigin* owner;
    quint32 segment;
    char* begin() { return reinterpret_cast<char*>(this + 1); }
    char* end() { return reinterpret_cast<char*>(this) + kChunkBytes; }
};

// A chunk of owner's. Throws
// std::bad_alloc when no address space or memory is to be had.
Chunk* take(ScanOrigin& owner);
// Its memory goes back to the system; the chunk may be taken again.
void giveBack(Chunk* chunk);

inline Chunk* chunkOf(const void* at)
{
    return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(at) & ~uintptr_t(kChunkBytes - 1));
}

// Places are 4-byte aligned; 0 names nothing (no node sits at the start
// of a chunk, where its header is).
constexpr int kUnitShift = 2;
constexpr int kSegmentShift = 28;
constexpr int kUnitsShift = kSegmentShift - kUnitShift;
constexpr quint32 kUnitMask = (quint32(1) << kUnitsShift) - 1;

constexpr quint32 kSegments = quint32(1) << (32 - kUnitsShift);
// Set once each, before any chunk of theirs is taken.
extern std::atomic<char*> segments[kSegments];

inline char* segmentBase(quint32 segment)
{
    return segments[segment].load(std::memory_order_acquire);
}

inline quint32 refOf(const void* at)
{
    const Chunk* chunk = chunkOf(at);
    const auto offset = quint32((static_cast<const char*>(at) - segmentBase(chunk->segment)) >> kUnitShift);
    return (chunk->segment << kUnitsShift) | offset;
}

inline void* at(quint32 ref)
{
    return segmentBase(ref >> kUnitsShift) + (size_t(ref & kUnitMask) << kUnitShift);
}

} // namespace NodeSpace
