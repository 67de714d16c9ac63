#include "cleanup/NodeSpace.h"

#include <mutex>
#include <new>
#include <vector>

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

namespace NodeSpace {

std::atomic<char*> segments[kSegments];

namespace {

constexpr size_t kSegmentBytes = size_t(1) << kSegmentShift;

struct Pool {
    std::mutex mutex;
    struct Free {
        Chunk* chunk;
        quint32 segment;
    };
    std::vector<Free> free;
    quint32 segmentsMade = 0;
    // Of the newest segment; a full one makes the next take reserve another.
    size_t carved = kSegmentBytes;
};

Pool& pool()
{
    // Never destroyed: a tree let go at exit still gives its chunks back.
    static Pool* const shared = new Pool;
    return *shared;
}

// Address space only: nothing counts against memory until a chunk of it
// is taken.
char* reserveSegment()
{
    const size_t asked = kSegmentBytes + kChunkBytes;
    void* got = mmap(nullptr, asked, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (got == MAP_FAILED)
        throw std::bad_alloc();
    char* start = static_cast<char*>(got);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kChunkBytes - 1) & ~uintptr_t(kChunkBytes - 1));
    if (aligned > start)
        munmap(start, size_t(aligned - start));
    char* end = aligned + kSegmentBytes;
    if (end < start + asked)
        munmap(end, size_t(start + asked - end));
    return aligned;
}

} // namespace

Chunk* take(ScanOrigin& owner)
{
    Pool& p = pool();
    Chunk* chunk = nullptr;
    quint32 segment = 0;
    {
        std::lock_guard lock(p.mutex);
        if (!p.free.empty()) {
            chunk = p.free.back().chunk;
            segment = p.free.back().segment;
            p.free.pop_back();
        } else {
            if (p.carved == kSegmentBytes) {
                if (p.segmentsMade == kSegments)
                    throw std::bad_alloc();
                segments[p.segmentsMade].store(reserveSegment(), std::memory_order_release);
                ++p.segmentsMade;
                p.carved = 0;
            }
            segment = p.segmentsMade - 1;
            char* at = segmentBase(segment) + p.carved;
            if (mprotect(at, kChunkBytes, PROT_READ | PROT_WRITE) != 0)
                throw std::bad_alloc();
            p.carved += kChunkBytes;
            chunk = reinterpret_cast<Chunk*>(at);
        }
    }
    ASAN_UNPOISON_MEMORY_REGION(chunk, kChunkBytes);
    madvise(chunk, kChunkBytes, MADV_POPULATE_WRITE);
    chunk->owner = &owner;
    chunk->segment = segment;
    return chunk;
}

void giveBack(Chunk* chunk)
{
    const quint32 segment = chunk->segment;
    // Resident no more; the pages read as zero when next touched.
    madvise(chunk, kChunkBytes, MADV_DONTNEED);
    // A node read after its tree went is reported, not read as zeroes.
    ASAN_POISON_MEMORY_REGION(chunk, kChunkBytes);
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    p.free.push_back({chunk, segment});
}

} // namespace NodeSpace
