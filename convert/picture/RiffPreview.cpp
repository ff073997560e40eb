#include "convert/picture/RiffPreview.h"

#include "base/ByteView.h"
#include "convert/import/InputFile.h"

#include <cctype>
#include <functional>
#include <sys/stat.h>

namespace convert {

namespace {
// Every header is read whole before its fields are: a short one is caught
// where it is read, and the view only guards the offsets.
struct HeaderTruncated {
    [[noreturn]] static void Raise() { throw ContainerError("RIFF header truncated"); }
};
using HeaderView = base::BasicByteView<HeaderTruncated>;

bool IsRiffId(const unsigned char* p) {
    static const char kRiff[] = "RIFF";
    for (int i = 0; i < 4; ++i)
        if (std::toupper(p[i]) != kRiff[i])
            return false;
    return true;
}

// Visits the top-level chunks in file order until visit returns false. Each
// chunk is checked as the walk meets it, so a damaged chunk after the one a
// caller wants does not stand in its way.
void WalkTopLevel(const std::string& path, const std::function<bool(const RiffChunkInfo&)>& visit) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        throw ContainerError("cannot read the file");
    uint64_t length = static_cast<uint64_t>(st.st_size);
    unsigned char header[12];
    if (length < 12 || ReadFileBytes(path, 0, header, 12) != 12 || !IsRiffId(header))
        throw ContainerError("not a RIFF file");
    // The declared size may claim more than the file holds (a cut file); the
    // chunks that are there can still be found.
    uint64_t end = std::min<uint64_t>(length, 8 + uint64_t(HeaderView(header, 12).U32At(4)));
    uint64_t pos = 12;
    while (pos + 8 <= end) {
        unsigned char h[8];
        if (ReadFileBytes(path, pos, h, 8) != 8)
            throw ContainerError("cannot read the chunk at offset " + std::to_string(pos));
        int32_t size = HeaderView(h, 8).S32At(4);
        RiffChunkInfo chunk{std::string(reinterpret_cast<const char*>(h), 4), pos,
                            static_cast<uint32_t>(size)};
        if (size < 0 || pos + 8 + uint64_t(size) > end)
            throw ContainerError("chunk \"" + chunk.id + "\" at offset " + std::to_string(pos) +
                                 " does not fit the file");
        if (!visit(chunk))
            return;
        pos += 8 + uint64_t(size) + uint64_t(size & 1);
    }
}
} // namespace

std::vector<RiffChunkInfo> ListTopLevelChunks(const std::string& path) {
    std::vector<RiffChunkInfo> chunks;
    WalkTopLevel(path, [&](const RiffChunkInfo& c) {
        chunks.push_back(c);
        return true;
    });
    return chunks;
}

std::vector<uint8_t> ReadTopLevelChunk(const std::string& path, const char id[4]) {
    std::string want(id, 4);
    bool found = false;
    RiffChunkInfo where;
    WalkTopLevel(path, [&](const RiffChunkInfo& c) {
        if (c.id != want)
            return true;
        found = true;
        where = c;
        return false;
    });
    if (!found)
        throw MissingChunk("no \"" + want + "\" chunk");
    std::vector<uint8_t> data(where.size);
    if (ReadFileBytes(path, where.offset + 8, data.data(), data.size()) != data.size())
        throw ContainerError("cannot read the \"" + want + "\" chunk");
    return data;
}

} // namespace convert
