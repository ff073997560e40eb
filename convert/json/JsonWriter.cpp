#include "convert/json/JsonWriter.h"
#include "convert/picture/Base64.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace convert {

namespace {
// With an output the buffer stays this size; it goes out whenever the next
// piece would not fit. A quarter of a megabyte stays in the processor's
// second-level cache, where the system's copy of it finds it, and costs
// few page faults; smaller pieces cost more calls than they save.
constexpr size_t kBufferSize = size_t(1) << 18;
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
    known_.reset(new KnownNumber[size_t(1) << kKnownBits]());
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

void JsonWriter::EnterRaw(bool items) {
    if (depth_ == depthCapacity_) {
        std::unique_ptr<bool[]> more(new bool[depthCapacity_ * 2]);
        std::memcpy(more.get(), hasItem_.get(), depthCapacity_);
        hasItem_ = std::move(more);
        depthCapacity_ *= 2;
    }
    hasItem_[depth_++] = items;
}

void JsonWriter::Open(char bracket) {
    Separate();
    EnterRaw(false);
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

namespace {
constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                          "25262728293031323334353637383940414243444546474849"
                          "50515253545556575859606162636465666768697071727374"
                          "75767778798081828384858687888990919293949596979899";

// The eight digits of v (below 10^8, leading zeros included) as the eight
// bytes of their text in memory order, worked out in the lanes of one
// 64-bit register: halves of four digits, quarters of two, then bytes.
[[gnu::always_inline]] inline uint64_t EightDigits(uint32_t v) {
    uint64_t x = (v / 10000) | uint64_t(v % 10000) << 32;
    const uint64_t hundreds = ((x * 5243) >> 19) & 0x0000007F0000007Fu;
    x = hundreds | (x - hundreds * 100) << 16;
    const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Fu;
    x = tens | (x - tens * 10) << 8;
    static_assert(std::endian::native == std::endian::little);
    return x | 0x3030303030303030u;
}

// The count digits of v (below 10^count, at least 10^(count - 1)) at out,
// with a point before the digit at index `point` when that is below count;
// returns the end. Two digits at a time from the last, each stored where it
// goes: a digit stored is not read back, which would wait for the store.
char* PutDigits(char* out, uint64_t v, int count, int point) {
    // A pair across the point is stored before it, its second digit again
    // after it, and the point written over the first copy at the end.
    auto put = [out, point](int i, uint32_t pair) {
        const char* two = kPairs + 2 * pair;
        std::memcpy(out + i + (i >= point), two, 2);
        out[i + 1 + (i + 1 >= point)] = two[1];
    };
    int i = count;
    if (i > 8) {
        // The last eight digits in 32-bit steps.
        const auto low = uint32_t(v % 100000000);
        v /= 100000000;
        const uint32_t high4 = low / 10000, low4 = low % 10000;
        put(i - 2, low4 % 100);
        put(i - 4, low4 / 100);
        put(i - 6, high4 % 100);
        put(i - 8, high4 / 100);
        i -= 8;
    }
    for (; i >= 2; i -= 2) {
        put(i - 2, uint32_t(v % 100));
        v /= 100;
    }
    if (i == 1)
        out[point <= 0] = char('0' + v);
    if (point < count) {
        out[point] = '.';
        return out + count + 1;
    }
    return out + count;
}
} // namespace

// The digits of a number with a fraction, as most of a drawing's numbers
// are after a change of unit (17.71200000005412), in one pass of 128-bit
// integer arithmetic. In this range the double is M / 2^s exactly with s
// from 3 to 62, and so are the bounds of the numbers that read back as it
// (halfway to each neighbour, the lower one nearer for a power of two; a
// bound itself reads back when M is even, as reading rounds ties to even).
// Scaled by 10^p to 17 whole digits, those bounds are exact quotients by a
// power of two; the shortest decimal between them is found by dropping
// digits while a multiple of ten lies between the bounds, and of the
// decimals of that length the nearest to the double is taken, as to_chars
// takes it. A number exactly halfway between two such decimals, and numbers
// out of the range, are left to to_chars.
char* ShortestDigits(char* out, double value) {
    const double a = std::fabs(value);
    if (!(a >= 1e-3 && a < 1e15))
        return nullptr;
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int exponent = int(bits >> 52);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t mantissa = fraction | (uint64_t(1) << 52);
    // In quarters of the last place: the double is 4M, its bounds 4M - 2
    // (4M - 1 below a power of two) and 4M + 2, all over 2^shift.
    const int shift = 1077 - exponent; // 5..64
    const bool even = (mantissa & 1) == 0;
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
    // The decimal exponent of the first digit: from the binary one, then
    // put right by a comparison.
    int decimal = ((exponent - 1023) * 1233) >> 12;
    static constexpr double kPowers[] = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                                         1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimal < -4 || decimal > 14)
        return nullptr;
    decimal += int(a >= kPowers[decimal + 4]);
    const int p = 16 - decimal;
    if (p < 0 || p > 19)
        return nullptr;
    using U128 = unsigned __int128;
    const uint64_t scale = kPow10[p];
    const U128 mid = static_cast<U128>(mantissa << 2) * scale;
    const U128 below = mid - (fraction == 0 && exponent > 1 ? 1 : 2) * U128(scale);
    const U128 above = mid + 2 * U128(scale);
    const U128 mask = shift >= 64 ? ~uint64_t(0) : (uint64_t(1) << shift) - 1;
    // The whole part of the scaled double and what is left of it, and the
    // least and the greatest whole numbers between the bounds.
    const uint64_t scaled = uint64_t(mid >> shift);
    const uint64_t rest = uint64_t(mid & mask);
    uint64_t low = uint64_t(below >> shift);
    if ((below & mask) != 0 || !even)
        ++low;
    uint64_t high = uint64_t(above >> shift);
    if ((above & mask) == 0 && !even)
        --high;
    if (low > high)
        return nullptr;
    // Most numbers keep 15 to 17 of the digits: whether one or two can go
    // is worked out without a branch (which would be taken at random),
    // more in a loop.
    const uint64_t low1 = (low + 9) / 10, high1 = high / 10;
    const uint64_t low2 = (low + 99) / 100, high2 = high / 100;
    const bool one = high1 >= low1, two = high2 >= low2;
    int dropped = int(one) + int(two);
    // Chosen by index, not by condition, so that no branch is made of it.
    const uint64_t keptBy[] = {scaled, scaled / 10, scaled / 100};
    const uint64_t lowBy[] = {low, low1, low2};
    const uint64_t highBy[] = {high, high1, high2};
    uint64_t kept = keptBy[dropped];
    low = lowBy[dropped];
    high = highBy[dropped];
    if (two && high / 10 >= (low + 9) / 10) {
        // A short number (2.4142, 0.5): four digits at a time while it can.
        while (high / 10000 >= (low + 9999) / 10000) {
            low = (low + 9999) / 10000;
            high /= 10000;
            dropped += 4;
        }
        while (high / 10 >= (low + 9) / 10) {
            low = (low + 9) / 10;
            high /= 10;
            ++dropped;
        }
        kept = scaled / kPow10[dropped];
    }
    // Where the double lies against the middle between `kept` and
    // `kept + 1`: the digits dropped and the rest below them, against half
    // a unit of the last digit kept, all over 2^shift.
    const uint64_t unit = kPow10[dropped];
    const U128 under = static_cast<U128>(scaled - kept * unit) << shift | rest;
    const U128 half = static_cast<U128>(unit) << (shift - 1);
    if (under == half)
        return nullptr;
    uint64_t digits = kept + (under > half ? 1 : 0);
    digits = digits < low ? low : digits > high ? high : digits;
    // No multiple of ten lies between the bounds, so the digits end in one
    // that is not zero; they are about as many as were not dropped.
    int count = 17 - dropped;
    if (count < 1)
        count = 1;
    while (count > 1 && digits < kPow10[count - 1])
        --count;
    while (count < 19 && digits >= kPow10[count])
        ++count;
    decimal = count - 1 + dropped - p;
    // to_chars takes the exponent form when it is shorter.
    const int fixedForm =
        decimal >= 0 ? std::max(count, decimal + 1) + (count > decimal + 1) : count + 1 - decimal;
    const int exponentForm = count + (count > 1) + 4;
    if (fixedForm > exponentForm || decimal < -3)
        return nullptr;
    if (std::signbit(value))
        *out++ = '-';
    // The digits before the point (none below 1).
    const int whole = decimal + 1;
    if (count <= whole) {
        PutDigits(out, digits, count, count);
        // Room for this fixed block: at most 15 whole digits.
        std::memcpy(out + count, "0000000000000000", 16);
        out += whole;
        std::memcpy(out, ".0", 2);
        return out + 2;
    }
    // The common case, a whole part below 10^8 and at most 16 places: the
    // whole part is the double's own (a decimal that read back across a
    // whole number would have been that number), and both parts are
    // written from registers, eight digits at a time.
    const int places = count - whole;
    const auto wholePart = static_cast<uint64_t>(a);
    if (places <= 16 && wholePart < 100000000) {
        const uint64_t below1 = digits - wholePart * kPow10[places];
        if (below1 < kPow10[places]) {
            const int length = 1 + (wholePart >= 10) + (wholePart >= 100) + (wholePart >= 1000) +
                               (wholePart >= 10000) + (wholePart >= 100000) +
                               (wholePart >= 1000000) + (wholePart >= 10000000);
            const uint64_t wholeText = EightDigits(uint32_t(wholePart)) >> (8 * (8 - length));
            std::memcpy(out, &wholeText, 8);
            out[length] = '.';
            const U128 placesText =
                (static_cast<U128>(EightDigits(uint32_t(below1 % 100000000))) << 64 |
                 EightDigits(uint32_t(below1 / 100000000))) >>
                (8 * (16 - places));
            const auto first = uint64_t(placesText), second = uint64_t(placesText >> 64);
            std::memcpy(out + length + 1, &first, 8);
            std::memcpy(out + length + 9, &second, 8);
            return out + length + 1 + places;
        }
    }
    if (decimal < 0) {
        // At most two zeros after the point, as the number is at least 0.001.
        std::memcpy(out, "0.00", 4);
        return PutDigits(out + 1 - decimal, digits, count, count);
    }
    return PutDigits(out, digits, count, whole);
}

char* JsonWriteDouble(char* out, double value) {
    if (value == 0) {
        const bool negative = std::signbit(value);
        std::memcpy(out, "-0.0", 4);
        if (!negative)
            std::memcpy(out, "0.0", 3);
        return out + 3 + negative;
    }
    if (char* end = ShortestDigits(out, value))
        return end;
    if (char* end = FixedDecimals(out, value))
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
    Separate();
    Reserve(32);
    pos_ = RawDouble(pos_, value);
}

char* JsonWriter::RawDouble(char* at, double value) {
    if (!std::isfinite(value)) {
        std::memcpy(at, "null", 4);
        return at + 4;
    }
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // By their bits, since -0.0 == 0.0. Text and size are moved as one
    // block of 24 bytes: the room reserved holds it, and what follows the
    // text is overwritten by what comes next.
    KnownNumber& slot = known_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kKnownBits)];
    static_assert(sizeof(KnownNumber) == 32 && offsetof(KnownNumber, text) == 8);
    char* const slotText = reinterpret_cast<char*>(&slot) + offsetof(KnownNumber, text);
    if (slot.size != 0 && slot.bits == bits) {
        std::memcpy(at, slotText, 24);
        return at + slot.size;
    }
    char* const end = JsonWriteDouble(at, value);
    const auto size = size_t(end - at);
    if (size <= sizeof slot.text) {
        slot.bits = bits;
        std::memcpy(slotText, at, 24);
        slot.size = uint8_t(size);
    }
    return end;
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
    while (data < stop) {
        const size_t left = size_t(stop - data);
        const size_t chunk = left >= 3 ? std::min(left / 3 * 3, kBase64Chunk) : left;
        Reserve((chunk + 2) / 3 * 4);
        pos_ = PutBase64(pos_, data, chunk);
        data += chunk;
    }
}

void JsonWriter::EndString() {
    Reserve(1);
    Put('"');
}

} // namespace convert
