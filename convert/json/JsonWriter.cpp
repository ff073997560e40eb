#include "convert/json/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// With an output the buffer stays this size; it goes out whenever the next
// piece would not fit.
constexpr size_t kBufferSize = size_t(1) << 20;
constexpr size_t kTextBufferSize = size_t(1) << 14;
// Input bytes escaped per reservation; one byte gives at most six.
constexpr size_t kEscapeChunk = 4096;
// Input bytes per base64 piece (a multiple of three).
constexpr size_t kBase64Chunk = 3 * 16384;

// Bytes that stand for themselves inside a JSON string.
struct PlainTable {
    bool plain[256] = {};
    constexpr PlainTable() {
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable kPlain;

const char kReplacement[] = "\xEF\xBF\xBD";
const char kHex[] = "0123456789abcdef";
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The bounds of the byte after the lead byte of a UTF-8 sequence, and how
// many bytes follow it; 0 when c cannot start a sequence (a continuation
// byte, an overlong lead, or past U+10FFFF).
int SequenceTail(uint8_t c, uint8_t& low, uint8_t& high) {
    low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        return 1;
    if (c >= 0xE0 && c <= 0xEF) {
        if (c == 0xE0)
            low = 0xA0; // overlong below
        if (c == 0xED)
            high = 0x9F; // surrogates above
        return 2;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
        return 3;
    }
    return 0;
}
} // namespace

JsonWriter::JsonWriter(JsonOutput* output, bool pretty) : output_(output), pretty_(pretty) {
    size_t size = output ? kBufferSize : kTextBufferSize;
    storage_.reset(new char[size]);
    begin_ = pos_ = storage_.get();
    end_ = begin_ + size;
    depthCapacity_ = 64;
    hasItem_.reset(new bool[depthCapacity_]);
}

JsonWriter::~JsonWriter() = default;

void JsonWriter::MakeRoom(size_t size) {
    if (output_ && pos_ != begin_) {
        Flush();
        if (size_t(end_ - pos_) >= size)
            return;
    }
    size_t used = size_t(pos_ - begin_);
    size_t capacity = size_t(end_ - begin_);
    while (capacity - used < size)
        capacity *= 2;
    std::unique_ptr<char[]> bigger(new char[capacity]);
    std::memcpy(bigger.get(), begin_, used);
    storage_ = std::move(bigger);
    begin_ = storage_.get();
    pos_ = begin_ + used;
    end_ = begin_ + capacity;
}

void JsonWriter::Flush() {
    if (!output_ || pos_ == begin_)
        return;
    output_->Write(begin_, size_t(pos_ - begin_));
    pos_ = begin_;
}

void JsonWriter::Finish() {
    Reserve(1);
    Put('\n');
    Flush();
}

void JsonWriter::Indent() {
    Reserve(depth_ + 1);
    Put('\n');
    std::memset(pos_, ' ', depth_);
    pos_ += depth_;
}

void JsonWriter::Open(char bracket) {
    Separate();
    if (depth_ == depthCapacity_) {
        std::unique_ptr<bool[]> more(new bool[depthCapacity_ * 2]);
        std::memcpy(more.get(), hasItem_.get(), depthCapacity_);
        hasItem_ = std::move(more);
        depthCapacity_ *= 2;
    }
    hasItem_[depth_++] = false;
    Reserve(1);
    Put(bracket);
}

void JsonWriter::BeginObject() {
    Open('{');
}

void JsonWriter::BeginArray() {
    Open('[');
}

void JsonWriter::Close(char bracket) {
    bool had = hasItem_[--depth_];
    if (had && pretty_)
        Indent();
    Reserve(1);
    Put(bracket);
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view name) {
    Separate();
    Reserve(1);
    Put('"');
    Escaped(name);
    Reserve(3);
    Put('"');
    Put(':');
    if (pretty_)
        Put(' ');
    afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
    Separate();
    Reserve(1);
    Put('"');
    Escaped(text);
    Reserve(1);
    Put('"');
}

// Invalid UTF-8 goes as nlohmann's replace handler has it: a byte that
// cannot start a sequence is one U+FFFD; a sequence broken off by a byte
// that cannot continue it is one U+FFFD and that byte is read again; a
// sequence cut by the end of the text is one U+FFFD.
void JsonWriter::Escaped(std::string_view text) {
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* const stop = in + text.size();
    while (in < stop) {
        size_t chunk = std::min(size_t(stop - in), kEscapeChunk);
        Reserve(6 * (chunk + 4));
        const uint8_t* const chunkEnd = in + chunk;
        while (in < chunkEnd) {
            const uint8_t* run = in;
            while (in < chunkEnd && kPlain.plain[*in])
                ++in;
            Put(reinterpret_cast<const char*>(run), size_t(in - run));
            if (in == chunkEnd)
                break;
            uint8_t c = *in;
            if (c < 0x80) {
                ++in;
                *pos_++ = '\\';
                switch (c) {
                case '"':
                case '\\':
                    Put(char(c));
                    break;
                case '\b':
                    Put('b');
                    break;
                case '\t':
                    Put('t');
                    break;
                case '\n':
                    Put('n');
                    break;
                case '\f':
                    Put('f');
                    break;
                case '\r':
                    Put('r');
                    break;
                default:
                    Put("u00", 3);
                    Put(kHex[c >> 4]);
                    Put(kHex[c & 15]);
                }
                continue;
            }
            uint8_t low, high;
            int tail = SequenceTail(c, low, high);
            if (tail == 0) {
                ++in;
                Put(kReplacement, 3);
                continue;
            }
            int have = 1;
            while (have <= tail && in + have < stop) {
                uint8_t next = in[have];
                if (next < low || next > high)
                    break;
                low = 0x80, high = 0xBF;
                ++have;
            }
            if (have == tail + 1)
                Put(reinterpret_cast<const char*>(in), size_t(have));
            else
                Put(kReplacement, 3);
            in += have;
        }
    }
}

void JsonWriter::Int(int64_t value) {
    Separate();
    Reserve(24);
    pos_ = std::to_chars(pos_, end_, value).ptr;
}

void JsonWriter::UInt(uint64_t value) {
    Separate();
    Reserve(24);
    pos_ = std::to_chars(pos_, end_, value).ptr;
}

namespace {
// Most numbers of a drawing have few decimals (coordinates in points and
// millimetres, percentages): such a number is written from its digits as an
// integer, which to_chars would only find after a search. A number is taken
// this way when it is the double nearest to a decimal of at most six places
// and fifteen digits: no two such decimals share a double, so that decimal
// is the shortest text of the number, the one to_chars writes when it
// chooses the fixed form over the exponent form.
char* FixedDecimals(char* out, double value) {
    const double a = std::fabs(value);
    if (!(a < 1e9))
        return nullptr;
    const uint64_t scaled = static_cast<uint64_t>(a * 1e6 + 0.5);
    if (static_cast<double>(scaled) / 1e6 != a)
        return nullptr;
    uint64_t q = scaled;
    int places = 6;
    while (places > 0 && q % 10 == 0) {
        q /= 10;
        --places;
    }
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    for (uint64_t n = q; n != 0 || p == end; n /= 10)
        *--p = char('0' + n % 10);
    int count = int(end - p);
    // The exponent form is shorter when it drops many zeros (1e+05,
    // 1e-04): that one is left to to_chars.
    int significant = count;
    while (significant > 1 && p[significant - 1] == '0')
        --significant;
    const int exponentForm = significant + (significant > 1 ? 1 : 0) + 4;
    const int fixedForm = count > places ? count + (places > 0 ? 1 : 0) : places + 2;
    if (fixedForm > exponentForm || q == 0)
        return nullptr;
    if (std::signbit(value))
        *out++ = '-';
    if (count <= places) {
        *out++ = '0';
        *out++ = '.';
        for (int k = count; k < places; ++k)
            *out++ = '0';
        std::memcpy(out, p, size_t(count));
        return out + count;
    }
    const int whole = count - places;
    std::memcpy(out, p, size_t(whole));
    out += whole;
    *out++ = '.';
    if (places == 0) {
        *out++ = '0';
        return out;
    }
    std::memcpy(out, p + whole, size_t(places));
    return out + places;
}
} // namespace

// The digits of a number with a fraction, as most of a drawing's numbers
// are after a change of unit (17.71200000005412): the double is M * 2^-s
// exactly, so the nearest decimal of n digits is found in 128-bit integers,
// for n = 15, 16, 17 in turn; the first that reads back as the same double
// is the shortest (no two decimals of at most 15 digits share a double, so
// a shorter one would have shown as the 15-digit one with zeros). Numbers
// out of its range, powers of two (whose lower neighbour is nearer) and
// exact ties are left to to_chars.
char* ShortestDigits(char* out, double value) {
    const double a = std::fabs(value);
    if (!(a >= 1e-3 && a < 1e15))
        return nullptr;
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int exponent = int(bits >> 52);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (fraction == 0)
        return nullptr;
    const uint64_t mantissa = fraction | (uint64_t(1) << 52);
    const int shift = 1075 - exponent; // a = mantissa / 2^shift, shift in 3..62
    static constexpr uint64_t kPow10[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};
    // The decimal exponent: from the binary one, then put right by the
    // digits it gives.
    int decimal = ((exponent - 1023) * 1233) >> 12;
    static constexpr double kPowers[] = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                                         1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimal >= -4 && decimal <= 14 && a >= kPowers[decimal + 4])
        ++decimal;
    uint64_t digits = 0;
    int n = 15;
    for (int tries = 0;; ++tries) {
        if (tries > 8)
            return nullptr;
        const int p = n - 1 - decimal;
        if (p < 0 || p > 19)
            return nullptr;
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kPow10[p];
        const unsigned __int128 low = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (low == half)
            return nullptr;
        const uint64_t m = uint64_t(scaled >> shift) + (low > half ? 1 : 0);
        if (m >= kPow10[n]) {
            ++decimal;
            continue;
        }
        if (m < kPow10[n - 1]) {
            --decimal;
            continue;
        }
        // Reads back when it lies within half a unit of the last place of
        // the double: |m * 2^shift - scaled| < 10^p / 2.
        const unsigned __int128 back = static_cast<unsigned __int128>(m) << shift;
        const unsigned __int128 off = back > scaled ? back - scaled : scaled - back;
        const unsigned __int128 limit = kPow10[p];
        if (2 * off == limit)
            return nullptr;
        if (2 * off < limit) {
            digits = m;
            break;
        }
        if (n == 17)
            return nullptr;
        ++n;
    }
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    char text[20];
    char* end = text + sizeof text;
    char* d = end;
    uint64_t v = digits;
    while (v >= 100) {
        d -= 2;
        std::memcpy(d, kPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        d -= 2;
        std::memcpy(d, kPairs + 2 * v, 2);
    } else {
        *--d = char('0' + v);
    }
    int count = int(end - d);
    while (count > 1 && d[count - 1] == '0')
        --count;
    // to_chars takes the exponent form when it is shorter.
    const int fixedForm =
        decimal >= 0 ? std::max(count, decimal + 1) + (count > decimal + 1) : count + 1 - decimal;
    const int exponentForm = count + (count > 1) + 4;
    if (fixedForm > exponentForm)
        return nullptr;
    if (std::signbit(value))
        *out++ = '-';
    if (decimal < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int k = -1; k > decimal; --k)
            *out++ = '0';
        std::memcpy(out, d, size_t(count));
        return out + count;
    }
    const int whole = decimal + 1;
    if (count <= whole) {
        std::memcpy(out, d, size_t(count));
        out += count;
        for (int k = count; k < whole; ++k)
            *out++ = '0';
        *out++ = '.';
        *out++ = '0';
        return out;
    }
    std::memcpy(out, d, size_t(whole));
    out += whole;
    *out++ = '.';
    std::memcpy(out, d + whole, size_t(count - whole));
    return out + (count - whole);
}

char* JsonWriteDouble(char* out, double value) {
    if (char* end = FixedDecimals(out, value))
        return end;
    if (char* end = ShortestDigits(out, value))
        return end;
    char* start = out;
    out = std::to_chars(out, out + 32, value).ptr;
    // A double that prints as an integer keeps ".0", so that it still reads
    // back as a real number.
    bool whole = true;
    for (const char* p = start; p < out && whole; ++p)
        whole = *p == '-' || (*p >= '0' && *p <= '9');
    if (whole) {
        *out++ = '.';
        *out++ = '0';
    }
    return out;
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    Reserve(sizeof(RecentNumber::text));
    // Points come in pairs and path nodes repeat their anchor: the same
    // number often comes again right away, and is copied then.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (const RecentNumber& recent : recent_) {
        if (recent.size && recent.bits == bits) {
            Put(recent.text, recent.size);
            return;
        }
    }
    char* start = pos_;
    pos_ = JsonWriteDouble(pos_, value);
    RecentNumber& slot = recent_[nextRecent_];
    nextRecent_ ^= 1;
    slot.bits = bits;
    slot.size = uint8_t(pos_ - start);
    std::memcpy(slot.text, start, slot.size);
}

void JsonWriter::Bool(bool value) {
    Separate();
    Reserve(5);
    if (value)
        Put("true", 4);
    else
        Put("false", 5);
}

void JsonWriter::Null() {
    Separate();
    Reserve(4);
    Put("null", 4);
}

void JsonWriter::BeginString() {
    Separate();
    Reserve(1);
    Put('"');
}

void JsonWriter::StringPlain(std::string_view text) {
    Reserve(text.size());
    Put(text.data(), text.size());
}

void JsonWriter::StringBase64(const uint8_t* data, size_t size) {
    const uint8_t* const stop = data + size;
    while (stop - data >= 3) {
        size_t chunk = std::min(size_t(stop - data) / 3 * 3, kBase64Chunk);
        Reserve(chunk / 3 * 4);
        for (const uint8_t* end = data + chunk; data < end; data += 3) {
            uint32_t v = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2];
            pos_[0] = kAlphabet[v >> 18];
            pos_[1] = kAlphabet[(v >> 12) & 63];
            pos_[2] = kAlphabet[(v >> 6) & 63];
            pos_[3] = kAlphabet[v & 63];
            pos_ += 4;
        }
    }
    if (data < stop) {
        Reserve(4);
        uint32_t v = uint32_t(data[0]) << 16;
        bool two = stop - data == 2;
        if (two)
            v |= uint32_t(data[1]) << 8;
        Put(kAlphabet[v >> 18]);
        Put(kAlphabet[(v >> 12) & 63]);
        Put(two ? kAlphabet[(v >> 6) & 63] : '=');
        Put('=');
    }
}

void JsonWriter::EndString() {
    Reserve(1);
    Put('"');
}
