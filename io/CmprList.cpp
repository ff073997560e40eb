#include "io/CmprList.h"

#include "io/ByteView.h"
#include "io/Inflater.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

int64_t gExpansionLimit = int64_t(2) << 30;
bool gKeepUnverified = false;

void PutS32(uint8_t* p, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

bool Is(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// Chunk ids are letters, digits and spaces. Where the walk by the table's
// sizes meets anything else, its sizes and the data no longer agree.
bool LooksLikeAnId(const uint8_t* p) {
    for (int k = 0; k < 4; ++k) {
        uint8_t b = p[k];
        if (!((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
              b == ' '))
            return false;
    }
    return true;
}

bool Verified(const BlockInflater& b) {
    return b.GetState() == BlockInflater::State::kEnded &&
           b.GetCheckSum() != BlockInflater::CheckSum::kMismatch;
}

// A block's stored length also counts "CPng", 4 bytes, the zlib header and
// the checksum.
constexpr int64_t kBlockOverhead = 14;
// Deflate cannot expand one byte into more than about 1032 (a 258-byte match
// in two bits); a length beyond that is a lie of the file, not data.
constexpr int64_t kMaxDeflateRatio = 1032;
// The expanded bytes go through memory this much at a time.
constexpr int64_t kPiece = 64 * 1024;
// Block 0 may run this far past the last chunk its size table accounts for
// (a pad byte, say) before the expansion stops: what lies beyond no size
// walks to, and a block that goes on and on there is a bomb.
constexpr int64_t kPastTable = 16;
// Lists are closed at a cut only this deep; no drawing nests further.
constexpr size_t kMaxOpenLists = 256;

const char* BlockName(int j) {
    return j == 0 ? "block 0" : "block 1 (the chunk sizes)";
}

// What went wrong with one block, in words; empty when nothing did.
std::string BlockProblem(int j, const BlockInflater& b) {
    std::string name = BlockName(j);
    std::string of =
        std::to_string(b.Produced()) + " of its stated " + std::to_string(b.Claimed()) + " bytes";
    switch (b.GetState()) {
    case BlockInflater::State::kDamaged:
        return name + " is damaged after " + of +
               (b.Reason().empty() ? std::string() : " (" + b.Reason() + ")");
    case BlockInflater::State::kTruncated:
        return name + " is cut short: its data runs out after " + of;
    case BlockInflater::State::kOverLength:
        return name + " expands past its stated " + std::to_string(b.Claimed()) + " bytes";
    default:
        break;
    }
    if (b.GetCheckSum() == BlockInflater::CheckSum::kMismatch)
        return name + " does not match its checksum";
    if (b.GetCheckSum() == BlockInflater::CheckSum::kMissing)
        return name + " has no checksum";
    return std::string();
}

int32_t BlockCode(const BlockInflater& b) {
    switch (b.GetState()) {
    case BlockInflater::State::kDamaged:
        return -3; // zlib's Z_DATA_ERROR
    case BlockInflater::State::kTruncated:
        return kCmprTruncated;
    case BlockInflater::State::kOverLength:
        return kCmprOverLength;
    default:
        break;
    }
    if (b.GetCheckSum() == BlockInflater::CheckSum::kMismatch)
        return kCmprChecksum;
    if (b.GetCheckSum() == BlockInflater::CheckSum::kMissing)
        return kCmprNoChecksum;
    return 0;
}

// The table of block 1, expanded as the walk asks for its entries, which it
// does in order.
class SizeTable {
  public:
    enum class Answer { kEntry, kRanOut, kBroken };
    SizeTable(BlockInflater& block, int64_t& budget) : block(block), budget(budget) {
        buffer.resize(static_cast<size_t>(kPiece + 4));
    }
    Answer Entry(int64_t i, int32_t* value) {
        const int64_t at = 4 * i;
        while (at + 4 > start + length) {
            if (block.Finished() || overBudget)
                return block.GetState() == BlockInflater::State::kEnded ||
                               block.GetState() == BlockInflater::State::kOverLength
                           ? Answer::kRanOut
                           : Answer::kBroken;
            // Keep only what is left of the entry asked for.
            int64_t drop = at - start;
            if (drop > length)
                drop = length;
            std::memmove(buffer.data(), buffer.data() + drop, static_cast<size_t>(length - drop));
            start += drop;
            length -= drop;
            Take(block.Next(buffer.data() + length, kPiece));
        }
        *value = io::ByteView(buffer.data(), static_cast<size_t>(length))
                     .S32At(static_cast<size_t>(at - start));
        return Answer::kEntry;
    }
    // Expands the rest, so that damage past the entries used is seen too.
    void Drain() {
        while (!block.Finished() && !overBudget) {
            start += length;
            length = 0;
            Take(block.Next(buffer.data(), kPiece));
        }
    }
    bool overBudget = false;

  private:
    void Take(int64_t got) {
        length += got;
        budget -= got;
        if (budget < 0)
            overBudget = true;
    }
    BlockInflater& block;
    int64_t& budget;
    std::vector<uint8_t> buffer;
    int64_t start = 0; // table offset of buffer[0]
    int64_t length = 0;
};

class ListWalk {
  public:
    struct OpenList {
        int64_t at;  // its header
        int64_t end; // where its data ends
        // An object's list, or a list of an object's record: what it holds
        // before a cut is no whole object.
        bool record;
    };
    using Lists = std::vector<OpenList>;

    ListWalk(ListBytes& bytes, int64_t declared, ExpandedOutput& output, int64_t& budget)
        : bytes(bytes), declared(declared), output(output), budget(budget) {}
    CmprListResult Run();

  private:
    bool CheckLayout();
    // Restores the sizes of the chunk headers the buffer holds whole; `final`
    // once block 0 has nothing more to give.
    void Walk(bool final);
    void Flush();
    // Takes back what was written from `at` on and closes the lists that
    // were open there.
    void CutAt(int64_t at, const Lists& lists);
    void Fail(int32_t code, std::string problem) {
        result.code = code;
        result.problem = std::move(problem) + "; nothing of the list could be kept";
    }

    enum class Sizes { kRestoring, kDone, kCut };

    ListBytes& bytes;
    int64_t declared;
    ExpandedOutput& output;
    int64_t& budget;
    CmprListResult result;
    int64_t c[2] = {0, 0};
    int64_t u[2] = {0, 0};
    int64_t blockStart[2] = {28, 0};

    std::vector<uint8_t> buffer;
    int64_t base = 0;        // output size before block 0
    int64_t bufferStart = 0; // block-0 offset of buffer[0]
    int64_t bufferLength = 0;
    Sizes sizes = Sizes::kDone;
    std::string sizesProblem;
    int32_t sizesCode = 0;
    int64_t p = 0;                      // the next chunk header
    int64_t i = 0;                      // its table entry
    int64_t lastStart = 0, lastEnd = 0; // the chunk whose header was restored last
    // Where the walk first met a header that is no chunk id, or a size that
    // does not fit its list: when a block turns out damaged, the damage
    // began there at the latest.
    int64_t oddCut = -1;
    Lists openLists;   // around p
    Lists listsAtLast; // around lastStart
    Lists oddLists;    // around oddCut
    SizeTable* table = nullptr;
    // Block 0 went on past what its table accounts for, and was not expanded
    // further.
    bool pastTable = false;
};

bool ListWalk::CheckLayout() {
    const int64_t available = bytes.Available();
    uint8_t header[28];
    const int64_t have = available < 28 ? available : 28;
    if (have > 0)
        bytes.Read(0, header, static_cast<int32_t>(have));
    if (have < 4 || !Is(header, "LIST")) {
        Fail(kCmprNotList, "it does not start with \"LIST\"");
        return false;
    }
    if (have < 12 || !Is(header + 8, "cmpr")) {
        Fail(kCmprNotCmpr, "it is not a \"cmpr\" list");
        return false;
    }
    if (have < 28 || declared < 28) {
        Fail(kCmprBadLayout, "it is too short for its block lengths");
        return false;
    }
    const io::ByteView lengths(header, static_cast<size_t>(have));
    c[0] = lengths.S32At(12);
    u[0] = lengths.S32At(16);
    c[1] = lengths.S32At(20);
    u[1] = lengths.S32At(24);
    blockStart[1] = 28 + c[0];
    for (int j = 0; j < 2; ++j) {
        if (c[j] < kBlockOverhead || blockStart[j] + c[j] > declared) {
            Fail(kCmprBadLayout, std::string(BlockName(j)) + " does not fit the list");
            return false;
        }
        if (u[j] < 0 || u[j] > (c[j] - kBlockOverhead) * kMaxDeflateRatio + kMaxDeflateRatio) {
            Fail(kCmprBadLayout, std::string(BlockName(j)) + " states an expanded length of " +
                                     std::to_string(u[j]) + " bytes, which its " +
                                     std::to_string(c[j]) + " stored bytes cannot hold");
            return false;
        }
        // Every entry of the table sizes a chunk of at least 8 bytes of
        // block 0: a longer table is a lie of the file (and a bomb).
        if (j == 1 && u[1] / 4 > u[0] / 8 + 1) {
            Fail(kCmprBadLayout, std::string(BlockName(1)) + " states " + std::to_string(u[1] / 4) +
                                     " sizes, more than the " + std::to_string(u[0]) +
                                     " bytes of block 0 can hold chunks");
            return false;
        }
        // What the end of the file cut off shows as a block cut short.
        if (blockStart[j] + 4 <= available) {
            uint8_t magic[4];
            bytes.Read(blockStart[j], magic, 4);
            if (!Is(magic, "CPng")) {
                Fail(kCmprNoCPng, std::string(BlockName(j)) + " has no \"CPng\" mark");
                return false;
            }
        }
    }
    return true;
}

void ListWalk::Walk(bool final) {
    const int64_t end = bufferStart + bufferLength;
    while (sizes == Sizes::kRestoring) {
        if (final && p >= end) {
            sizes = Sizes::kDone;
            break;
        }
        if (!final && p + 12 > end)
            break; // the header is not all here yet
        if (final && p + 8 > end) {
            sizes = Sizes::kDone;
            break;
        }
        int32_t entry = 0;
        SizeTable::Answer answer = table->Entry(i, &entry);
        if (answer == SizeTable::Answer::kRanOut) {
            sizes = Sizes::kDone;
            break;
        }
        if (answer == SizeTable::Answer::kBroken || entry < 0) {
            // The chunks from here on have no size to walk them by.
            sizes = Sizes::kCut;
            if (answer == SizeTable::Answer::kEntry) {
                sizesCode = kCmprSizesFailed;
                sizesProblem = "chunk size " + std::to_string(i) + " in block 1 is negative (" +
                               std::to_string(entry) + ")";
            }
            break;
        }
        uint8_t* h = buffer.data() + (p - bufferStart);
        const int64_t step = 8 + static_cast<int64_t>(entry) + (entry & 1);
        if (oddCut < 0) {
            // The size field of a header in block 0 holds the number of its
            // entry in the table: one that does not is where the walk by the
            // table's sizes has left the chunks.
            if (!LooksLikeAnId(h) || io::ByteView(h, 8).S32At(4) != i) {
                // Read where the previous chunk's data should have been.
                oddCut = lastStart;
                oddLists = listsAtLast;
            } else if (!openLists.empty() && p + step > openLists.back().end) {
                // A size that does not fit the list around it.
                oddCut = p;
                oddLists = openLists;
            }
        }
        listsAtLast = openLists;
        PutS32(h + 4, entry);
        lastStart = p;
        if (Is(h, "RIFF") || Is(h, "LIST") || Is(h, "cmx1")) {
            if (final && p + 12 > end) {
                sizes = Sizes::kDone;
                break;
            }
            if (Is(h + 8, "stlt")) {
                p += step;
            } else {
                if (openLists.size() < kMaxOpenLists)
                    openLists.push_back(
                        {p, p + 8 + static_cast<int64_t>(entry),
                         Is(h + 8, "obj ") || Is(h + 8, "lgob") || Is(h + 8, "trfl")});
                p += 12;
            }
        } else {
            p += step;
        }
        lastEnd = p;
        while (!openLists.empty() && openLists.back().end <= p)
            openLists.pop_back();
        if (final && p >= end) {
            sizes = Sizes::kDone;
            break;
        }
        ++i;
    }
}

void ListWalk::Flush() {
    const int64_t end = bufferStart + bufferLength;
    int64_t upTo = end;
    if (sizes == Sizes::kRestoring && p < end)
        upTo = p; // the start of a header whose size is still to be put in
    const int64_t n = upTo - bufferStart;
    output.Append(buffer.data(), n);
    std::memmove(buffer.data(), buffer.data() + n, static_cast<size_t>(bufferLength - n));
    bufferStart = upTo;
    bufferLength -= n;
}

void ListWalk::CutAt(int64_t at, const Lists& lists) {
    // An object cut short is no object: the cut goes back to its start, and
    // only the lists around it are closed.
    size_t keep = lists.size();
    for (size_t k = 0; k < lists.size(); ++k) {
        if (lists[k].record && lists[k].at < at && lists[k].end > at) {
            at = lists[k].at;
            keep = k;
            break;
        }
    }
    output.Truncate(base + at);
    for (size_t k = 0; k < keep; ++k) {
        const OpenList& list = lists[k];
        if (list.at + 12 > at || list.end <= at)
            continue;
        uint8_t size[4];
        PutS32(size, static_cast<int32_t>(at - list.at - 8));
        output.Overwrite(base + list.at + 4, size, 4);
    }
}

CmprListResult ListWalk::Run() {
    if (!CheckLayout())
        return result;
    result.stated = u[0];
    BlockInflater block0(bytes, blockStart[0], c[0], u[0]);
    BlockInflater block1(bytes, blockStart[1], c[1], u[1]);
    SizeTable sizeTable(block1, budget);
    table = &sizeTable;
    sizes = u[1] / 4 > 0 ? Sizes::kRestoring : Sizes::kDone;
    base = output.Size();
    buffer.resize(static_cast<size_t>(kPiece + 16));

    bool overBudget = false;
    for (;;) {
        int64_t got = block0.Next(buffer.data() + bufferLength, kPiece);
        bufferLength += got;
        budget -= got;
        if (budget < 0 || sizeTable.overBudget) {
            overBudget = true;
            break;
        }
        const bool final = block0.Finished();
        Walk(final);
        if (final || sizes == Sizes::kCut)
            break;
        if (sizes == Sizes::kDone && bufferStart + bufferLength > p + kPastTable) {
            pastTable = true;
            break;
        }
        Flush();
    }
    if (!overBudget) {
        sizeTable.Drain();
        overBudget = sizeTable.overBudget;
    }
    if (overBudget) {
        output.Truncate(base);
        result.code = kCmprTooLarge;
        result.problem = "it expands past the limit of " + std::to_string(ExpansionLimit()) +
                         " bytes for an expanded document";
        return result;
    }

    // Everything expanded goes out; a cut then takes back what is not whole.
    sizes = sizes == Sizes::kRestoring ? Sizes::kDone : sizes;
    const int64_t produced = bufferStart + bufferLength;
    // The size of the last chunk walked is known right only when a header
    // with the next entry's number follows it: a walk that stops for want of
    // sizes keeps that chunk only then.
    bool lastConfirmed = false;
    if (p >= bufferStart && p + 8 <= produced) {
        const uint8_t* h = buffer.data() + (p - bufferStart);
        lastConfirmed = LooksLikeAnId(h) && io::ByteView(h, 8).S32At(4) == i;
    }
    output.Append(buffer.data(), bufferLength);
    int64_t cut = -1;
    const Lists* around = &openLists;
    // Only a block that ended with its checksum, and the right one, is
    // known to hold what the drawing holds.
    const bool checked0 = block0.GetState() == BlockInflater::State::kEnded &&
                          block0.GetCheckSum() == BlockInflater::CheckSum::kGood && !pastTable;
    const Lists none;
    if (!checked0 && !gKeepUnverified) {
        // Bytes that fail their checksum may differ anywhere from what the
        // drawing holds: none of them is taken for it.
        cut = 0;
        around = &none;
    } else if (sizes == Sizes::kCut) {
        cut = p;
        if (!lastConfirmed && lastStart < p) {
            cut = lastStart;
            around = &listsAtLast;
        }
    } else if (!checked0) {
        // Damage at `produced` at the latest: the chunk it falls into is not
        // whole, and past the last size restored nothing is known to be.
        if (lastEnd > produced) {
            cut = lastStart;
            around = &listsAtLast;
        } else {
            cut = p;
        }
    }
    // A damaged stream seldom stops where the damage is: it mostly goes on
    // with other bytes, and only the checksum tells. The first header that
    // is no chunk id shows how far the bytes can be trusted.
    if (oddCut >= 0 && (cut < 0 || oddCut < cut)) {
        cut = oddCut;
        around = &oddLists;
    }
    // Checked bytes whose sizes lead elsewhere than to the end of block 0:
    // the table and the block disagree from the last chunk on that fits.
    std::string disagreement;
    // Sizes left over in the table mean a chunk it sizes as a list was
    // walked as one chunk: the last one, or a header after it would not
    // have held the number of its entry.
    const bool leftOver = i + 1 < u[1] / 4;
    if (checked0 && sizes == Sizes::kDone && cut < 0 && (p != produced || leftOver)) {
        if (p > produced || leftOver || !lastConfirmed) {
            cut = lastStart;
            around = &listsAtLast;
        } else {
            cut = p;
        }
    }
    if (checked0 && cut >= 0 && cut < produced && sizesProblem.empty() && Verified(block1))
        disagreement = "the sizes of block 1 do not agree with the chunks of block 0 from "
                       "offset " +
                       std::to_string(cut) + " of block 0 on";
    if (cut >= 0)
        CutAt(cut, *around);
    result.kept = output.Size() - base;

    // The first thing that went wrong gives the code; all of it goes in words.
    std::string tableEnd;
    if (pastTable)
        tableEnd =
            "block 0 expands past the " + std::to_string(p) + " bytes its size table accounts for";
    std::string problems[5] = {tableEnd, BlockProblem(0, block0), sizesProblem,
                               BlockProblem(1, block1), disagreement};
    int32_t codes[5] = {kCmprPastTable, pastTable ? 0 : BlockCode(block0), sizesCode,
                        BlockCode(block1), kCmprSizesDisagree};
    for (int k = 0; k < 5; ++k) {
        if (k == 1 && pastTable)
            continue;
        if (problems[k].empty())
            continue;
        if (result.code == 0)
            result.code = codes[k];
        result.problem += (result.problem.empty() ? "" : "; ") + problems[k];
    }
    if (result.problem.empty())
        return result;
    if ((cut < 0 || cut >= produced) && checked0) {
        result.problem += "; all " + std::to_string(result.kept) +
                          " bytes of block 0 were kept: they match their checksum, and the sizes "
                          "walk them to their end";
    } else if (cut < 0 || cut >= produced) {
        result.problem +=
            "; all " + std::to_string(result.kept) + " bytes of block 0 were kept, unverified";
    } else if (result.kept == 0) {
        result.problem += checked0 ? "; nothing of the list could be kept"
                                   : "; nothing of the list was kept, since block 0 cannot be "
                                     "checked";
    } else {
        result.problem += "; kept the first " + std::to_string(result.kept) + " of block 0's " +
                          std::to_string(u[0]) +
                          (checked0 ? " bytes (the chunks the sizes walk whole) and left out the "
                                      "rest"
                                    : " bytes (the chunks before the point where the damage "
                                      "shows, unverified) and left out the rest");
    }
    return result;
}

} // namespace

int64_t ExpansionLimit() {
    return gExpansionLimit;
}
void SetExpansionLimit(int64_t bytes) {
    gExpansionLimit = bytes;
}
bool KeepUnverified() {
    return gKeepUnverified;
}
void SetKeepUnverified(bool keep) {
    gKeepUnverified = keep;
}

CmprListResult ExpandList(ListBytes& bytes, int64_t declared, ExpandedOutput& output,
                          int64_t& budget) {
    ListWalk walk(bytes, declared, output, budget);
    return walk.Run();
}

int32_t ExpandCmprList(VDFileXferBytesRef* output, const uint8_t* bytes, int64_t size) {
    MemoryListBytes list(bytes, size);
    FileOutput out(output);
    int64_t budget = ExpansionLimit();
    return ExpandList(list, size, out, budget).code;
}

int32_t ExpandCmprListToBuffer(const uint8_t* bytes, int64_t size, std::vector<uint8_t>* block0) {
    MemoryListBytes list(bytes, size);
    MemoryOutput out;
    int64_t budget = ExpansionLimit();
    CmprListResult result = ExpandList(list, size, out, budget);
    if (result.kept > 0 || result.code == 0)
        block0->swap(out.bytes);
    return result.code;
}
