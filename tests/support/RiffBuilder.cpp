/*
 * Turns a tree of nodes into the bytes of a RIFF file and hands them to tests as a memory stream
 * or a file on disk. Emit walks the tree depth first, appending to one buffer and filling in a
 * node's size field once its content is written. The compressed form builds the same bytes,
 * replaces size fields with table indices, then deflates the bytes and the table as two blocks.
 * CollectSizes and Scramble must visit nodes in the same order, or the indices point at the wrong
 * sizes.
 */
#include "support/RiffBuilder.h"

#include "host/VDFile.h"
#include "host/VDStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace riff {

// --- Bytes ---------------------------------------------------------------------

Bytes& Bytes::u8(uint8_t v) {
    data_.push_back(v);
    return *this;
}
Bytes& Bytes::u16(uint16_t v) {
    return u8(uint8_t(v)).u8(uint8_t(v >> 8));
}
Bytes& Bytes::u32(uint32_t v) {
    return u16(uint16_t(v)).u16(uint16_t(v >> 16));
}
Bytes& Bytes::u64(uint64_t v) {
    return u32(uint32_t(v)).u32(uint32_t(v >> 32));
}
Bytes& Bytes::f32(float v) {
    uint32_t bits;
    // Copies the bit pattern; a cast would convert the value instead and turn 0.5 into 0.
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}
Bytes& Bytes::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return u64(bits);
}
Bytes& Bytes::str(std::string_view s) {
    data_.insert(data_.end(), s.begin(), s.end());
    return *this;
}
Bytes& Bytes::cstr(std::string_view s) {
    return str(s).u8(0);
}
Bytes& Bytes::fill(size_t n, uint8_t value) {
    data_.insert(data_.end(), n, value);
    return *this;
}
Bytes& Bytes::append(const Bytes& other) {
    return append(other.vec());
}
Bytes& Bytes::append(const std::vector<uint8_t>& other) {
    data_.insert(data_.end(), other.begin(), other.end());
    return *this;
}
Bytes& Bytes::patch32(size_t offset, uint32_t v) {
    // Growth fills with zeros: patching offset 6 of a 4-byte buffer gives 10 bytes, with bytes 4
    // and 5 zero.
    if (data_.size() < offset + 4)
        data_.resize(offset + 4);
    for (int i = 0; i < 4; ++i)
        data_[offset + i] = uint8_t(v >> (8 * i));
    return *this;
}

// --- nodes ------------------------------------------------------------------------

Node& Node::Size(int64_t size) {
    sizeOverride = size;
    return *this;
}
Node& Node::NoPad() {
    noPad = true;
    return *this;
}
Node& Node::Append(const Bytes& extra) {
    trailing.append(extra);
    return *this;
}
Node& Node::Tag(std::string name) {
    tag = std::move(name);
    return *this;
}

namespace {
// Pads with spaces, so "doc" becomes "doc ". Emit expects the size field exactly 4 bytes after a
// node's start, and an id of another length would shift it.
std::string FourCC(std::string id) {
    if (id.size() > 4)
        throw std::invalid_argument("chunk id longer than 4 characters: " + id);
    id.resize(4, ' ');
    return id;
}
} // namespace

Node Chunk(std::string id, const Bytes& data) {
    Node n;
    n.kind = Node::Kind::Chunk;
    n.id = FourCC(std::move(id));
    n.data = data;
    return n;
}

Node List(std::string listType, std::vector<Node> children) {
    Node n;
    n.kind = Node::Kind::List;
    n.id = "LIST";
    n.listType = FourCC(std::move(listType));
    n.children = std::move(children);
    return n;
}

Node Riff(std::string formType, std::vector<Node> children) {
    Node n = List(std::move(formType), std::move(children));
    n.id = "RIFF";
    return n;
}

Node Raw(const Bytes& bytes) {
    Node n;
    n.kind = Node::Kind::Raw;
    n.data = bytes;
    return n;
}

namespace {

// Offsets and sizes are taken from the buffer's current length, so nodes have to be appended in
// file order. When two nodes share a tag, the later offset replaces the earlier one.
void Emit(const Node& node, Built& out) {
    std::vector<uint8_t>& b = out.bytes;
    if (!node.tag.empty())
        out.offsets[node.tag] = static_cast<int64_t>(b.size());
    if (node.kind == Node::Kind::Raw) {
        b.insert(b.end(), node.data.vec().begin(), node.data.vec().end());
    } else {
        size_t start = b.size();
        b.insert(b.end(), node.id.begin(), node.id.end());
        // Holds the place of the size, which is known only after the content has been appended.
        b.insert(b.end(), 4, 0);
        if (node.kind == Node::Kind::List) {
            b.insert(b.end(), node.listType.begin(), node.listType.end());
            for (const Node& child : node.children)
                Emit(child, out);
        } else {
            b.insert(b.end(), node.data.vec().begin(), node.data.vec().end());
        }
        // The id and the size field (8 bytes) are left out, but a list's 4-byte type is counted.
        // Children are complete by now, so their pad and trailing bytes count in the enclosing
        // list's size.
        int64_t size = static_cast<int64_t>(b.size() - start - 8);
        int64_t written = node.sizeOverride ? *node.sizeOverride : size;
        // Writes the low 32 bits, lowest byte first; an override of -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i)
            b[start + 4 + i] = uint8_t(uint64_t(written) >> (8 * i));
        // The pad follows the real size, not the override: 5 data bytes with Size(8) still get
        // one, 14 bytes in total.
        if ((size & 1) && !node.noPad)
            b.push_back(0);
    }
    b.insert(b.end(), node.trailing.vec().begin(), node.trailing.vec().end());
}

} // namespace

int64_t Built::Offset(const std::string& tag) const {
    auto it = offsets.find(tag);
    if (it == offsets.end()) {
        ADD_FAILURE() << "no node tagged \"" << tag << "\"";
        return -1;
    }
    return it->second;
}

Built Build(const Node& node) {
    Built out;
    Emit(node, out);
    return out;
}

// The nodes lie end to end in one buffer, and tag offsets count from the start of the first node.
Built Build(const std::vector<Node>& nodes) {
    Built out;
    for (const Node& n : nodes)
        Emit(n, out);
    return out;
}

Built Truncate(Built built, size_t n) {
    // A length at or past the end changes nothing. After a cut, a kept tag may point beyond the
    // last byte.
    if (built.bytes.size() > n)
        built.bytes.resize(n);
    return built;
}

// --- compressed lists ----------------------------------------------------------------

namespace {

bool IsContainer(const Node& n) {
    return n.kind == Node::Kind::List;
}

// A list's own entry comes before those of its children. A "page" list with one chunk of 4 data
// bytes gives 16, then 4, since the list counts its type and the 12-byte chunk. Sizes are read
// from built bytes, so a Size override ends up in the table.
void CollectSizes(const Node& node, std::vector<int32_t>& table) {
    if (node.kind == Node::Kind::Raw)
        return;
    Built b = Build(node);
    int32_t size;
    std::memcpy(&size, b.bytes.data() + 4, 4);
    table.push_back(size);
    // The chunks of an "stlt" list are skipped whole and use no entries.
    if (IsContainer(node) && node.listType != "stlt")
        for (const Node& child : node.children)
            CollectSizes(child, table);
}

// Block 0 as stored: every size field that the table restores holds the
// number of its entry in the table instead, as the drawing program writes it,
// so a test sees whether the restoration wrote the size.
void Scramble(const Node& node, std::vector<uint8_t>& bytes, size_t& at, int32_t& entry) {
    // Raw bytes have no size field and take no entry, but the position must still move past them.
    if (node.kind == Node::Kind::Raw) {
        at += node.data.size() + node.trailing.size();
        return;
    }
    size_t start = at;
    // Numbers run in the order of CollectSizes: a first list gets 0 and its first chunk 1.
    std::memcpy(bytes.data() + start + 4, &entry, 4);
    ++entry;
    // Built again just for its length, which includes the pad and trailing bytes that the next
    // node starts after.
    Built b = Build(node);
    if (IsContainer(node) && node.listType != "stlt") {
        // Steps over the id, size field and list type to reach the first child.
        at = start + 12;
        for (const Node& child : node.children)
            Scramble(child, bytes, at, entry);
        at = start + b.bytes.size();
    } else {
        at = start + b.bytes.size();
    }
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& plain) {
    z_stream zs;
    // Zeroed allocator fields make zlib use its default allocation functions.
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit");
    // The bound is for a single finishing pass; the extra 64 bytes leave room for what the sync
    // flush adds.
    std::vector<uint8_t> out(deflateBound(&zs, plain.size()) + 64);
    zs.next_in = const_cast<Bytef*>(plain.data());
    zs.avail_in = static_cast<uInt>(plain.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // The sync flush puts all of the data before the final (empty) block, so
    // a block written without its checksum still holds every byte.
    deflate(&zs, Z_SYNC_FLUSH);
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out; // zlib header, deflate data, checksum
}

} // namespace

std::vector<int32_t> SizeTable(const std::vector<Node>& block0) {
    std::vector<int32_t> table;
    for (const Node& n : block0)
        CollectSizes(n, table);
    return table;
}

Bytes CPngBlock(const std::vector<uint8_t>& plain, bool checksum, const std::string& magic) {
    std::vector<uint8_t> z = Deflate(plain);
    // A zlib stream ends with a 4-byte Adler-32 checksum, which is what gets cut here.
    if (!checksum)
        z.resize(z.size() - 4);
    Bytes b;
    b.str(magic).u32(0).append(z);
    return b;
}

Node CmprList(const std::vector<Node>& block0, const CmprOptions& options) {
    Built plain = Build(block0);
    if (!options.keepSizes) {
        // Position and entry number carry on from one top-level node to the next, because they
        // share one buffer and one table.
        size_t at = 0;
        int32_t entry = 0;
        for (const Node& n : block0)
            Scramble(n, plain.bytes, at, entry);
    }
    // The default table is computed from the nodes, not from plain.bytes, so scrambling does not
    // affect it.
    std::vector<int32_t> table = options.table ? *options.table : SizeTable(block0);
    Bytes tableBytes;
    for (int32_t v : table)
        tableBytes.s32(v);

    Bytes b0 = CPngBlock(plain.bytes, options.checksum, options.magic0.value_or("CPng"));
    // The cut starts at the end, so a checksum goes first: 10 removes its 4 bytes and 6 before it.
    // A cut as long as the block or longer leaves it empty.
    if (options.truncateBlock0)
        b0.vec().resize(b0.size() > options.truncateBlock0 ? b0.size() - options.truncateBlock0
                                                           : 0);
    Bytes b1 = CPngBlock(tableBytes.vec(), options.checksum, options.magic1.value_or("CPng"));

    Bytes data;
    data.str("cmpr");
    // The stored length includes the block's 8 bytes of magic and zeros, and is taken after
    // truncation. With the four length fields, block 0 starts 20 bytes into the data.
    data.s32(options.c0.value_or(static_cast<int32_t>(b0.size())));
    data.s32(options.u0.value_or(static_cast<int32_t>(plain.bytes.size())));
    data.s32(options.c1.value_or(static_cast<int32_t>(b1.size())));
    data.s32(options.u1.value_or(static_cast<int32_t>(tableBytes.size())));
    data.append(b0).append(b1);
    // The content is already bytes, so a plain chunk carries it, with "cmpr" standing where a list
    // type would. Tags inside block0 are not carried over; their offsets applied to the
    // uncompressed buffer.
    return Chunk("LIST", data);
}

// --- getting a fixture to the code under test ----------------------------------------------

std::unique_ptr<VDMemoryStreamRead> MemoryStream(const std::vector<uint8_t>& bytes) {
    return std::make_unique<VDMemoryStreamRead>(bytes.data(), static_cast<int64_t>(bytes.size()));
}

std::unique_ptr<VDMemoryStreamRead> MemoryStream(const Built& built) {
    return MemoryStream(built.bytes);
}

namespace {

// One scratch directory per test program, removed at exit.
class Scratch {
  public:
    const std::string& Dir() {
        // Created on the first request, so a program that writes no fixture leaves nothing to
        // remove. An empty TMPDIR counts as unset.
        if (dir_.empty()) {
            const char* base = std::getenv("TMPDIR");
            std::string tmpl = std::string(base && *base ? base : "/tmp") + "/cdrtest-XXXXXX";
            // mkdtemp replaces the X characters in place and needs a writable, terminated buffer.
            std::vector<char> buf(tmpl.begin(), tmpl.end());
            buf.push_back(0);
            if (!mkdtemp(buf.data()))
                throw std::runtime_error("cannot make a scratch directory");
            dir_ = buf.data();
        }
        return dir_;
    }
    ~Scratch() {
        if (!dir_.empty()) {
            std::string cmd = "rm -rf '" + dir_ + "'";
            // A failed removal is ignored.
            if (std::system(cmd.c_str()) != 0) {
            }
        }
    }

  private:
    std::string dir_;
};

Scratch& TheScratch() {
    static Scratch s;
    return s;
}

} // namespace

namespace {

std::string Written(std::string path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, since writing to a failed stream leaves it
    // failed.
    if (!f)
        throw std::runtime_error("cannot write " + path);
    return path;
}

} // namespace

std::string TempFile(const std::vector<uint8_t>& bytes) {
    // Numbers the files so that each call gets its own name within the directory.
    static int counter = 0;
    return Written(TheScratch().Dir() + "/fixture-" + std::to_string(++counter) + ".cdr", bytes);
}

std::string TempFile(const Built& built) {
    return TempFile(built.bytes);
}

std::string PrivateTempFile(const std::vector<uint8_t>& bytes) {
    // Counts separately from TempFile; the first file here is fixture-private-1.cdr.
    static int counter = 0;
    return Written(
        VDTempDirectory::Path() + "/fixture-private-" + std::to_string(++counter) + ".cdr", bytes);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

} // namespace riff
