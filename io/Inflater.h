#pragma once
// One block of a compressed list, expanded a piece at a time: the stored
// bytes are read in pieces and the output comes out in pieces, so neither
// ever has to fit in memory at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where the stored bytes of a compressed list come from: memory, or the
// host stream the list was found in.
class ListBytes {
  public:
    virtual ~ListBytes();
    // Bytes that can be read, counted from the list's "LIST" id (fewer than
    // the list claims when the file is cut short).
    virtual int64_t Available() const = 0;
    // Copies count bytes from offset; the range lies within Available().
    virtual void Read(int64_t offset, uint8_t* out, int32_t count) = 0;
};

// The stored bytes in memory.
class MemoryListBytes : public ListBytes {
  public:
    MemoryListBytes(const uint8_t* bytes, int64_t size) : bytes(bytes), size(size) {}
    int64_t Available() const override { return size; }
    void Read(int64_t offset, uint8_t* out, int32_t count) override;

  private:
    const uint8_t* bytes;
    int64_t size;
};

// Raw deflate data from `start` + 10 of a block of `stored` bytes, followed
// by the Adler-32 checksum zlib puts after a stream. The output stops at
// `claimed` bytes, the expanded length the list states.
class BlockInflater {
  public:
    enum class State {
        kRunning,
        kEnded,      // the deflate stream ended (see CheckSum)
        kDamaged,    // the data is not deflate data from some point on
        kTruncated,  // the stored data ends before the stream does
        kOverLength, // the stream goes on past the claimed length
    };
    enum class CheckSum { kUnknown, kGood, kMismatch, kMissing };

    BlockInflater(ListBytes& source, int64_t start, int64_t stored, int64_t claimed);
    ~BlockInflater();
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    // Writes up to `capacity` next bytes of the output to `out` and returns
    // how many; 0 once the block has nothing more (State says why). Throws
    // CorelException when zlib cannot get memory.
    int64_t Next(uint8_t* out, int64_t capacity);

    State GetState() const { return state; }
    CheckSum GetCheckSum() const { return checkSum; }
    int64_t Produced() const { return produced; }
    int64_t Claimed() const { return claimed; }
    // zlib's word for the damage, when it gave one.
    const std::string& Reason() const { return reason; }
    bool Finished() const { return state != State::kRunning; }

  private:
    // Ends the run: zlib's result at the point where it stopped.
    void Stop(int ret);
    void Release();
    void CheckTrailer();
    // Refills the input when zlib has used it all; false when none is left.
    bool FeedInput();

    struct Stream;
    std::unique_ptr<Stream> zs;
    ListBytes& source;
    int64_t inputPos; // next stored byte to hand to zlib
    int64_t inputEnd; // end of the block, within what is available
    int64_t claimed;
    int64_t produced = 0;
    uint32_t adler;
    State state = State::kRunning;
    CheckSum checkSum = CheckSum::kUnknown;
    std::string reason;
    std::vector<uint8_t> input;
};
