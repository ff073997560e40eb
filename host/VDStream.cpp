// Host streams over memory and files.
#include "host/VDStream.h"
#include "host/VDFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

VDStreamError::VDStreamError(const std::string& what) : std::runtime_error(what) {}

VDStream::~VDStream() = default;

int32_t VDStream::XferInt32(int32_t* value) {
    uint8_t b[4];
    if (IsWriteStream()) {
        uint32_t v = static_cast<uint32_t>(*value);
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<uint8_t>(v >> (8 * i));
        return XferByte(b, 4);
    }
    int32_t n = XferByte(b, 4);
    *value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                  uint32_t(b[3]) << 24);
    return n;
}

int32_t VDStream::XferInt16(int16_t* value) {
    uint8_t b[2];
    if (IsWriteStream()) {
        uint16_t v = static_cast<uint16_t>(*value);
        b[0] = static_cast<uint8_t>(v);
        b[1] = static_cast<uint8_t>(v >> 8);
        return XferByte(b, 2);
    }
    int32_t n = XferByte(b, 2);
    *value = static_cast<int16_t>(uint16_t(b[0]) | uint16_t(b[1]) << 8);
    return n;
}

namespace {
int64_t SeekTarget(int64_t pos, int64_t length, int64_t offset, int32_t origin) {
    int64_t target = pos;
    switch (origin) {
    case kVDSeekStart:
        target = offset;
        break;
    case kVDSeekCurrent:
        target = pos + offset;
        break;
    case kVDSeekEnd:
        target = length + offset;
        break;
    default:
        break;
    }
    return target < 0 ? 0 : target;
}
} // namespace

// --- memory ---------------------------------------------------------------------

VDMemXferBytes::VDMemXferBytes() = default;
VDMemXferBytes::~VDMemXferBytes() = default;
int32_t VDMemXferBytes::Write(const void* bytes, int32_t count) {
    if (count <= 0)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + count);
    return count;
}

VDMemoryStreamRead::VDMemoryStreamRead(const void* bytes, int64_t size) {
    if (bytes && size > 0) {
        const uint8_t* p = static_cast<const uint8_t*>(bytes);
        bytes_.assign(p, p + size);
    }
}
VDMemoryStreamRead::~VDMemoryStreamRead() = default;
int64_t VDMemoryStreamRead::Seek(int64_t offset, int32_t origin) {
    pos_ = SeekTarget(pos_, static_cast<int64_t>(bytes_.size()), offset, origin);
    return pos_;
}
int32_t VDMemoryStreamRead::XferByte(void* bytes, int32_t count) {
    if (count <= 0)
        return 0;
    int64_t size = static_cast<int64_t>(bytes_.size());
    if (pos_ + count > size)
        throw VDStreamError("read past the end of the stream");
    std::memcpy(bytes, bytes_.data() + pos_, static_cast<size_t>(count));
    pos_ += count;
    return count;
}
void VDMemoryStreamRead::Close() {}
const uint8_t* VDMemoryStreamRead::View(int64_t position, int64_t count) {
    const int64_t size = static_cast<int64_t>(bytes_.size());
    if (bytes_.empty() || position < 0 || count < 0 || position + count > size)
        return nullptr;
    return bytes_.data() + position;
}

// --- files ------------------------------------------------------------------------

namespace {
// Opens a file for writing. Inside the private temporary directory a new
// name is created exclusively; an existing file is truncated, never through a
// link. Outside it (output files the user named) the usual create-or-truncate.
int OpenForWrite(const std::string& path) {
    if (VDTempDirectory::Contains(path)) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        return fd;
    }
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}
} // namespace

namespace {
// The blocks of a user's file a read stream has read lately. The readers
// seek back over what they read a little earlier many times (a window of
// 16 KB at a time): served from here, the file is read about once, and the
// process holds no more than the cache of it. A block is read with pread,
// so a file that shrinks or fails meanwhile reads short or says why, as
// before.
class BlockCache {
  public:
    static constexpr int64_t kBlock = int64_t(64) << 10;
    static constexpr size_t kBlocks = 32; // 2 MB a stream

    struct Block {
        int64_t index = -1;
        int64_t size = 0; // bytes the file had there (less than kBlock at its end)
        uint64_t used = 0;
        std::unique_ptr<uint8_t[]> bytes;
    };

    // The block of the file at index, read now when it is not here.
    const Block& Get(int fd, int64_t index, const std::string& path) {
        Block* victim = nullptr;
        for (Block& b : blocks_) {
            if (b.index == index) {
                b.used = ++clock_;
                return b;
            }
            if (!victim || b.used < victim->used)
                victim = &b;
        }
        if (blocks_.size() < kBlocks) {
            blocks_.emplace_back();
            victim = &blocks_.back();
        }
        if (!victim->bytes)
            victim->bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(kBlock));
        victim->index = -1;
        int64_t done = 0;
        while (done < kBlock) {
            ssize_t n = ::pread(fd, victim->bytes.get() + done, static_cast<size_t>(kBlock - done),
                                index * kBlock + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw VDStreamReadFailure("cannot read " + path + ": " + std::strerror(errno));
            if (n == 0)
                break;
            done += n;
        }
        victim->index = index;
        victim->size = done;
        victim->used = ++clock_;
        return *victim;
    }

  private:
    std::vector<Block> blocks_;
    uint64_t clock_ = 0;
};

// The caches of the read streams open now, by stream: the stream's layout
// is the host's published one and has no room of its own for one.
std::mutex gCachesMutex;
std::unordered_map<const VDFileStream*, std::unique_ptr<BlockCache>>& Caches() {
    static auto* caches = new std::unordered_map<const VDFileStream*, std::unique_ptr<BlockCache>>;
    return *caches;
}
BlockCache& CacheOf(const VDFileStream* stream) {
    std::lock_guard<std::mutex> lock(gCachesMutex);
    std::unique_ptr<BlockCache>& cache = Caches()[stream];
    if (!cache)
        cache = std::make_unique<BlockCache>();
    return *cache;
}
void DropCache(const VDFileStream* stream) {
    std::unique_ptr<BlockCache> gone;
    std::lock_guard<std::mutex> lock(gCachesMutex);
    auto it = Caches().find(stream);
    if (it == Caches().end())
        return;
    gone = std::move(it->second);
    Caches().erase(it);
}

// Reads count bytes at pos through the cache; returns how many the file
// had (fewer at its end).
int32_t ReadCached(BlockCache& cache, int fd, const std::string& path, int64_t pos, uint8_t* p,
                   int32_t count) {
    int32_t done = 0;
    while (done < count) {
        const int64_t at = pos + done;
        const BlockCache::Block& b = cache.Get(fd, at / BlockCache::kBlock, path);
        const int64_t offset = at % BlockCache::kBlock;
        if (offset >= b.size)
            break;
        const int32_t part = static_cast<int32_t>(std::min<int64_t>(b.size - offset, count - done));
        std::memcpy(p + done, b.bytes.get() + offset, static_cast<size_t>(part));
        done += part;
        if (b.size < BlockCache::kBlock)
            break;
    }
    return done;
}
} // namespace

VDFileStream::VDFileStream(const VDSysFileRef& file, int32_t /*mode*/, bool write)
    : file_(file), write_(write) {
    if (file.IsEmpty())
        return;
    fd_ =
        write ? OpenForWrite(file.GetPath()) : ::open(file.GetPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0 || write)
        return;
    // The readers seek back and forth over the whole file many times; served
    // from a mapping, that is pointer arithmetic instead of lseek and read.
    // Only our own temporary files (the expanded document, pictures) are
    // mapped: a user's file may shrink under us or fail to read, and a
    // mapping turns either into SIGBUS where read() gives an error to report.
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    positioned_ = true;
    if (!VDTempDirectory::Contains(file.GetPath()) || st.st_size <= 0)
        return;
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd_, 0);
    if (p == MAP_FAILED)
        return;
    mapped_ = static_cast<const uint8_t*>(p);
    mappedSize_ = st.st_size;
    positioned_ = false;
}

VDFileStream::~VDFileStream() {
    Close();
    if (mapped_)
        ::munmap(const_cast<uint8_t*>(mapped_), static_cast<size_t>(mappedSize_));
}

int64_t VDFileStream::Seek(int64_t offset, int32_t origin) {
    if (fd_ < 0)
        throw VDStreamError("seek on a closed stream");
    if (mapped_) {
        pos_ = SeekTarget(pos_, mappedSize_, offset, origin);
        return pos_;
    }
    if (positioned_) {
        // Reads say where they read (pread), so a seek is only arithmetic;
        // the readers seek before nearly every refill.
        int64_t length = pos_;
        struct stat st;
        if (origin == kVDSeekEnd && ::fstat(fd_, &st) == 0)
            length = st.st_size;
        pos_ = SeekTarget(pos_, length, offset, origin);
        return pos_;
    }
    int64_t pos = ::lseek(fd_, 0, SEEK_CUR);
    int64_t length = pos;
    if (origin == kVDSeekEnd) {
        struct stat st;
        if (::fstat(fd_, &st) == 0)
            length = st.st_size;
    }
    int64_t target = SeekTarget(pos, length, offset, origin);
    return ::lseek(fd_, target, SEEK_SET);
}

int32_t VDFileStream::XferByte(void* bytes, int32_t count) {
    if (fd_ < 0)
        throw VDStreamError("transfer on a closed stream");
    if (count <= 0)
        return 0;
    uint8_t* p = static_cast<uint8_t*>(bytes);
    int32_t done = 0;
    if (mapped_) {
        // As read() would: what is left is copied and the position moves
        // past it before the short read is reported.
        int64_t left = mappedSize_ - pos_;
        done = left <= 0 ? 0 : (left < count ? static_cast<int32_t>(left) : count);
        if (done > 0)
            std::memcpy(p, mapped_ + pos_, static_cast<size_t>(done));
        pos_ += done;
    }
    // A read larger than half the cache would only push out what it holds.
    constexpr int64_t kCachedReads = BlockCache::kBlock * BlockCache::kBlocks / 2;
    if (!mapped_ && positioned_ && !write_ && count <= kCachedReads)
        done = ReadCached(CacheOf(this), fd_, file_.GetPath(), pos_, p, count);
    else
        while (!mapped_ && done < count) {
            ssize_t n = write_ ? ::write(fd_, p + done, static_cast<size_t>(count - done))
                        : positioned_
                            ? ::pread(fd_, p + done, static_cast<size_t>(count - done), pos_ + done)
                            : ::read(fd_, p + done, static_cast<size_t>(count - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && !write_)
                throw VDStreamReadFailure("cannot read " + file_.GetPath() + ": " +
                                          std::strerror(errno));
            if (n <= 0)
                break;
            done += static_cast<int32_t>(n);
        }
    if (positioned_)
        pos_ += done;
    if (done < count) {
        if (write_)
            throw VDStreamError("cannot write " + file_.GetPath());
        throw VDStreamError("read past the end of the stream");
    }
    return done;
}

const uint8_t* VDFileStream::View(int64_t position, int64_t count) {
    if (fd_ < 0 || !mapped_ || position < 0 || count < 0 || position + count > mappedSize_)
        return nullptr;
    // The pages stay valid when given back: the next look reads them again
    // from the file, so earlier views remain good.
    constexpr int64_t kKeptResident = int64_t(8) << 20;
    if (position < viewedFrom_)
        viewedFrom_ = position;
    if (position + count > viewedTo_)
        viewedTo_ = position + count;
    if (viewedTo_ - viewedFrom_ > kKeptResident) {
        const int64_t page = ::sysconf(_SC_PAGESIZE);
        const int64_t keepFrom = position / page * page;
        const int64_t keepTo = (position + count + page - 1) / page * page;
        auto* base = const_cast<uint8_t*>(mapped_);
        if (keepFrom > 0)
            ::madvise(base, static_cast<size_t>(keepFrom), MADV_DONTNEED);
        if (keepTo < mappedSize_)
            ::madvise(base + keepTo, static_cast<size_t>(mappedSize_ - keepTo), MADV_DONTNEED);
        viewedFrom_ = position;
        viewedTo_ = position + count;
    }
    return mapped_ + position;
}

void VDFileStream::Close() {
    DropCache(this);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

VDFileStreamReadRef::VDFileStreamReadRef(const VDSysFileRef& file, int32_t mode, int32_t, int32_t)
    : VDFileStream(file, mode, false) {}

VDFileXferBytesRef::VDFileXferBytesRef() = default;
VDFileXferBytesRef::~VDFileXferBytesRef() {
    Close();
}
bool VDFileXferBytesRef::Open(const VDSysFileRef& file, int32_t, int32_t, int32_t) {
    Close();
    if (file.IsEmpty())
        return false;
    fd_ = OpenForWrite(file.GetPath());
    return fd_ >= 0;
}
int32_t VDFileXferBytesRef::Write(const void* bytes, int32_t count) {
    if (fd_ < 0 || count <= 0)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    int32_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, p + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}
int32_t VDFileXferBytesRef::WriteAt(int64_t offset, const void* bytes, int32_t count) {
    if (fd_ < 0 || count <= 0 || offset < 0)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    int32_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(fd_, p + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}
bool VDFileXferBytesRef::Truncate(int64_t length) {
    if (fd_ < 0 || length < 0)
        return false;
    return ::ftruncate(fd_, length) == 0 && ::lseek(fd_, length, SEEK_SET) == length;
}
void VDFileXferBytesRef::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

namespace {
// A temporary file written into memory while the budget for kept files
// lasts; past it, what was written goes to the file on disk and the rest
// follows there, so a write that fails (a full disk) fails as a file's does.
class KeptFileWriter : public VDStream {
  public:
    // Names in the directory are never given twice, so no file of that
    // name is on disk; one kept from before is replaced.
    explicit KeptFileWriter(const VDSysFileRef& file) : file_(file) {
        VDTempDirectory::ForgetKept(file.GetPath());
    }
    ~KeptFileWriter() override {
        // Keeping the file can only run out of memory; a destructor must
        // not throw, and the file is then simply not there.
        try {
            Close();
        } catch (...) {
        }
        VDTempDirectory::ReleaseKept(reserved_);
    }
    int64_t Seek(int64_t offset, int32_t origin) override {
        if (closed_)
            throw VDStreamError("seek on a closed stream");
        if (disk_)
            return disk_->Seek(offset, origin);
        pos_ = SeekTarget(pos_, static_cast<int64_t>(bytes_.size()), offset, origin);
        return pos_;
    }
    int32_t XferByte(void* bytes, int32_t count) override {
        if (closed_)
            throw VDStreamError("transfer on a closed stream");
        if (count <= 0)
            return 0;
        if (!disk_) {
            const int64_t end = pos_ + count;
            const int64_t grow = end - reserved_;
            if (grow > 0 && !Reserve(end))
                Spill();
        }
        if (disk_)
            return disk_->XferByte(bytes, count);
        const int64_t end = pos_ + count;
        if (end > static_cast<int64_t>(bytes_.size()))
            bytes_.resize(static_cast<size_t>(end));
        std::memcpy(bytes_.data() + pos_, bytes, static_cast<size_t>(count));
        pos_ = end;
        return count;
    }
    void Close() override {
        if (closed_)
            return;
        closed_ = true;
        if (disk_) {
            disk_->Close();
            return;
        }
        // The reservation passes to the kept file (and is given back by the
        // destructor when keeping it fails).
        const int64_t size = static_cast<int64_t>(bytes_.size());
        VDTempDirectory::ReleaseKept(reserved_ - size);
        reserved_ = size;
        VDTempDirectory::StoreKept(file_.GetPath(), std::move(bytes_));
        reserved_ = 0;
    }
    bool IsWriteStream() const override { return true; }

  private:
    // Takes budget for `end` bytes and some room beyond, so that a file
    // written row by row asks seldom.
    bool Reserve(int64_t end) {
        const int64_t want = std::max({end, 2 * reserved_, int64_t{65536}});
        for (int64_t target : {want, end}) {
            if (VDTempDirectory::ReserveKept(target - reserved_)) {
                reserved_ = target;
                return true;
            }
        }
        return false;
    }
    void Spill() {
        disk_ = std::make_unique<VDFileStream>(file_, 10, true);
        if (!disk_->IsOpen())
            throw VDStreamError("cannot write " + file_.GetPath() + ": " + std::strerror(errno));
        if (!bytes_.empty()) {
            disk_->XferByte(bytes_.data(), static_cast<int32_t>(bytes_.size()));
            disk_->Seek(pos_, kVDSeekStart);
        }
        std::string().swap(bytes_);
        VDTempDirectory::ReleaseKept(reserved_);
        reserved_ = 0;
    }

    VDSysFileRef file_;
    std::string bytes_;
    int64_t pos_ = 0;
    int64_t reserved_ = 0;
    bool closed_ = false;
    std::unique_ptr<VDFileStream> disk_;
};

// A read stream over a kept file; it holds the bytes it reads even when the
// file is deleted meanwhile, as an open file would.
class KeptFileReader : public VDStream {
  public:
    explicit KeptFileReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
    int64_t Seek(int64_t offset, int32_t origin) override {
        if (!bytes_)
            throw VDStreamError("seek on a closed stream");
        pos_ = SeekTarget(pos_, static_cast<int64_t>(bytes_->size()), offset, origin);
        return pos_;
    }
    int32_t XferByte(void* bytes, int32_t count) override {
        if (!bytes_)
            throw VDStreamError("transfer on a closed stream");
        if (count <= 0)
            return 0;
        // As a file's read: what is left is taken before the short read is
        // reported.
        const int64_t left = static_cast<int64_t>(bytes_->size()) - pos_;
        const int32_t done = left <= 0 ? 0 : left < count ? static_cast<int32_t>(left) : count;
        if (done > 0)
            std::memcpy(bytes, bytes_->data() + pos_, static_cast<size_t>(done));
        pos_ += done;
        if (done < count)
            throw VDStreamError("read past the end of the stream");
        return count;
    }
    void Close() override { bytes_.reset(); }
    bool IsWriteStream() const override { return false; }

  private:
    std::shared_ptr<const std::string> bytes_;
    int64_t pos_ = 0;
};

bool KeepsInMemory(const VDSysFileRef& file) {
    return !file.IsEmpty() && VDTempDirectory::KeepsFilesInMemory() &&
           VDTempDirectory::Contains(file.GetPath());
}
} // namespace

VDStream* VDStreamUtilRef::CreateFileStreamWriteFromPath(const VDSysFileRef& file, int32_t mode,
                                                         int32_t, int32_t) {
    if (KeepsInMemory(file))
        return new KeptFileWriter(file);
    auto* s = new VDFileStream(file, mode, true);
    if (!s->IsOpen()) {
        delete s;
        return nullptr;
    }
    return s;
}
VDStream* VDStreamUtilRef::CreateFileStreamRead(const VDSysFileRef& file, int32_t mode, int32_t,
                                                int32_t) {
    if (!file.IsEmpty())
        if (auto kept = VDTempDirectory::KeptFile(file.GetPath()))
            return new KeptFileReader(std::move(kept));
    auto* s = new VDFileStream(file, mode, false);
    if (!s->IsOpen()) {
        delete s;
        return nullptr;
    }
    return s;
}
VDStream* VDStreamUtilRef::CreateMemoryStreamRead(const VDMemXferBytes& bytes) {
    return new VDMemoryStreamRead(bytes.GetData(), bytes.GetSize());
}
