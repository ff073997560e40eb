#pragma once
// One compressed "cmpr" list: block 0 expanded in pieces straight into the
// output, its chunk sizes restored on the way from the table that block 1
// expands to, also read in pieces.
//
// A list that is damaged part way gives the chunks that can be shown sound:
// when block 0 matches its checksum, those whose sizes from block 1 walk it
// (each header holds the number of its entry in the table), with the lists
// around the cut closed at the cut; when block 0 cannot be checked, nothing
// (see KeepUnverified). It says what it left out. Nothing is made up to fill
// the gap.
#include "io/ExpandedOutput.h"

#include <cstdint>
#include <string>
#include <vector>

class ListBytes;
class VDFileXferBytesRef;

// Result codes of a list expansion. 0 is a list expanded whole and verified.
constexpr int32_t kCmprNotList = -1;     // no "LIST" at offset 0
constexpr int32_t kCmprNotCmpr = -2;     // no "cmpr" at offset 8
constexpr int32_t kCmprNoCPng = -3;      // a block without "CPng"
constexpr int32_t kCmprSizesFailed = -4; // a negative size in the table
// Bad input: a header, block offset or block length that lies outside the
// list, or an expanded length no deflate stream of that stored length could
// produce.
constexpr int32_t kCmprBadLayout = -10;
// Zlib's Z_DATA_ERROR (-3, the same number as kCmprNoCPng) is returned for
// data that is not deflate data.
constexpr int32_t kCmprTruncated = -11;  // the stored data ends before a stream does
constexpr int32_t kCmprChecksum = -12;   // a stream ended, but not with its checksum
constexpr int32_t kCmprNoChecksum = -13; // a stream ended with no checksum after it
constexpr int32_t kCmprOverLength = -14; // a stream expands past its stated length
constexpr int32_t kCmprTooLarge = -15;   // past the limit on the expanded size
constexpr int32_t kCmprPastTable = -16;  // block 0 goes on past what its table sizes
// Both blocks match their checksums, but the sizes of block 1 do not walk the
// chunks of block 0 (a header's entry number differs, or the walk does not
// end at the end of block 0).
constexpr int32_t kCmprSizesDisagree = -17;

// The expanded size of one document may not pass this many bytes (both
// blocks of every list counted). The default is 2 GiB; tests lower it.
int64_t ExpansionLimit();
void SetExpansionLimit(int64_t bytes);

// Whether a block 0 that cannot be checked (it fails its checksum, is damaged
// or runs past its table) is kept up to where its damage shows, marked as
// unverified. Off by default: such a block gives nothing, since any of its
// bytes may differ from the drawing's. Tests and salvage tools turn it on.
bool KeepUnverified();
void SetKeepUnverified(bool keep);

struct CmprListResult {
    int32_t code = 0;
    // Bytes of block 0 that went to the output, and what the list states it
    // expands to.
    int64_t kept = 0;
    int64_t stated = 0;
    // What went wrong, in words, and what became of the list; empty when it
    // expanded whole.
    std::string problem;
};

// Expands the list whose stored bytes `bytes` holds (`declared` is its size
// from its "LIST" id, as its header states; fewer may be available). `budget`
// is what the expanded size may still grow by; it is used up as the blocks
// expand, and when it runs out the result is kCmprTooLarge with nothing kept.
CmprListResult ExpandList(ListBytes& bytes, int64_t declared, ExpandedOutput& output,
                          int64_t& budget);

// The same over one whole list in memory (`size` bytes from its "LIST" id),
// within ExpansionLimit(). ExpandCmprList writes what it keeps to `output`;
// ExpandCmprListToBuffer replaces *block0 with it, and leaves *block0 alone
// when nothing could be kept. Both return the result code.
int32_t ExpandCmprList(VDFileXferBytesRef* output, const uint8_t* bytes, int64_t size);
int32_t ExpandCmprListToBuffer(const uint8_t* bytes, int64_t size, std::vector<uint8_t>* block0);
