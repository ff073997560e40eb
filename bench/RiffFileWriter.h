#pragma once
// Writes a RIFF file front to back without holding it in memory: lists are
// opened and closed around content that is written as it is made, and their
// size fields are filled in when the file is closed. Small parts are made
// with the fixture builder and written whole.
#include "support/RiffBuilder.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RiffFileWriter {
  public:
    // Throws std::runtime_error when the file cannot be created.
    explicit RiffFileWriter(const std::string& path);
    ~RiffFileWriter();
    RiffFileWriter(const RiffFileWriter&) = delete;
    RiffFileWriter& operator=(const RiffFileWriter&) = delete;

    // `id` is "RIFF" or "LIST"; `type` the four-character form or list type.
    void BeginList(const std::string& id, const std::string& type);
    void EndList();
    // A whole node of the fixture builder, pad byte included.
    void Write(const riff::Node& node);
    void WriteBytes(const std::vector<uint8_t>& bytes);
    void WriteBytes(const uint8_t* data, size_t size);

    uint64_t Offset() const { return offset_; }
    // Fills in the sizes of the lists; every list must have been ended.
    // Throws std::runtime_error when writing failed.
    void Close();

  private:
    void Put(const void* data, size_t size);

    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t offset_ = 0;
    std::vector<uint64_t> open_;
    // (offset of a size field, the size)
    std::vector<std::pair<uint64_t, uint32_t>> sizes_;
};

} // namespace bench
