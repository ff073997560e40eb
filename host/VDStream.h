#pragma once
#include "host/VDFile.h"
#include "host/VDTypes.h"

#include <stdexcept>
#include <string>
#include <vector>

// Raised by a host stream that cannot do what it was asked (a read past the
// end, an I/O error). Plug-ins let it pass to the host.
class VD_EXPORT VDStreamError : public std::runtime_error {
  public:
    explicit VDStreamError(const std::string& what);
};

// The file could not be read at all (EIO, a vanished network share): not
// the file's fault, so never to be taken for a file that is too short.
class VD_EXPORT VDStreamReadFailure : public VDStreamError {
  public:
    using VDStreamError::VDStreamError;
};

// A host stream: reads on a read stream, writes on a write stream.
class VD_EXPORT VDStream {
  public:
    virtual ~VDStream();
    // origin: kVDSeekStart (1), kVDSeekCurrent (2), kVDSeekEnd (4). Returns the
    // new absolute position; seeking 0 from the end gives the length.
    virtual int64_t Seek(int64_t offset, int32_t origin) = 0;
    // Reads (or, on a write stream, writes) count bytes; a read stream throws
    // VDStreamError when fewer than count bytes are left.
    virtual int32_t XferByte(void* bytes, int32_t count) = 0;
    virtual void Close() = 0;
    virtual bool IsWriteStream() const = 0;
    // Little-endian integer transfers (swapping is never on for these files).
    int32_t XferInt32(int32_t* value);
    int32_t XferInt16(int16_t* value);
    void SetSwapping(int16_t swap) { swapping_ = swap; }
    int16_t GetSwapping() const { return swapping_; }

  private:
    int16_t swapping_ = 0;
};

// A growable byte sink; CreateMemoryStreamRead turns it into a read stream.
class VD_EXPORT VDMemXferBytes {
  public:
    VDMemXferBytes();
    virtual ~VDMemXferBytes();
    int32_t Write(const void* bytes, int32_t count);
    const uint8_t* GetData() const { return bytes_.data(); }
    int64_t GetSize() const { return static_cast<int64_t>(bytes_.size()); }

  private:
    std::vector<uint8_t> bytes_;
};

// A read stream over bytes held in memory (a copy).
class VD_EXPORT VDMemoryStreamRead : public VDStream {
  public:
    VDMemoryStreamRead(const void* bytes, int64_t size);
    ~VDMemoryStreamRead() override;
    int64_t Seek(int64_t offset, int32_t origin) override;
    int32_t XferByte(void* bytes, int32_t count) override;
    void Close() override;
    bool IsWriteStream() const override { return false; }
    // The bytes from `position` on, in place (null past the end); the
    // position does not move. Not a virtual of the stream: the published
    // stream has no such slot, so plug-ins reach it through the host's
    // extension table.
    const uint8_t* View(int64_t position, int64_t count);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    int64_t pos_ = 0;
};

// A stream over a file. Read streams need an existing file; write streams
// are created as described for VDFileXferBytesRef::Open.
//
// A read stream over one of the process's own temporary files maps it into
// memory when it opens, so that seeks and reads cost no system call; a
// user's regular file is read with pread() at a position the stream keeps,
// so that a seek costs none; anything else (a pipe) with read(). All behave
// alike to the caller. The mapping lives until the stream is destroyed: Close ends the
// stream's use, not the bytes a reader may still be looking at. Pages read
// through the mapping count as the process's memory until they are given
// back, which View does once the range viewed passes 8 MB: a walk
// over a large file holds no more than that.
class VD_EXPORT VDFileStream : public VDStream {
  public:
    VDFileStream(const VDSysFileRef& file, int32_t mode, bool write);
    ~VDFileStream() override;
    VDFileStream(const VDFileStream&) = delete;
    VDFileStream& operator=(const VDFileStream&) = delete;
    int64_t Seek(int64_t offset, int32_t origin) override;
    int32_t XferByte(void* bytes, int32_t count) override;
    void Close() override;
    bool IsWriteStream() const override { return write_; }
    // The `count` bytes from `position` on, in place, while the file is
    // mapped; null otherwise and once the stream is closed. The position
    // does not move, and the bytes stay readable while the stream lives.
    const uint8_t* View(int64_t position, int64_t count);
    bool IsOpen() const { return fd_ >= 0; }
    // True when reads are served from the mapped file.
    bool IsMapped() const { return mapped_ != nullptr; }
    const VDSysFileRef& GetFile() const { return file_; }

  private:
    VDSysFileRef file_;
    int fd_ = -1;
    bool write_ = false;
    const uint8_t* mapped_ = nullptr;
    int64_t mappedSize_ = 0;
    // The position while mapped or positioned (the descriptor's is not used).
    int64_t pos_ = 0;
    bool positioned_ = false; // reads with pread()
    // The range viewed since the process last gave back the pages it read.
    int64_t viewedFrom_ = 0;
    int64_t viewedTo_ = 0;
};

// A read stream over a file (modes: 1 = read).
class VD_EXPORT VDFileStreamReadRef : public VDFileStream {
  public:
    VDFileStreamReadRef(const VDSysFileRef& file, int32_t mode, int32_t a, int32_t b);
};

// A plain byte writer over a file.
class VD_EXPORT VDFileXferBytesRef {
  public:
    VDFileXferBytesRef();
    ~VDFileXferBytesRef();
    VDFileXferBytesRef(const VDFileXferBytesRef&) = delete;
    VDFileXferBytesRef& operator=(const VDFileXferBytesRef&) = delete;
    // Modes 10 and 11 create the file; inside the host's private temporary
    // directory a fresh name is created exclusively, an existing one is
    // truncated without following links. Returns false when it cannot open.
    bool Open(const VDSysFileRef& file, int32_t mode, int32_t a, int32_t b);
    int32_t Write(const void* bytes, int32_t count);
    // Writes over bytes already written (at offset, from the start of the
    // file) without moving where Write goes on. Returns the count written.
    int32_t WriteAt(int64_t offset, const void* bytes, int32_t count);
    // Cuts the file to its first `length` bytes; Write goes on from there.
    bool Truncate(int64_t length);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

class VD_EXPORT VDStreamUtilRef {
  public:
    // Modes 10 and 2: create or truncate for writing. Returns null when the
    // file cannot be opened. The caller owns the stream.
    static VDStream* CreateFileStreamWriteFromPath(const VDSysFileRef& file, int32_t mode,
                                                   int32_t a, int32_t b);
    // Mode 1: read. Returns null when the file cannot be opened.
    static VDStream* CreateFileStreamRead(const VDSysFileRef& file, int32_t mode, int32_t a,
                                          int32_t b);
    static VDStream* CreateMemoryStreamRead(const VDMemXferBytes& bytes);
};
