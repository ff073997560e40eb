#include "io/ChunkWalk.h"

#include "host/VDTypes.h"
#include "io/ChunkCode.h"
#include "io/CorelException.h"

namespace chunkwalk {

ChunkHeader ReadHeader(RStreamBuffer* s) {
    ChunkHeader chunk;
    chunk.at = s->Tell();
    uint8_t id[4];
    s->ReadBytes(id, 4);
    chunk.code = ChunkCode(id);
    chunk.size = s->S32();
    chunk.data = chunk.at + 8;
    return chunk;
}

void MoveOn(RStreamBuffer* s, const ChunkHeader& chunk, ChunkStep step) {
    if (step == ChunkStep::kNext) {
        // With a size that is not negative the next chunk lies past this
        // one's id: every step moves the walk forward, also when a seek past
        // the stream stops at its last byte.
        if (chunk.size < 0)
            ThrowReadError();
        s->Seek(chunk.Next(), kVDSeekStart);
        return;
    }
    // A handler that left the stream at or before the chunk's id would have
    // the walk read that chunk again, forever.
    if (s->Tell() <= chunk.at)
        ThrowReadError();
}

} // namespace chunkwalk
