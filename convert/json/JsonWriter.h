#pragma once
// JSON written as it is produced, into one buffer that goes to its output in
// large pieces: a document of any size needs only the buffer. The text is
// what nlohmann's dump gives (indent 1, or compact), invalid UTF-8 replaced
// the same way; only the spelling of numbers may differ (the shortest that
// reads back to the same double).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace convert {

// Where the buffer goes when it is full. Write throws to stop the writer.
class JsonOutput {
  public:
    virtual ~JsonOutput() = default;
    virtual void Write(const char* data, size_t size) = 0;
};

// A real number as the writer writes it: the shortest text that reads back
// as the same double (as std::to_chars gives it), with ".0" after one that
// prints as an integer. Writes at most 32 bytes at out and returns the end;
// value must be finite.
char* JsonWriteDouble(char* out, double value);

class JsonWriter {
  public:
    // Without an output the whole text stays in the buffer (Text()).
    explicit JsonWriter(JsonOutput* output, bool pretty);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();

    // An object member's name, escaped like any string.
    void Key(std::string_view name);
    // A name known to need no escaping (the document's own keys).
    template <size_t N> void KeyLiteral(const char (&name)[N]) { PlainKey(name, N - 1); }
    // A name its caller has checked needs no escaping.
    void KeyPlain(std::string_view name) { PlainKey(name.data(), name.size()); }

    // Text as JSON string: escaped, invalid UTF-8 replaced by U+FFFD.
    void String(std::string_view text);
    void Int(int64_t value);
    void UInt(uint64_t value);
    // Not finite: null, as nlohmann writes it.
    void Double(double value);
    void Bool(bool value);
    void Null();

    // A string written in pieces: text that needs no escaping, and base64.
    void BeginString();
    void StringPlain(std::string_view text);
    void StringBase64(const uint8_t* data, size_t size);
    void EndString();

    // A string of the base64 of bytes.
    void Base64(const uint8_t* data, size_t size) {
        BeginString();
        StringBase64(data, size);
        EndString();
    }

    // An item its caller writes whole, for the small items a document is
    // full of: the separator before it, then room for `size` bytes at the
    // position returned, which the caller fills and hands back the end of.
    // For compact text only, as nothing inside the item is laid out.
    char* BeginRaw(size_t size) {
        Separate();
        Reserve(size);
        return pos_;
    }
    void EndRaw(char* end) { pos_ = end; }
    // The caller's raw text opened a container (and wrote `items` of its
    // items): what follows goes into it, and EndObject or EndArray closes it.
    void EnterRaw(bool items);
    // A real number as Double writes it, at `at` inside such room (it takes
    // up to 32 bytes of it).
    char* RawDouble(char* at, double value);
    bool Pretty() const { return pretty_; }

    // Ends the text with a newline and hands everything to the output.
    void Finish();
    // Hands what is buffered to the output (nothing without one).
    void Flush();
    // What has been written (all of it, without an output).
    std::string_view Text() const { return std::string_view(begin_, size_t(pos_ - begin_)); }
    // Containers open now.
    size_t Depth() const { return depth_; }

  private:
    void Separate();
    void PlainKey(const char* name, size_t size);
    void Open(char bracket);
    void Close(char bracket);
    void Escaped(std::string_view text);
    void Reserve(size_t size) {
        if (size_t(end_ - pos_) < size)
            MakeRoom(size);
    }
    void MakeRoom(size_t size);
    void Put(char c) { *pos_++ = c; }
    void Put(const char* data, size_t size) {
        std::memcpy(pos_, data, size);
        pos_ += size;
    }
    void Indent();

    JsonOutput* output_;
    bool pretty_;
    std::unique_ptr<char[]> storage_;
    char* begin_ = nullptr;
    char* pos_ = nullptr;
    char* end_ = nullptr;
    // Per open container: whether it has an item yet.
    std::unique_ptr<bool[]> hasItem_;
    size_t depthCapacity_ = 0;
    size_t depth_ = 0;
    bool afterKey_ = false;
    // The text of real numbers written before, by their bits in a table
    // the size of a first-level cache: a drawing's coordinates come again
    // and again (a point and its control points, shapes on one line).
    struct KnownNumber {
        uint64_t bits;
        char text[23];
        uint8_t size; // 0: empty
    };
    static constexpr int kKnownBits = 10;
    std::unique_ptr<KnownNumber[]> known_;
};

// The small steps of every item, inline: a document is mostly these.

// Before an item of the container open now: the comma, and in pretty mode
// the line break and indent that dump(1) writes.
inline void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0)
        return;
    bool& has = hasItem_[depth_ - 1];
    if (has) {
        Reserve(1);
        Put(',');
    }
    has = true;
    if (pretty_)
        Indent();
}

inline void JsonWriter::PlainKey(const char* name, size_t size) {
    Separate();
    Reserve(size + 4);
    Put('"');
    Put(name, size);
    Put('"');
    Put(':');
    if (pretty_)
        Put(' ');
    afterKey_ = true;
}

} // namespace convert
