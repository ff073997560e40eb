#pragma once
// Expansion of documents whose contents are stored in compressed "cmpr"
// lists: the document is rewritten once, at Init, into a temporary file that
// the rest of the import reads as an ordinary file.
#include <cstdint>
#include <vector>

class VDStream;
class VDSysFileRef;
class VDFileXferBytesRef;

// Walks the top-level chunks of `source`; when the document holds a
// compressed list, writes the expanded document to a new temporary file
// (named from "CorelFile"), stores it in tempFile, sets tempFileUsed and
// returns a read stream over it (owned by the caller). Returns null when
// the document is not compressed or the expansion failed; a partly written
// file is then closed and deleted again and tempFileUsed is cleared.
VDStream* ExpandCompressedDocument(VDSysFileRef& tempFile, int16_t& tempFileUsed,
                                   VDStream* source);

// Error codes of ExpandCmprList besides zlib's own (which are negative too).
constexpr int32_t kCmprNotList = -1;      // no "LIST" at offset 0
constexpr int32_t kCmprNotCmpr = -2;      // no "cmpr" at offset 8
constexpr int32_t kCmprNoCPng = -3;       // a block without "CPng"
constexpr int32_t kCmprSizesFailed = -4;  // size restoration failed
// Bad input: a header, block offset or block length that lies outside the
// list, or an expanded length no deflate stream of that stored length could
// produce.
constexpr int32_t kCmprBadLayout = -10;

// Expands one whole "cmpr" list (`size` bytes from its "LIST" id) and writes
// block 0, with its chunk sizes restored from block 1, to `output`.
// Returns 0 on success or one of the codes above / a zlib error code.
int32_t ExpandCmprList(VDFileXferBytesRef* output, const uint8_t* bytes, int64_t size);
// The same expansion into memory: on success *block0 holds the restored
// block 0; otherwise it is left as it was.
int32_t ExpandCmprListToBuffer(const uint8_t* bytes, int64_t size, std::vector<uint8_t>* block0);
