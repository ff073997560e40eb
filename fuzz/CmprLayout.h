#pragma once
// Where the compressed list of a drawing and its two blocks lie in the file,
// for the seeds and the mutator that damage them on purpose. Only the top
// level of the RIFF form is walked, as the import does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace cmprlayout {

struct Layout {
    size_t list = 0;   // the "LIST" id of the compressed list
    size_t header = 0; // its "cmpr" type, followed by the four size fields
    size_t block0 = 0; // "CPng" of block 0
    size_t size0 = 0;  // block 0's stored length (as written, bounded by the file)
    size_t block1 = 0;
    size_t size1 = 0;
    // The zlib stream of a block starts 8 bytes into it ("CPng" and 4 bytes).
    static constexpr size_t kStreamStart = 8;
};

inline uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The first compressed list whose header and blocks lie wholly in the file.
inline std::optional<Layout> Find(const uint8_t* data, size_t size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0)
        return std::nullopt;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint64_t length = Le32(data + at + 4);
        if (at + 28 <= size && std::memcmp(data + at, "LIST", 4) == 0 &&
            std::memcmp(data + at + 8, "cmpr", 4) == 0) {
            Layout l;
            l.list = at;
            l.header = at + 8;
            l.size0 = Le32(data + l.header + 4);
            l.size1 = Le32(data + l.header + 12);
            l.block0 = l.header + 20;
            if (l.size0 < Layout::kStreamStart + 6 || l.block0 + l.size0 > size)
                return std::nullopt;
            l.block1 = l.block0 + l.size0;
            if (l.size1 < Layout::kStreamStart + 6 || l.block1 + l.size1 > size)
                return std::nullopt;
            return l;
        }
        at += 8 + length + (length & 1);
    }
    return std::nullopt;
}

} // namespace cmprlayout
