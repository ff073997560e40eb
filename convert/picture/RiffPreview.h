#pragma once
// The preview a drawing keeps of itself: the data of its top-level "DISP"
// chunk. The converter reads the container for it directly; the plug-in has
// no part in this.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace convert {

class ContainerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file is sound but has no chunk of that id.
class MissingChunk : public ContainerError {
  public:
    using ContainerError::ContainerError;
};

struct RiffChunkInfo {
    std::string id;      // four characters
    uint64_t offset = 0; // of the chunk id in the file
    uint32_t size = 0;   // of the data
};

// The top-level chunks of the RIFF file at path, in file order. Throws
// ContainerError when the file is not a RIFF file or a chunk header or size
// does not fit the file.
std::vector<RiffChunkInfo> ListTopLevelChunks(const std::string& path);

// The data of the first top-level chunk with this id (compared exactly).
// Throws MissingChunk when there is none, ContainerError when the walk fails
// before it finds one.
std::vector<uint8_t> ReadTopLevelChunk(const std::string& path, const char id[4]);

} // namespace convert
