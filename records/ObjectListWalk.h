#pragma once
// The walk of an object list shared by the record readers of every version:
// the list's chunks, its "lgob" list and the "trfl" transforms, all read
// through the version's layout row (ObjectLayout.h).
#include "records/RawObjectRecord.h"

#include <cstdint>

class RStreamBuffer;
class DrawingObjectclass;
class Corel5StructReader;

namespace objectrecords {

struct ObjectLayout;

struct Walk {
    RStreamBuffer* s = nullptr;
    const ObjectLayout* layout = nullptr; // the version's row
    // Version index, 0 = version 5: for the text record's reader, which
    // takes its own row by it.
    uint32_t version = 0;
    RawObjectRecord* raw = nullptr;
    int64_t listEnd = 0; // P + 8 + size of the object list
};

// Reads the list whose "LIST" id is at the current position into raw
// (cleared first). On a read error the record is released and the error
// propagates.
void WalkObjectList(RStreamBuffer* s, uint32_t version, RawObjectRecord* raw,
                    int64_t* textPosition);

// Entered after the "loda" id / the "trfd" id.
void ReadArguments(Walk& w);
void ReadTransforms(Walk& w);

// Puts a type-8 transform (a, c, e, b, d, f in file units) into the record:
// the first one as it is; a later one composed onto the held one, each
// component reduced to single precision.
void AddTransform(RawObjectRecord* raw, const double t[6]);

// Chunk ids are letters, digits and spaces: an id with another byte, or one
// a byte off "LIST", is a chunk whose id was damaged (most likely a list's,
// whose contents would otherwise be passed over unsaid).
bool IsDamagedId(const uint8_t id[4]);
// Only the second case: a list's id with one byte changed.
bool IsDamagedListId(const uint8_t id[4]);

// Frees every buffer of the record.
void ReleaseRecord(RawObjectRecord* raw);

// ReadObject of every version: the reader's own ReadObjectList, the model,
// the release.
int32_t ReadObjectWith(Corel5StructReader* reader, DrawingObjectclass** out);

// Shared checks of the argument and transform tables.
// A skip that would move backwards is a read error.
void SkipForward(RStreamBuffer* s, int64_t n);
// A count read inside an argument or a chunk that ends at `end`: count items
// of itemSize bytes must fit between the current position and that end (a
// read error with a damage note otherwise: "point count 9 does not fit its
// record").
void FitCount(RStreamBuffer* s, int64_t end, int64_t count, int64_t itemSize, const char* what);
// Offsets of a table (n + 1 entries, from base) must ascend and end within
// the list: otherwise the walk would move backwards or leave the record.
void CheckOffsetTable(const Walk& w, int64_t base, const uint32_t* offsets, uint32_t n,
                      int64_t lowest);

} // namespace objectrecords
