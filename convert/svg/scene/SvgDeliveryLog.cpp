#include "convert/svg/scene/SvgDeliveryLog.h"

#include "convert/import/Importer.h"
#include "convert/svg/model/SvgElementPack.h"
#include "host/VDFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace convert {

namespace {
// Written and read in steps of about this much.
constexpr size_t kStep = size_t(1) << 20;

// Said as every failed write of a temporary file is: "cannot write
// temporary file: No space left on device".
[[noreturn]] void Fail(const char* what, const char* why = nullptr) {
    throw ImportError(std::string(what) + " temporary file: " + (why ? why : std::strerror(errno)));
}

// An unnamed file where the system makes them; else one named and unlinked
// at once.
int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
#endif
    std::string name = folder + "/deliveries-XXXXXX";
    int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}
} // namespace

SvgDeliveryLog::SvgDeliveryLog() {
    fd_ = OpenUnnamed(VDTempDirectory::Path());
    if (fd_ < 0)
        Fail("cannot create");
    buffer_.reserve(kStep + kStep / 4);
}

SvgDeliveryLog::~SvgDeliveryLog() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Each element after its length, so that reading back needs no parse to
// find where the next one starts.
void SvgDeliveryLog::Append(const SvgElement& element) {
    size_t at = buffer_.size();
    buffer_.append(sizeof(uint64_t), '\0');
    SvgPack(element, buffer_);
    uint64_t length = buffer_.size() - at - sizeof length;
    std::memcpy(buffer_.data() + at, &length, sizeof length);
    if (buffer_.size() >= kStep)
        Flush();
}

void SvgDeliveryLog::Flush() {
    const char* p = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("cannot write");
        p += n;
        left -= size_t(n);
    }
    written_ += buffer_.size();
    buffer_.clear();
}

void SvgDeliveryLog::Replay(const std::function<void(const char*)>& take) {
    Flush();
    if (::lseek(fd_, 0, SEEK_SET) != 0)
        Fail("cannot read");
    std::string chunk;
    uint64_t chunkAt = 0; // where chunk starts in the file
    size_t used = 0;      // of chunk, handed back
    bool ended = false;
    for (;;) {
        uint64_t length = 0;
        size_t have = chunk.size() - used;
        if (have >= sizeof length) {
            std::memcpy(&length, chunk.data() + used, sizeof length);
            if (have - sizeof length >= length) {
                current_ = {chunkAt + used + sizeof length, length};
                take(chunk.data() + used + sizeof length);
                used += sizeof length + length;
                continue;
            }
        }
        if (ended) {
            if (have != 0)
                Fail("cannot read", "it ends early");
            return;
        }
        // Keep the unread tail and read on; a long element widens the step.
        chunk.erase(0, used);
        chunkAt += used;
        used = 0;
        size_t want = std::max<size_t>(kStep, sizeof length + length);
        size_t at = chunk.size();
        chunk.resize(at + want);
        size_t got = 0;
        while (got < want) {
            ssize_t n = ::read(fd_, chunk.data() + at + got, want - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                Fail("cannot read");
            if (n == 0) {
                ended = true;
                break;
            }
            got += size_t(n);
        }
        chunk.resize(at + got);
    }
}

SvgElement SvgDeliveryLog::ReadAt(Place place) const {
    if (place.at + place.length > written_)
        throw ImportError("temporary file: no element at " + std::to_string(place.at));
    std::string bytes(place.length, '\0');
    size_t got = 0;
    while (got < place.length) {
        ssize_t n = ::pread(fd_, bytes.data() + got, place.length - got, off_t(place.at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("cannot read");
        got += size_t(n);
    }
    return SvgUnpack(bytes.data());
}

} // namespace convert
