#pragma once
// Where an expanded compressed list goes: the temporary file of the
// expanded document, or memory.
#include <cstdint>
#include <vector>

class VDFileXferBytesRef;

// Where the expanded block 0 goes. Bytes are appended; a cut takes back what
// was written past it and closes the lists around it in place.
class ExpandedOutput {
  public:
    virtual ~ExpandedOutput();
    virtual int64_t Size() const = 0;
    virtual void Append(const uint8_t* bytes, int64_t count) = 0;
    virtual void Overwrite(int64_t offset, const uint8_t* bytes, int32_t count) = 0;
    virtual void Truncate(int64_t size) = 0;
};

class MemoryOutput : public ExpandedOutput {
  public:
    int64_t Size() const override { return static_cast<int64_t>(bytes.size()); }
    void Append(const uint8_t* data, int64_t count) override;
    void Overwrite(int64_t offset, const uint8_t* data, int32_t count) override;
    void Truncate(int64_t size) override;
    std::vector<uint8_t> bytes;
};

// The global error code a failed write of a temporary file sets, with the
// system's error number as its detail, and the code of the CorelException
// the write then throws to stop the work that needed it.
constexpr int32_t kWriteFailedCode = 3;
constexpr uint32_t kCorelWriteFailed = 0x90000003u;

// A file writer. A write that does not go through whole sets the global
// error (kWriteFailedCode, errno) and throws CorelException
// (kCorelWriteFailed): the expanded document cannot be had then.
//
// A cut writes over bytes already written and shortens the file. A host that
// cannot do either to a file gets the document held in memory and written
// once, by Finish: the same file, at the cost of memory.
class FileOutput : public ExpandedOutput {
  public:
    explicit FileOutput(VDFileXferBytesRef* writer);
    int64_t Size() const override { return size; }
    void Append(const uint8_t* data, int64_t count) override;
    void Overwrite(int64_t offset, const uint8_t* data, int32_t count) override;
    void Truncate(int64_t size) override;
    // Writes what is held back; to be called before the file is closed.
    void Finish();

  private:
    void Write(const uint8_t* data, int64_t count);

    VDFileXferBytesRef* writer;
    int64_t size = 0;
    // Set when the host cannot rewrite files: the document so far.
    bool holding = false;
    MemoryOutput held;
};
