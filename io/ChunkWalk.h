#pragma once
// The one walk over a run of chunks (4-byte id, 32-bit size, data, a pad byte
// after odd data) that every parser and record walker uses: it reads each
// header, hands it over, and moves on to the next chunk.
#include "io/RStreamBuffer.h"

#include <cstdint>

struct ChunkHeader {
    int64_t at = 0;    // where its id starts
    uint32_t code = 0; // ChunkCode of its id
    int32_t size = 0;  // the size field as the file has it
    int64_t data = 0;  // at + 8

    // Where the chunk after it starts: its data and the pad byte of an odd
    // size.
    int64_t Next() const { return data + size + (size & 1); }
};

// What the walk does once the handler has seen a chunk.
enum class ChunkStep {
    // On to the chunk after this one, wherever the handler left the stream.
    // A negative size is a read error then: it would take the walk back
    // over what it has read.
    kNext,
    // On from where the handler left the stream: it went into the chunk's
    // contents, or read records whose own sizes took it elsewhere. That
    // place must lie beyond the chunk's id.
    kFromHere,
    // The walk ends; the stream stays where the handler left it.
    kStop,
};

namespace chunkwalk {

// Reads the header at the current position; the stream is left at its data.
// The size is not judged here: a handler that does not go by it (a list
// whose contents are walked on from its type) sees the chunk as it is.
ChunkHeader ReadHeader(RStreamBuffer* s);
// Moves the stream to where the walk goes on after `step` (not kStop).
void MoveOn(RStreamBuffer* s, const ChunkHeader& chunk, ChunkStep step);

} // namespace chunkwalk

// Walks the chunks from the current position while it lies before `end`:
// each header is read and `fn(const ChunkHeader&)` called with the stream at
// the chunk's data; fn returns a ChunkStep. `at`, when given, holds the start
// of the chunk being walked, for a read-error handler to name. A chunk that
// runs past `end` is handed over all the same (the handlers decide what a
// chunk that does not fit means); the walk then ends, being past `end`.
// Returns whether fn stopped the walk.
template <class Fn>
bool ForEachChunk(RStreamBuffer* s, int64_t end, Fn&& fn, int64_t* at = nullptr) {
    while (s->Tell() < end) {
        if (at)
            *at = s->Tell();
        ChunkHeader chunk = chunkwalk::ReadHeader(s);
        ChunkStep step = fn(static_cast<const ChunkHeader&>(chunk));
        if (step == ChunkStep::kStop)
            return true;
        chunkwalk::MoveOn(s, chunk, step);
    }
    return false;
}
