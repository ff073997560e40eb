#pragma once
// The base fixture builder: RIFF files from a readable description.
//
//   using namespace riff;
//   Built f = Build(Riff("CDR7", {
//       List("doc ", {Chunk("mcfg", Bytes().u32(1).s32(-5).f64(0.5))}),
//       List("page", {Chunk("flgs", Bytes().u32(0)).Tag("flags")}),
//   }));
//   f.bytes              the file; f.Offset("flags") where that chunk's id starts
//   MemoryStream(f)      a VDMemoryStreamRead over it; TempFile(f) a file on disk
//
// Sizes and pad bytes are computed. Overrides make the broken twin of a good
// description: Chunk(...).Size(99) writes a wrong size field (the content is
// unchanged), .NoPad() drops the pad byte of an odd chunk, .Append(bytes) adds
// bytes after the node that no size counts, Truncate(f, n) cuts the file.
// Raw(bytes) inserts bytes with no header at all.
//
// CmprList(chunks, options) builds a compressed "cmpr" list: block 0 holds
// the chunks with their size fields scrambled, block 1 the table of their
// real sizes (none for the chunks inside an "stlt" list, which keep theirs),
// both deflated; CmprOptions breaks it in the usual ways.
//
// Other fixture files (resource records, object records, whole documents)
// build on Bytes and Node.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VDMemoryStreamRead;

namespace riff {

// A little-endian byte writer.
class Bytes {
  public:
    Bytes() = default;
    Bytes(std::initializer_list<uint8_t> b) : data_(b) {}
    explicit Bytes(std::vector<uint8_t> b) : data_(std::move(b)) {}

    Bytes& u8(uint8_t v);
    Bytes& u16(uint16_t v);
    Bytes& u32(uint32_t v);
    Bytes& u64(uint64_t v);
    Bytes& s8(int8_t v) { return u8(static_cast<uint8_t>(v)); }
    Bytes& s16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    Bytes& s32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& f32(float v);
    Bytes& f64(double v);
    // The characters without a terminator ("obj " is 4 bytes).
    Bytes& str(std::string_view s);
    // The characters and a terminating 0.
    Bytes& cstr(std::string_view s);
    // n bytes of value fill.
    Bytes& fill(size_t n, uint8_t value = 0);
    Bytes& append(const Bytes& other);
    Bytes& append(const std::vector<uint8_t>& other);
    // Overwrites 4 bytes at offset (little-endian), growing when needed.
    Bytes& patch32(size_t offset, uint32_t v);

    size_t size() const { return data_.size(); }
    const uint8_t* data() const { return data_.data(); }
    const std::vector<uint8_t>& vec() const { return data_; }
    std::vector<uint8_t>& vec() { return data_; }

  private:
    std::vector<uint8_t> data_;
};

// One chunk, list or run of raw bytes of a description.
class Node {
  public:
    enum class Kind { Chunk, List, Raw };

    // Writes `size` into the size field instead of the computed size.
    Node& Size(int64_t size);
    // Drops the pad byte an odd size would get.
    Node& NoPad();
    // Bytes written after the node (after its pad byte) that no size counts.
    Node& Append(const Bytes& extra);
    // Records where the node starts (its id) under `name`; see Built::Offset.
    Node& Tag(std::string name);

    Kind kind = Kind::Chunk;
    std::string id;       // "LIST"/"RIFF" for lists, the chunk id otherwise
    std::string listType; // lists only
    Bytes data;           // chunk data, or raw bytes
    std::vector<Node> children;
    std::optional<int64_t> sizeOverride;
    bool noPad = false;
    Bytes trailing;
    std::string tag;
};

Node Chunk(std::string id, const Bytes& data = {});
Node List(std::string listType, std::vector<Node> children);
Node Riff(std::string formType, std::vector<Node> children);
Node Raw(const Bytes& bytes);

struct Built {
    std::vector<uint8_t> bytes;
    std::map<std::string, int64_t> offsets;
    // Offset of a tagged node's id; fails the running test for an unknown tag.
    int64_t Offset(const std::string& tag) const;
    // Offset of the first byte of a tagged chunk's data (for lists: the list
    // type).
    int64_t DataOffset(const std::string& tag) const { return Offset(tag) + 8; }
};

Built Build(const Node& node);
Built Build(const std::vector<Node>& nodes);
// The file cut to its first n bytes (tags kept).
Built Truncate(Built built, size_t n);

// --- compressed lists -------------------------------------------------------
struct CmprOptions {
    // Write the 4-byte checksum at the end of each block.
    bool checksum = true;
    // Keep the real sizes in block 0 instead of scrambling them (the table is
    // still written).
    bool keepSizes = false;
    // Cut block 0's deflate data by this many bytes (the block's stored
    // length shrinks with it, unless c0 is overridden).
    size_t truncateBlock0 = 0;
    // Replace the header fields.
    std::optional<int32_t> c0, u0, c1, u1;
    // Replace the whole size table of block 1.
    std::optional<std::vector<int32_t>> table;
    // Replace "CPng" of block 0 / block 1.
    std::optional<std::string> magic0, magic1;
};

// The sizes the table of block 1 holds for these chunks, in the order the
// size restoration consumes them.
std::vector<int32_t> SizeTable(const std::vector<Node>& block0);
// A "cmpr" list whose block 0 expands to the chunks given.
Node CmprList(const std::vector<Node>& block0, const CmprOptions& options = {});
// One block: "CPng", 4 bytes, a zlib stream of `plain` (with or without its
// checksum).
Bytes CPngBlock(const std::vector<uint8_t>& plain, bool checksum = true,
                const std::string& magic = "CPng");

// --- getting a fixture to the code under test ---------------------------------
std::unique_ptr<VDMemoryStreamRead> MemoryStream(const Built& built);
std::unique_ptr<VDMemoryStreamRead> MemoryStream(const std::vector<uint8_t>& bytes);
// Writes the bytes to a fresh file in the tests' own scratch directory (not
// the host's temporary directory, which leak checks inspect) and returns its
// path. The file is removed when the test program exits.
std::string TempFile(const Built& built);
std::string TempFile(const std::vector<uint8_t>& bytes);
// The same in the host's private temporary folder, where the plug-in keeps
// its expanded documents: only such files are served from a mapping.
std::string PrivateTempFile(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& path);

} // namespace riff
