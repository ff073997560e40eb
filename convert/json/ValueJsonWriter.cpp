/*
 * Turns one Value into one JSON value. WriteValueJson switches on the value's type code, casts to
 * the matching class and emits the result through Out, either the streaming JsonWriter or
 * JsonTreeBuilder, so one body serves both. The helpers before it write the shapes that several
 * kinds share, such as points, lists with units and references. In compact mode on a JsonWriter,
 * points and path nodes skip the call-by-call route and fill reserved room directly. Streamed text
 * cannot be taken back, so a picture is decoded and encoded before any key that depends on the
 * outcome.
 */
#include "convert/json/ValueJsonWriter.h"

#include "convert/import/InputFile.h"
#include "convert/import/TextDecoder.h"
#include "convert/json/JsonTreeBuilder.h"
#include "convert/json/JsonWriter.h"
#include "convert/picture/Dib.h"
#include "convert/picture/PngEncoder.h"
#include "host/VDValue.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace convert {

namespace {
// Compact text of the small items that make up most of a drawing's JSON
// (points, path nodes) is written whole, in one piece of room.
template <size_t N> char* Literal(char* at, const char (&text)[N]) {
    // N counts the terminating zero, which must not reach the JSON: for {"type": N is 9 and 8
    // bytes are copied. Nothing checks for space here, so the caller must have reserved it.
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// Writes [x,y] without spaces and returns the end, so that calls can be chained; 1 and 2.5 give
// [1.0,2.5]. It may use 67 bytes from `at`, which the caller's BeginRaw must already cover.
char* PairText(JsonWriter& out, char* at, const VDPoint& p) {
    *at++ = '[';
    at = out.RawDouble(at, p.x);
    *at++ = ',';
    at = out.RawDouble(at, p.y);
    *at++ = ']';
    return at;
}

template <typename Out> void Pair(Out& out, const VDPoint& p) {
    // The test is made at compile time, so the raw calls are never instantiated for
    // JsonTreeBuilder and it need not have them.
    if constexpr (std::is_same_v<Out, JsonWriter>) {
        if (!out.Pretty()) {
            // Two brackets, a comma and two numbers of up to 32 bytes: 67 bytes at most. BeginRaw
            // also settles the separator, so this works after a key as well as inside an array.
            // The writer's position moves only at EndRaw, so nothing else may be written to `out`
            // in between.
            char* at = out.BeginRaw(3 + 2 * 32);
            out.EndRaw(PairText(out, at, p));
            return;
        }
    }
    out.BeginArray();
    out.Double(p.x);
    out.Double(p.y);
    out.EndArray();
}

// The node is spelled out twice, as raw text and as calls. A change to the member names or their
// order must be made in both, or compact output will differ from pretty output and from the tree.
template <typename Out> void PathPoint(Out& out, const VDPathPoint& p) {
    if constexpr (std::is_same_v<Out, JsonWriter>) {
        if (!out.Pretty()) {
            // The fixed text takes 28 bytes and the type number at most 16, so 44 of the 64 are
            // used; the rest is three pairs of 67 bytes. A new member needs this sum raised.
            char* at = out.BeginRaw(64 + 3 * (3 + 2 * 32));
            at = Literal(at, "{\"type\":");
            // to_chars adds no terminator; ptr is the next free byte, where the following text
            // starts.
            at = std::to_chars(at, at + 16, p.type).ptr;
            at = PairText(out, Literal(at, ",\"in\":"), p.incoming);
            at = PairText(out, Literal(at, ",\"at\":"), p.anchor);
            at = PairText(out, Literal(at, ",\"out\":"), p.outgoing);
            *at++ = '}';
            out.EndRaw(at);
            return;
        }
    }
    out.BeginObject();
    out.KeyLiteral("type");
    out.Int(p.type);
    out.KeyLiteral("in");
    Pair(out, p.incoming);
    out.KeyLiteral("at");
    Pair(out, p.anchor);
    out.KeyLiteral("out");
    Pair(out, p.outgoing);
    out.EndObject();
}

// A null name means the code is not known; the bare number is then written, so the unit is not
// lost.
template <typename Out> void Unit(Out& out, const char* name, int32_t unit) {
    if (name)
        out.String(name);
    else
        out.Int(unit);
}

template <typename Out> void LinearUnit(Out& out, int32_t unit) {
    Unit(out, LinearUnitName(unit), unit);
}

// Most lists use one unit throughout; then it is said once, else per item.
template <typename Out, size_t N, typename Items, typename WriteItem>
void ListWithUnits(Out& out, const char (&key)[N], const Items& items, WriteItem writeItem) {
    // An empty list counts as uniform: the loop does not run, and front() is never called on it.
    // Units pt, pt, mm make it false, and then even the two pt items are wrapped.
    bool uniform = true;
    for (const auto& item : items)
        uniform = uniform && item.unit == items.front().unit;
    out.BeginObject();
    out.KeyLiteral(key);
    out.BeginArray();
    for (const auto& item : items) {
        if (uniform) {
            writeItem(item);
            continue;
        }
        // With mixed units each entry becomes an object such as {"item":[1.0,2.5],"unit":"mm"}, so
        // a reader must expect either form of entry.
        out.BeginObject();
        out.KeyLiteral("item");
        writeItem(item);
        out.KeyLiteral("unit");
        LinearUnit(out, item.unit);
        out.EndObject();
    }
    out.EndArray();
    // The shared unit follows the array, as in {"vertices":[...],"unit":"pt"}. An empty list has
    // no item to take a unit from, so the member is left out.
    if (uniform && !items.empty()) {
        out.KeyLiteral("unit");
        LinearUnit(out, items.front().unit);
    }
    out.EndObject();
}

// Gives the part after the last slash, "b.bmp" for "a/b.bmp", or the whole path when it has none.
// The view points into `path` and must not outlive it.
std::string_view BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
}

// A picture is handed over as a bitmap file; it goes into the JSON as PNG so
// that a reader of the JSON needs no bitmap decoder.
template <typename Out> void Picture(Out& out, const VDSysFileRef& file) {
    out.BeginObject();
    out.KeyLiteral("file");
    out.String(BaseName(file.GetPath()));
    std::shared_ptr<const std::string> bytes;
    std::string why = ReadHandedFile(file.GetPath(), bytes);
    // A non-empty `why` means the read failed, so `bytes` is not touched. The object is closed
    // before returning to keep the containers balanced for whatever the caller writes next.
    if (!why.empty()) {
        out.KeyLiteral("error");
        out.String(why);
        out.EndObject();
        return;
    }
    out.KeyLiteral("bytes");
    out.UInt(bytes->size());
    RgbImage image;
    std::string png;
    // Kept apart from `why` because decoding can succeed and encoding then fail: the size is still
    // reported, next to the error. Set right after the decode, before EncodePng can throw.
    bool decoded = false;
    try {
        image = DecodeBmpFile(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
        decoded = true;
        png = EncodePng(image, PngEffort::kFast);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (decoded) {
        out.KeyLiteral("width");
        out.UInt(image.width);
        out.KeyLiteral("height");
        out.UInt(image.height);
    }
    if (why.empty()) {
        out.KeyLiteral("image");
        // Written in pieces so that the base64 goes straight to `out` instead of being joined to
        // the prefix in a string first. Neither piece holds a character that needs escaping.
        out.BeginString();
        out.StringPlain("data:image/png;base64,");
        out.StringBase64(reinterpret_cast<const uint8_t*>(png.data()), png.size());
        out.EndString();
    } else {
        out.KeyLiteral("error");
        out.String(why);
    }
    out.EndObject();
}

// Unsigned numbers stay unsigned in a tree, as readers of ids expect.
template <typename Out, size_t N, typename Number>
void Single(Out& out, const char (&key)[N], Number number) {
    // The signedness of Number picks the call at compile time, so a large unsigned value such as
    // 4294967295 is not passed through a signed type.
    out.BeginObject();
    out.KeyLiteral(key);
    if constexpr (std::is_signed_v<Number>)
        out.Int(number);
    else
        out.UInt(number);
    out.EndObject();
}

// Id 0 names no element ("no fill", "no colour"): written as null, so that
// every number in a reference names an element of the document.
template <typename Out> void Reference(Out& out, VDID id) {
    // Id 7 gives {"ref":7} and id 0 gives {"ref":null}; the member is there in both cases, so
    // readers can rely on the key.
    if (id != 0)
        return Single(out, "ref", id);
    out.BeginObject();
    out.KeyLiteral("ref");
    out.Null();
    out.EndObject();
}
} // namespace

// Returns a string literal, which the caller need not free, or null for a code outside the list.
// Callers turn that null into the bare number, so a new unit only needs a case here.
const char* LinearUnitName(int32_t unit) {
    switch (unit) {
    case UNITS::LINEAR::kInches:
        return "in";
    case UNITS::LINEAR::kMillimetres:
        return "mm";
    case UNITS::LINEAR::kCentimetres:
        return "cm";
    case UNITS::LINEAR::kPicas:
        return "pc";
    case UNITS::LINEAR::kCiceros:
        return "cicero";
    case UNITS::LINEAR::kDidots:
        return "didot";
    case UNITS::LINEAR::kPoints:
        return "pt";
    case UNITS::LINEAR::kPixels:
        return "px";
    case UNITS::LINEAR::kBoxFraction:
        return "box";
    default:
        return nullptr;
    }
}

const char* AngularUnitName(int32_t unit) {
    switch (unit) {
    case UNITS::ANGULAR::kDegrees:
        return "deg";
    case UNITS::ANGULAR::kRadians:
        return "rad";
    default:
        return nullptr;
    }
}

// The casts below trust GetType() and are not checked at run time, so a type code must match the
// object's real class. Each case writes one complete value and returns; a case that broke out
// instead would run on into the "unknown" object at the end and write a second value.
template <typename Out>
void WriteValueJson(Out& out, const Value& value, const ValueJsonOptions& options) {
    switch (value.GetType()) {
    case VT::kLength: {
        const auto& v = static_cast<const ValueLength&>(value);
        out.BeginObject();
        out.KeyLiteral("length");
        // Whole lengths stay integers: 12 is written as 12, where Double would give 12.0, so a
        // reader can tell the two kinds apart.
        if (v.IsInteger())
            out.Int(v.GetIntegerValue());
        else
            out.Double(v.GetValue());
        out.KeyLiteral("unit");
        LinearUnit(out, v.GetUnit());
        out.EndObject();
        return;
    }
    case VT::kPoint: {
        const auto& v = static_cast<const ValuePoint&>(value);
        out.BeginObject();
        out.KeyLiteral("point");
        Pair(out, v.GetPoint());
        out.KeyLiteral("unit");
        LinearUnit(out, v.GetUnit());
        out.EndObject();
        return;
    }
    case VT::kRectangle: {
        const auto& v = static_cast<const ValueRectangle&>(value);
        out.BeginObject();
        out.KeyLiteral("rectangle");
        out.BeginArray();
        Pair(out, v.GetCorner1());
        Pair(out, v.GetCorner2());
        out.EndArray();
        out.KeyLiteral("unit");
        LinearUnit(out, v.GetUnit());
        out.EndObject();
        return;
    }
    case VT::kMatrix: {
        const VDMatrix& m = static_cast<const ValueMatrix&>(value).GetMatrix();
        out.BeginObject();
        out.KeyLiteral("matrix");
        out.BeginArray();
        // Six numbers in one flat array, in the matrix's own index order.
        for (int i = 0; i < 6; ++i)
            out.Double(m[i]);
        out.EndArray();
        out.EndObject();
        return;
    }
    case VT::kAngle: {
        const auto& v = static_cast<const ValueAngle&>(value);
        out.BeginObject();
        out.KeyLiteral("angle");
        out.Double(v.GetValue());
        out.KeyLiteral("unit");
        Unit(out, AngularUnitName(v.GetUnit()), v.GetUnit());
        out.EndObject();
        return;
    }
    case VT::kPercent: {
        const auto& v = static_cast<const ValuePercent&>(value);
        out.BeginObject();
        // The key tells the reader which form it has: an integer comes with its full scale, as in
        // {"percent":50,"of":100}, while a real is written alone under "fraction".
        if (v.IsInteger()) {
            out.KeyLiteral("percent");
            out.Int(v.GetInteger());
            out.KeyLiteral("of");
            out.Int(v.GetFullScale());
        } else {
            out.KeyLiteral("fraction");
            out.Double(v.GetReal());
        }
        out.EndObject();
        return;
    }
    case VT::kBool16: {
        Bool16 b = static_cast<const ValueBool16&>(value).GetValue();
        // A flag word may carry its bit (16) rather than 1; keep it then.
        if (b == 0 || b == 1) {
            out.Bool(b == 1);
            return;
        }
        // A value of 16 gives {"bool":true,"value":16}. Anything but 0 and 1 comes here, negative
        // numbers included, and counts as true.
        out.BeginObject();
        out.KeyLiteral("bool");
        out.Bool(true);
        out.KeyLiteral("value");
        out.Int(b);
        out.EndObject();
        return;
    }
    case VT::kInteger16:
        Single(out, "int16", static_cast<const ValueInteger16&>(value).GetValue());
        return;
    case VT::kInteger32:
        Single(out, "int32", static_cast<const ValueInteger32&>(value).GetValue());
        return;
    case VT::kUnInteger32:
        Single(out, "uint32", static_cast<const ValueUnInteger32&>(value).GetValue());
        return;
    case VT::kVDID:
        Reference(out, static_cast<const ValueVDID&>(value).GetValue());
        return;
    case VT::kString: {
        const auto& v = static_cast<const ValueString&>(value);
        // The length is passed explicitly, so a zero byte inside the text does not cut it short
        // before decoding.
        std::string text =
            DecodeToUtf8(std::string(v.GetText(), size_t(v.GetLength())), options.charset.c_str());
        // Text in the default script is a bare JSON string; any other script needs the object form
        // to carry its code. Readers must accept both.
        if (v.GetWritingScript() == kVDWritingScriptDefault) {
            out.String(text);
            return;
        }
        out.BeginObject();
        out.KeyLiteral("string");
        out.String(text);
        out.KeyLiteral("writingScript");
        out.Int(v.GetWritingScript());
        out.EndObject();
        return;
    }
    case VT::kStream: {
        const auto& bytes = static_cast<const ValueStream&>(value).GetBytes();
        out.BeginObject();
        // The bytes are given exactly, as base64, and again as decoded text for reading. "bytes"
        // is their count before base64, not the length of the string.
        out.KeyLiteral("stream");
        out.Base64(bytes.data(), bytes.size());
        out.KeyLiteral("bytes");
        out.UInt(bytes.size());
        out.KeyLiteral("text");
        out.String(DecodeToUtf8(std::string(bytes.begin(), bytes.end()), options.charset.c_str()));
        out.EndObject();
        return;
    }
    case VT::kSysFile:
        Picture(out, static_cast<const ValueSysFile&>(value).GetFile());
        return;
    case VT::kEnumeration: {
        const auto& v = static_cast<const ValueEnum&>(value);
        out.BeginObject();
        out.KeyLiteral("enum");
        // A null enum name becomes an empty string, so "enum" and "code" are always present;
        // "name" appears only when the code has one.
        out.String(v.GetEnumName() ? v.GetEnumName() : "");
        out.KeyLiteral("code");
        out.Int(v.GetCode());
        if (v.GetCodeName()) {
            out.KeyLiteral("name");
            out.String(v.GetCodeName());
        }
        out.EndObject();
        return;
    }
    case VT::kIdRefList:
        out.BeginObject();
        out.KeyLiteral("refs");
        out.BeginArray();
        for (VDID id : static_cast<const ValueIdRefList&>(value).Items())
            out.UInt(id);
        out.EndArray();
        out.EndObject();
        return;
    case VT::kPathPointList:
        ListWithUnits(out, "path", static_cast<const ValuePathPointList&>(value).Items(),
                      [&](const ValuePathPointList::Item& item) { PathPoint(out, item.point); });
        return;
    case VT::kBool16List:
        out.BeginObject();
        out.KeyLiteral("bools");
        out.BeginArray();
        // Written as numbers rather than true and false, so a flag of 16 keeps its value without
        // the object used for a single Bool16.
        for (Bool16 b : static_cast<const ValueBool16List&>(value).Items())
            out.Int(b);
        out.EndArray();
        out.EndObject();
        return;
    case VT::kGradientStopList:
        out.BeginObject();
        out.KeyLiteral("stops");
        out.BeginArray();
        for (const VDGradientStop& s : static_cast<const ValueGradientStopList&>(value).Items()) {
            out.BeginObject();
            out.KeyLiteral("midpoint");
            out.Double(s.midpoint);
            out.KeyLiteral("position");
            out.Double(s.position);
            out.KeyLiteral("color");
            // The colour is an element id, so it goes through Reference: a stop with colour id 0
            // gets {"ref":null}.
            Reference(out, s.colorId);
            out.KeyLiteral("opacity");
            out.Double(s.opacity);
            out.EndObject();
        }
        out.EndArray();
        out.EndObject();
        return;
    case VT::kVertexList:
        ListWithUnits(out, "vertices", static_cast<const ValueVertexList&>(value).Items(),
                      [&](const ValueVertexList::Item& item) { Pair(out, item.point); });
        return;
    }
    // Reached only by type codes with no case above. The type's name and number are written in
    // place of its content, so the caller still gets one valid value.
    out.BeginObject();
    out.KeyLiteral("unknown");
    out.String(value.GetTypeName());
    out.KeyLiteral("type");
    out.Int(static_cast<int32_t>(value.GetType()));
    out.EndObject();
}

// The template's body is in this source file, so other sources can link only against the
// instantiations made here. A further Out type needs its own line.
template void WriteValueJson(JsonWriter& out, const Value& value, const ValueJsonOptions& options);
template void WriteValueJson(JsonTreeBuilder& out, const Value& value,
                             const ValueJsonOptions& options);

} // namespace convert
