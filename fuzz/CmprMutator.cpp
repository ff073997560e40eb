// The fuzzer's mutation step, which knows compressed drawings. libFuzzer's
// own mutations of deflate data are refused at the first bad code or at the
// checksum, so the records inside a compressed list would hardly be fuzzed
// at all. Here, one mutation in four of a drawing with a compressed list
// mutates the expanded block 0 and deflates it again (with a right
// checksum and sizes), so that the records behind it are reached; a few
// others flip a byte inside either block or cut the file inside one, the
// damage the reader must report and survive, and one in sixteen of any
// drawing is cut somewhere in its second half. Everything else gets
// libFuzzer's own mutations.
#include "fuzz/CmprLayout.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using cmprlayout::Layout;

// Expanded block 0 is kept small enough to mutate in memory.
constexpr size_t kMaxPlain = 4 << 20;

bool Inflate(const uint8_t* in, size_t size, std::vector<uint8_t>& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<uint8_t*>(in);
    z.avail_in = static_cast<uInt>(size);
    uint8_t piece[16384];
    int result = Z_OK;
    while (result == Z_OK && out.size() < kMaxPlain) {
        z.next_out = piece;
        z.avail_out = sizeof piece;
        result = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), piece, piece + (sizeof piece - z.avail_out));
    }
    inflateEnd(&z);
    return result == Z_STREAM_END;
}

bool Deflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    uLongf length = compressBound(static_cast<uLong>(in.size()));
    out.resize(length);
    if (compress2(out.data(), &length, in.data(), static_cast<uLong>(in.size()), 6) != Z_OK)
        return false;
    out.resize(length);
    return true;
}

// Block 0 expanded, mutated and deflated again, with the list's sizes and
// the form's size following; 0 when the block does not expand or the result
// would not fit.
size_t MutateExpanded(uint8_t* data, size_t size, size_t maxSize, const Layout& l) {
    std::vector<uint8_t> plain;
    if (!Inflate(data + l.block0 + Layout::kStreamStart, l.size0 - Layout::kStreamStart, plain) ||
        plain.empty())
        return 0;
    const size_t used = plain.size();
    plain.resize(used + used / 8 + 64);
    plain.resize(LLVMFuzzerMutate(plain.data(), used, plain.size()));
    std::vector<uint8_t> packed;
    if (!Deflate(plain, packed))
        return 0;
    const size_t newSize0 = Layout::kStreamStart + packed.size();
    const size_t tail = size - (l.block0 + l.size0);
    if (l.block0 + newSize0 + tail > maxSize)
        return 0;
    std::vector<uint8_t> out(data, data + l.block0 + Layout::kStreamStart);
    out.insert(out.end(), packed.begin(), packed.end());
    out.insert(out.end(), data + l.block0 + l.size0, data + size);
    const int64_t delta = int64_t(newSize0) - int64_t(l.size0);
    cmprlayout::Put32(&out[l.header + 4], uint32_t(newSize0));
    cmprlayout::Put32(&out[l.header + 8], uint32_t(plain.size()));
    cmprlayout::Put32(&out[l.list + 4], uint32_t(cmprlayout::Le32(&out[l.list + 4]) + delta));
    cmprlayout::Put32(&out[4], uint32_t(cmprlayout::Le32(&out[4]) + delta));
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    std::optional<Layout> l = cmprlayout::Find(data, size);
    const unsigned choice = random() % 16;
    if (l && choice < 4) {
        if (size_t mutated = MutateExpanded(data, size, maxSize, *l))
            return mutated;
    } else if (l && choice < 6) {
        // Inside the zlib stream of either block, checksum included.
        const bool first = choice == 4;
        const size_t start = (first ? l->block0 : l->block1) + Layout::kStreamStart;
        const size_t length = (first ? l->size0 : l->size1) - Layout::kStreamStart;
        const size_t at = start + random() % length;
        if (random() % 2)
            data[at] ^= uint8_t(1u << (random() % 8));
        else
            return at;
        return size;
    } else if (choice == 6 && size > 64) {
        // A drawing cut short somewhere in its second half: a cut inside
        // the last page is what an interrupted copy leaves.
        return size / 2 + random() % (size / 2);
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
