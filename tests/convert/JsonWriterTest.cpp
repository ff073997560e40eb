// The streaming JSON writer: strings escaped and invalid UTF-8 replaced as
// nlohmann's dump does it, numbers that read back exactly, dump's layout,
// and output in bounded pieces.
#include "convert/json/JsonWriter.h"
#include "convert/picture/Base64.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

using namespace convert;

using Json = nlohmann::ordered_json;

namespace {
// Without an output the text stays in the writer. It is copied out because the writer is gone when
// this returns. The plain function pointer accepts lambdas that capture nothing.
std::string Written(void (*write)(JsonWriter&), bool pretty = false) {
    JsonWriter w(nullptr, pretty);
    write(w);
    return std::string(w.Text());
}

std::string AsJsonString(const std::string& bytes) {
    JsonWriter w(nullptr, false);
    w.String(bytes);
    return std::string(w.Text());
}

// An indent of -1 means compact, false leaves non-ASCII bytes unescaped, and the replace handler
// puts U+FFFD where dump would otherwise throw on invalid UTF-8.
std::string NlohmannDump(const std::string& bytes) {
    return Json(bytes).dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(JsonWriter, StringsAreEscapedAndInvalidUtf8Replaced) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    struct Case {
        const char* name;
        std::string in;
        std::string out; // between the quotes
    };
    // One mark replaces the longest valid beginning of a sequence. F0 9F 98 is a good start cut
    // short and gives one; in E0 80 AF the 80 may not follow E0, so the three bytes give three.
    // Inputs with a zero byte need an explicit length, and the literal before "A" is split because
    // the hex escape would swallow the letter.
    std::vector<Case> cases = {
        {"plain", "abc /~", "abc /~"},
        {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
        {"short escapes", "\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {"other controls, lower-case hex", std::string("\x00\x01\x1b\x1f", 4),
         "\\u0000\\u0001\\u001b\\u001f"},
        {"delete stays", "\x7f", "\x7f"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"lone continuation byte", "a\x80z", "a" + r + "z"},
        {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", r + r + r + r},
        {"overlong two bytes", "\xC0\xAF", r + r},
        {"overlong three bytes", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"sequence broken off: the breaking byte is read again",
         "\xE2\x82"
         "A",
         r + "A"},
        {"broken off by a new sequence", "\xE2\xC3\xA9", r + "\xC3\xA9"},
        {"cut by the end", "ab\xF0\x9F\x98", "ab" + r},
        {"highest code points", "\xF4\x8F\xBF\xBF\xED\x9F\xBF", "\xF4\x8F\xBF\xBF\xED\x9F\xBF"},
    };
    // The text is checked against the table and against nlohmann, so a wrong table entry shows up
    // too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AsJsonString(c.in), "\"" + c.out + "\"");
        EXPECT_EQ(AsJsonString(c.in), NlohmannDump(c.in));
    }
    // Long text goes through in several reservations; a sequence may span two.
    std::string longText;
    // Six of seven rounds add four bytes and the seventh adds three, so the sequences shift
    // against fixed block sizes. The F0 that ends the short group is followed by "x" and must be
    // replaced.
    for (int i = 0; i < 5000; ++i)
        longText += i % 7 ? "x\xE2\x82\xAC" : "\"\x01\xF0";
    EXPECT_EQ(AsJsonString(longText), NlohmannDump(longText));
}

// Short strings of the bytes where UTF-8 has its edges, against nlohmann.
TEST(JsonWriter, InvalidUtf8IsReplacedAsNlohmannDoes) {
    // Lead and continuation bytes at the limits of their ranges. The second byte may be A0 to BF
    // after E0, 80 to 9F after ED, 90 to BF after F0 and 80 to 8F after F4, so a random pair often
    // lands just inside or just outside.
    const uint8_t edges[] = {0x00, 0x1F, 'a',  '"',  '\\', 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                             0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED,
                             0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    // The fixed seed gives the same strings on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int n = 0; n < 50000; ++n) {
        // Lengths run from 0 to 8, the empty string included.
        std::string s(random() % 9, '\0');
        for (char& c : s)
            c = char(edges[random() % sizeof edges]);
        ASSERT_EQ(AsJsonString(s), NlohmannDump(s)) << testing::PrintToString(s);
    }
}

TEST(JsonWriter, NumbersAreTheShortestThatReadBack) {
    struct Case {
        const char* out;
        void (*write)(JsonWriter&);
    };
    // The shorter of plain and exponent form wins: 0.0001 takes six characters, 1e-04 only five.
    // NaN and infinity have no form in JSON and become null.
    std::vector<Case> cases = {
        {"0", [](JsonWriter& w) { w.Int(0); }},
        {"-9223372036854775808", [](JsonWriter& w) { w.Int(std::numeric_limits<int64_t>::min()); }},
        {"18446744073709551615",
         [](JsonWriter& w) { w.UInt(std::numeric_limits<uint64_t>::max()); }},
        // A real number stays one when it is whole.
        {"1.0", [](JsonWriter& w) { w.Double(1.0); }},
        {"-0.0", [](JsonWriter& w) { w.Double(-0.0); }},
        {"-250.0", [](JsonWriter& w) { w.Double(-250.0); }},
        {"0.1", [](JsonWriter& w) { w.Double(0.1); }},
        {"0.30000000000000004", [](JsonWriter& w) { w.Double(0.1 + 0.2); }},
        {"396.00000000120997", [](JsonWriter& w) { w.Double(396.00000000120997); }},
        {"1e+300", [](JsonWriter& w) { w.Double(1e300); }},
        {"1e-04", [](JsonWriter& w) { w.Double(0.0001); }},
        {"5e-324", [](JsonWriter& w) { w.Double(5e-324); }},
        {"null", [](JsonWriter& w) { w.Double(std::nan("")); }},
        {"null", [](JsonWriter& w) { w.Double(-HUGE_VAL); }},
        {"true", [](JsonWriter& w) { w.Bool(true); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.out);
    // Numbers that come again are copied from those written before: by
    // their bits, since -0.0 == 0.0.
    EXPECT_EQ(Written([](JsonWriter& w) {
                  w.BeginArray();
                  for (double d : {0.1, 0.1, 2.5, 0.1, -0.0, 0.0, -0.0, 2.5, 7.0})
                      w.Double(d);
                  w.EndArray();
              }),
              "[0.1,0.1,2.5,0.1,-0.0,0.0,-0.0,2.5,7.0]");

    // Many numbers through one writer, most of them again and again, so
    // that the text kept of one is looked up for another of the same slot.
    {
        std::mt19937_64 pick(5);
        // 5002 values for 100000 draws, so each comes about twenty times on average. The products
        // run from about -352778 to 352777, most with a long fraction.
        std::vector<double> pool;
        for (int n = 0; n < 5000; ++n)
            pool.push_back(double(int64_t(pick() % 2000000) - 1000000) * 0.352777777777778);
        pool.push_back(0.0);
        pool.push_back(-0.0);
        // Keeps what was sent in order, to be compared with the parsed array index by index.
        std::vector<double> written;
        JsonWriter w(nullptr, false);
        w.BeginArray();
        for (int n = 0; n < 100000; ++n) {
            written.push_back(pool[pick() % pool.size()]);
            w.Double(written.back());
        }
        w.EndArray();
        Json back = Json::parse(w.Text());
        ASSERT_EQ(back.size(), written.size());
        for (size_t i = 0; i < written.size(); ++i) {
            const double d = back[i].get<double>();
            // The bits are compared because == would accept 0.0 for -0.0.
            ASSERT_EQ(std::memcmp(&d, &written[i], sizeof d), 0) << i;
        }
    }

    std::mt19937_64 random(3);
    for (int n = 0; n < 20000; ++n) {
        // Random bits reach every exponent, tiny and huge numbers alike, which a uniform
        // distribution over a range would hardly do.
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // NaN and infinity are written as null and cannot be read back as numbers.
        if (!std::isfinite(d))
            continue;
        JsonWriter w(nullptr, false);
        w.Double(d);
        std::string text(w.Text());
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
        // A whole number without ".0" or an exponent would be parsed as an integer, so the text
        // must keep the number's kind as well as its value.
        ASSERT_TRUE(Json::parse(text).is_number_float()) << text;
    }
}

// The text to_chars gives a real number, with ".0" after one that prints as
// an integer: what the writer's own digits must match.
std::string ToCharsText(double d) {
    // The shortest form of a double needs at most 24 characters, so the buffer cannot run out and
    // the error code is not looked at.
    char buf[64];
    char* end = std::to_chars(buf, buf + sizeof buf, d).ptr;
    std::string text(buf, end);
    // Only a sign and digits means it looks like an integer: "-250" becomes "-250.0", while
    // "1e+300" contains an "e" and stays as it is.
    if (text.find_first_not_of("-0123456789") == std::string::npos)
        text += ".0";
    return text;
}

std::string OwnText(double d) {
    char buf[40];
    // JsonWriteDouble returns the end of what it wrote, and the string is built from that range;
    // no terminating zero is relied on.
    return std::string(buf, JsonWriteDouble(buf, d));
}

// The writer's own digits (numbers with few decimals, numbers with a fraction
// in the range of a drawing's) are to_chars' text, exponent form included,
// for every kind of number.
TEST(JsonWriter, FewDecimalsWriteAsToCharsDoes) {
    // Several entries sit where the form changes. 10000 ties with 1e+04 at five characters and
    // stays plain, 100000 becomes 1e+05, and 120000 stays plain because 1.2e+05 is longer.
    const double table[] = {0.0,
                            -0.0,
                            1.0,
                            -250.0,
                            0.1,
                            0.5,
                            0.25,
                            0.001,
                            0.0001,
                            0.00012,
                            0.000001,
                            0.0000015,
                            1e-7,
                            10000.0,
                            100000.0,
                            120000.0,
                            123456.789,
                            999999999.999999,
                            1e9,
                            1e9 - 0.5,
                            999999.9999995,
                            72.0 / 25.4,
                            396.00000000120997,
                            0.1 + 0.2,
                            595.275590551181,
                            841.8897637795276,
                            -0.35277777777777775,
                            1e15,
                            5e-324,
                            1e300,
                            4503599627370497.0};
    for (double d : table) {
        EXPECT_EQ(OwnText(d), ToCharsText(d)) << d;
        EXPECT_EQ(OwnText(-d), ToCharsText(-d)) << -d;
    }
    // Next to powers of two (where the lower neighbour is nearer) and of
    // ten (where the count of digits changes).
    for (int e = -12; e <= 52; ++e) {
        // Powers of ten are used from 1e-3 to 1e16; outside that the 3.0 merely fills the slot.
        // For e = 3 the values are 8 and 1000, and the neighbour below 1000 needs sixteen digits,
        // 999.9999999999999.
        for (double d : {std::ldexp(1.0, e), e >= -3 && e <= 16 ? std::pow(10.0, e) : 3.0}) {
            for (double n : {d, std::nextafter(d, 0.0), std::nextafter(d, HUGE_VAL)}) {
                ASSERT_EQ(OwnText(n), ToCharsText(n)) << n;
                ASSERT_EQ(OwnText(-n), ToCharsText(-n)) << -n;
            }
        }
    }
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> places(0, 8);
    std::uniform_int_distribution<int> magnitude(0, 12);
    for (int n = 0; n < 200000; ++n) {
        // A decimal of a few places, as drawings are full of; computed the
        // way a program would (a product or a quotient), so some are not
        // the nearest double to that decimal.
        const double scale = std::pow(10.0, places(random));
        // A whole number from 0 up to and including the chosen power of ten; the added 1 makes the
        // upper end reachable.
        const double whole = double(random() % uint64_t(std::pow(10.0, magnitude(random)) + 1));
        // Even rounds divide and odd rounds multiply by the reciprocal, which rounds twice: 3 / 10
        // gives 0.3, but 3 * (1 / 10.0) gives 0.30000000000000004. Every third number is negated,
        // and a zero among them becomes -0.0.
        const double d = (n % 2 == 0 ? whole / scale : whole * (1 / scale)) * (n % 3 == 0 ? -1 : 1);
        ASSERT_EQ(OwnText(d), ToCharsText(d)) << whole << " / " << scale;
        uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        // Only finite numbers have digits to compare; to_chars would give words such as "inf".
        if (std::isfinite(any)) {
            ASSERT_EQ(OwnText(any), ToCharsText(any));
        }
        // Any double of the range a drawing's numbers fall in (1e-4 to
        // 1e16), and one of them after a change of unit.
        uint64_t near = (random() & ((uint64_t(1) << 52) - 1)) |
                        (uint64_t(1010 + random() % 45) << 52) | (random() & (uint64_t(1) << 63));
        // near is put together from 52 random fraction bits, a biased exponent from 1010 to 1054
        // and a random sign. With the bias of 1023 the magnitude runs from 2^-13, about 0.00012,
        // to just under 2^32.
        double inRange;
        std::memcpy(&inRange, &near, sizeof inRange);
        ASSERT_EQ(OwnText(inRange), ToCharsText(inRange));
        ASSERT_EQ(OwnText(d * 0.352777777777778), ToCharsText(d * 0.352777777777778));
    }
}

// Writes a tree through the writer, as the document's writers do.
void WriteTree(JsonWriter& w, const Json& j) {
    // The type nlohmann stored picks the method. Parsing yields unsigned for numbers without a
    // minus sign and signed for negative ones, while a value made from a C++ int is signed even
    // when positive, as "level" is in the deep tree below.
    switch (j.type()) {
    case Json::value_t::object:
        w.BeginObject();
        for (const auto& [k, v] : j.items()) {
            // Each member needs its key first and then exactly one value, which the recursive call
            // writes, nested or not.
            w.Key(k);
            WriteTree(w, v);
        }
        w.EndObject();
        break;
    case Json::value_t::array:
        w.BeginArray();
        for (const Json& v : j)
            WriteTree(w, v);
        w.EndArray();
        break;
    case Json::value_t::string:
        w.String(j.get<std::string>());
        break;
    case Json::value_t::boolean:
        w.Bool(j.get<bool>());
        break;
    case Json::value_t::number_unsigned:
        w.UInt(j.get<uint64_t>());
        break;
    case Json::value_t::number_integer:
        w.Int(j.get<int64_t>());
        break;
    case Json::value_t::number_float:
        w.Double(j.get<double>());
        break;
    default:
        w.Null();
    }
}

TEST(JsonWriter, LayoutIsDumpsWithIndentOneOrCompact) {
    // Empty objects and arrays appear at the top and nested, since dump writes them as {} and []
    // without a line break even when indenting. The key with a newline checks that keys are
    // escaped like strings.
    std::vector<Json> trees = {
        Json::parse(R"({"a": {}, "b": [], "c": [[], {}, [1, [2, {"d": null}]]], "e\n": "x"})"),
        Json::parse(R"([{"id": 1, "properties": {}, "children": [{"k": [0.5, -2.0]}]}, true])"),
        Json::parse(R"({})"),
        Json::parse(R"([])"),
        Json::parse(R"("top")"),
        Json::parse(R"(12)"),
    };
    // Deeper than the writer's first allocation of levels.
    Json deep = Json::array();
    // Each round wraps the tree in an object and an array, two levels at a time, so 200 rounds
    // around the innermost array come to 401 levels.
    for (int i = 0; i < 200; ++i)
        deep = Json{{"level", i}, {"in", Json::array({deep, Json::object()})}};
    trees.push_back(deep);
    for (const Json& tree : trees) {
        for (bool pretty : {true, false}) {
            JsonWriter w(nullptr, pretty);
            WriteTree(w, tree);
            // Back at 0 when every Begin has met its End.
            EXPECT_EQ(w.Depth(), 0u);
            EXPECT_EQ(w.Text(), tree.dump(pretty ? 1 : -1)) << tree.dump();
        }
    }
}

// Collects what the writer hands over, piece by piece.
class Pieces : public JsonOutput {
  public:
    void Write(const char* data, size_t size) override {
        // The check comes before the piece is recorded, so sizes counts accepted pieces only. With
        // failAfter at 2 the third call throws; the default of -1 never does.
        if (failAfter >= 0 && int(sizes.size()) == failAfter)
            throw std::runtime_error("disk full");
        sizes.push_back(size);
        text.append(data, size);
    }
    std::vector<size_t> sizes;
    std::string text;
    int failAfter = -1;
};

// Sends the same bytes as Base64 and as a string, then many small numbers, so that long runs and
// short items both meet the limits between pieces. Finish must come last to hand over what is
// still held back.
void WriteLargeDocument(JsonWriter& w, const std::string& blob) {
    w.BeginObject();
    w.KeyLiteral("blob");
    w.Base64(reinterpret_cast<const uint8_t*>(blob.data()), blob.size());
    w.KeyLiteral("text");
    w.String(blob);
    w.KeyLiteral("items");
    w.BeginArray();
    for (int i = 0; i < 200000; ++i)
        w.Double(i * 0.1);
    w.EndArray();
    w.EndObject();
    w.Finish();
}

// The standard's own examples, and a length past the writer's piece size,
// through each way a picture's bytes are written.
TEST(Base64, EveryWriterGivesTheStandardText) {
    // The last entry needs its length given because it contains a zero byte. Its 24 bits split
    // into 63, 63, 56 and 0, which are "/", "/", "4" and "A".
    const std::vector<std::pair<std::string, std::string>> known = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"}};
    std::string many;
    // 49154 bytes: 8192 whole "foobar" and then "fo". The expected text is therefore 8192 times
    // "Zm9vYmFy" followed by the padded "Zm8=".
    for (int i = 0; i < 3 * 16384 + 2; ++i)
        many += "foobar"[i % 6];
    std::string manyText;
    for (int i = 0; i < (3 * 16384) / 6; ++i)
        manyText += "Zm9vYmFy";
    const std::vector<std::pair<std::string, std::string>> all = [&] {
        auto cases = known;
        cases.push_back({many, manyText + "Zm8="});
        return cases;
    }();
    for (const auto& [bytes, text] : all) {
        SCOPED_TRACE(text.substr(0, 16));
        EXPECT_EQ(EncodeBase64(bytes), text);
        // The text in front shows that AppendBase64 adds to the string and does not replace it.
        std::string page = "<";
        AppendBase64(page, bytes.data(), bytes.size());
        EXPECT_EQ(page, "<" + text);
        JsonWriter w(nullptr, false);
        w.Base64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(w.Text(), "\"" + text + "\"");
    }
}

TEST(JsonWriter, OutputGoesInBoundedPiecesAndAFailureStopsIt) {
    // Three million printable characters from space to "~". Quotes and backslashes among them must
    // be escaped, and since the bytes are valid UTF-8 nothing is replaced and the parsed text must
    // equal the blob.
    std::string blob;
    std::mt19937 random(5);
    for (int i = 0; i < 3000000; ++i)
        blob += char(' ' + random() % 95);

    // The reference: without an output the same writer keeps everything, so the joined pieces must
    // give exactly this text.
    JsonWriter whole(nullptr, true);
    WriteLargeDocument(whole, blob);
    // Declared before the writer that holds its address, so it outlives it.
    Pieces pieces;
    JsonWriter streamed(&pieces, true);
    WriteLargeDocument(streamed, blob);

    EXPECT_EQ(pieces.text, whole.Text());
    // The Base64 text alone is 4000000 characters, at least four pieces at the limit of 1048576. A
    // writer that held everything until Finish would hand over a single piece.
    EXPECT_GT(pieces.sizes.size(), 8u);
    for (size_t size : pieces.sizes)
        EXPECT_LE(size, size_t(1) << 20);
    Json doc = Json::parse(pieces.text);
    EXPECT_EQ(doc["blob"], EncodeBase64(blob));
    EXPECT_EQ(doc["text"], blob);
    EXPECT_EQ(doc["items"].size(), 200000u);

    Pieces failing;
    failing.failAfter = 2;
    JsonWriter stopped(&failing, true);
    // The exception has to pass through the writer to its caller. The count below stays at 2
    // because the refused piece is not recorded.
    EXPECT_THROW(WriteLargeDocument(stopped, blob), std::runtime_error);
    EXPECT_EQ(failing.sizes.size(), 2u);
}

TEST(JsonWriter, Base64OfEveryTailLength) {
    // Lengths 0 to 7 give each remainder of a division by three, both with and without whole
    // groups before it. The bytes include zero and values above 7F, which would go wrong if
    // treated as text or as signed.
    for (size_t n = 0; n < 8; ++n) {
        std::string bytes = std::string("\xFF\x00\x7F\x80\x01\xFE\x10\x20", 8).substr(0, n);
        JsonWriter w(nullptr, false);
        w.Base64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(w.Text(), "\"" + EncodeBase64(bytes) + "\"") << n;
    }
}
} // namespace
