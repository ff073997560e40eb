#pragma once
// Runs the record readers of one file version over fixture bytes: the bytes
// go into a memory stream and a stream buffer, which the store hands to the
// reader as it does during an import.
#include "support/ReadErrors.h"
#include "support/ResourceRecords.h"
#include "support/RiffBuilder.h"

#include "host/VDStream.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/StructReader.h"
#include "store/CorelSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

class ResourceReader {
  public:
    // version: 5 to 10.
    ResourceReader(int version, const std::vector<uint8_t>& bytes)
        : stream_(riff::MemoryStream(bytes)), buffer_(new RStreamBuffer(stream_.get())) {
        store_ = CorelSupport::GetInstance();
        reader_ = CreateStructReader(static_cast<uint32_t>(version - 5));
        store_->streamBuffer = buffer_.get();
        store_->versionIndex = static_cast<uint32_t>(version - 5);
        store_->GetRecordReader() = reader_;
    }
    ResourceReader(int version, const riff::Built& built) : ResourceReader(version, built.bytes) {}
    ~ResourceReader() {
        store_->streamBuffer = nullptr;
        store_->GetRecordReader() = nullptr;
        delete reader_;
        CorelSupport::Release();
    }
    ResourceReader(const ResourceReader&) = delete;
    ResourceReader& operator=(const ResourceReader&) = delete;

    // The reader as the store hands it out.
    Corel5StructReader* reader() { return store_->GetRecordReader(); }
    RStreamBuffer* stream() { return buffer_.get(); }
    // Positions the stream at an absolute offset.
    ResourceReader& At(int64_t offset) {
        buffer_->Seek(offset, kVDSeekStart);
        return *this;
    }
    int64_t Position() { return buffer_->Tell(); }

  private:
    std::unique_ptr<VDMemoryStreamRead> stream_;
    std::unique_ptr<RStreamBuffer> buffer_;
    CorelSupport* store_ = nullptr;
    Corel5StructReader* reader_ = nullptr;
};

// A chunk's bytes, and where its size field stands (where most readers start).
struct OneChunk {
    riff::Built built;
    int64_t sizeField() const { return built.Offset("c") + 4; }
    int64_t data() const { return built.DataOffset("c"); }
};
inline OneChunk MakeChunk(const std::string& id, const riff::Bytes& data,
                          const riff::Bytes& after = riff::Bytes().u32(0xC0FFEE)) {
    // Bytes after the chunk stand for whatever follows in the file.
    return OneChunk{
        riff::Build(std::vector<riff::Node>{riff::Chunk(id, data).Tag("c"), riff::Raw(after)})};
}
