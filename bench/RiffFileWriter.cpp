/*
 * Streams nested RIFF lists to disk in one forward pass and goes back for their sizes at the end.
 * Content passes through Put, which advances the offset that list starts and sizes are computed
 * from. Beginning a list pushes its start on a stack, ending it turns that start into a pending
 * size entry, and Close writes the entries into the file. Close must therefore be called: the
 * destructor only releases the file, leaving the size fields zero.
 */
#include "bench/RiffFileWriter.h"

#include <stdexcept>

namespace bench {

namespace {
std::string FourCC(std::string s) {
    if (s.size() > 4)
        throw std::invalid_argument("not a four-character code: " + s);
    // Short codes are padded with spaces, which keeps a list header at exactly 12 bytes.
    s.resize(4, ' ');
    return s;
}
} // namespace

RiffFileWriter::RiffFileWriter(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw std::runtime_error("cannot create " + path);
    // The default buffer makes a system call every few kilobytes.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

RiffFileWriter::~RiffFileWriter() {
    if (file_)
        std::fclose(file_);
}

void RiffFileWriter::Put(const void* data, size_t size) {
    if (size && std::fwrite(data, 1, size, file_) != size)
        throw std::runtime_error("cannot write " + path_);
    offset_ += size;
}

void RiffFileWriter::BeginList(const std::string& id, const std::string& type) {
    // The start is noted before the header goes out, so it points at the id, not at the size
    // field.
    open_.push_back(offset_);
    const std::string head = FourCC(id) + std::string(4, '\0') + FourCC(type);
    Put(head.data(), head.size());
}

void RiffFileWriter::EndList() {
    if (open_.empty())
        throw std::logic_error("EndList without BeginList");
    uint64_t start = open_.back();
    open_.pop_back();
    // The size counts the type and the content, but not the id and the size field. A list begun at
    // 100 with 20 bytes of content ends at 132, giving 132 - 100 - 8 = 24, to be stored at 104.
    uint64_t size = offset_ - start - 8;
    if (size > 0xFFFFFFFFu)
        throw std::runtime_error("a list larger than a RIFF size field holds");
    // Content written here is whole chunks and lists, each of even length.
    sizes_.emplace_back(start + 4, static_cast<uint32_t>(size));
}

void RiffFileWriter::Write(const riff::Node& node) {
    WriteBytes(riff::Build(node).bytes);
}

void RiffFileWriter::WriteBytes(const std::vector<uint8_t>& bytes) {
    Put(bytes.data(), bytes.size());
}

void RiffFileWriter::WriteBytes(const uint8_t* data, size_t size) {
    Put(data, size);
}

void RiffFileWriter::Close() {
    if (!file_)
        return;
    if (!open_.empty())
        throw std::logic_error("a list was not ended");
    for (const auto& [at, size] : sizes_) {
        // RIFF sizes are little-endian; the shifts give that order on any host.
        uint8_t le[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16),
                         uint8_t(size >> 24)};
        if (fseeko(file_, static_cast<off_t>(at), SEEK_SET) != 0 ||
            std::fwrite(le, 1, 4, file_) != 4)
            throw std::runtime_error("cannot write " + path_);
    }
    // fclose flushes what is still buffered, so a full disk may show only here. The pointer is
    // cleared before the throw so that the destructor does not close the file twice.
    bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok)
        throw std::runtime_error("cannot write " + path_);
}

} // namespace bench
