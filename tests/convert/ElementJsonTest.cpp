// The JSON form of values and elements, on elements made here from the host
// classes directly.
#include "convert/json/ElementJson.h"
#include "ProgramRun.h"
#include "convert/import/ExceptionText.h"
#include "convert/json/JsonWriter.h"
#include "convert/json/ValueJsonWriter.h"
#include "host/VDGElements.h"
#include "host/VDStream.h"
#include "host/VDValueUtil.h"
#include "support/RiffBuilder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace convert;

namespace {
using Factory = Value* (*)();

struct ValueCase {
    const char* name;
    Factory make;
    const char* json;
};

// Turns a pointer to a list class into a Value*. A lambda that returned ValueIdRefList* would have
// that as its return type and would not convert to Factory, although the pointer itself converts
// to Value*.
Value* Make(Value* v) {
    return v;
}

// The text is compared to the letter, so number form matters: a real length of 1.0 keeps its
// decimal point and an integer length of -3 has none. A unit code without a name, such as 42, is
// written as the bare number.
TEST(ValueJson, EveryKindKeepsItsNumbersAndUnit) {
    using namespace UNITS;
    std::vector<ValueCase> cases = {
        {"real length", [] { return ValueUtil::CreateValueLength(12.5, LINEAR::kPoints, nullptr); },
         R"({"length":12.5,"unit":"pt"})"},
        {"integer length",
         [] { return ValueUtil::CreateValueLength(int32_t(-3), LINEAR::kInches, nullptr); },
         R"({"length":-3,"unit":"in"})"},
        {"unknown unit", [] { return ValueUtil::CreateValueLength(1.0, 42, nullptr); },
         R"({"length":1.0,"unit":42})"},
        {"point", [] { return ValueUtil::CreateValuePoint(1.5, -2.0, LINEAR::kPoints, nullptr); },
         R"({"point":[1.5,-2.0],"unit":"pt"})"},
        {"rectangle",
         [] {
             return ValueUtil::CreateValueRectangle(LINEAR::kPoints, VDPoint(10, 20), VDPoint(0, 5),
                                                    nullptr);
         },
         R"({"rectangle":[[10.0,20.0],[0.0,5.0]],"unit":"pt"})"},
        {"matrix", [] { return ValueUtil::CreateValueMatrix(VDMatrix(1, 2, 3, 4, 5, 6), nullptr); },
         R"({"matrix":[1.0,2.0,3.0,4.0,5.0,6.0]})"},
        {"angle", [] { return ValueUtil::CreateValueAngle(90.0, ANGULAR::kDegrees, nullptr); },
         R"({"angle":90.0,"unit":"deg"})"},
        {"real percent", [] { return ValueUtil::CreateValuePercent(0.25, nullptr); },
         R"({"fraction":0.25})"},
        {"integer percent",
         [] { return ValueUtil::CreateValuePercent(int32_t(128), 255, nullptr); },
         R"({"percent":128,"of":255})"},
        {"true", [] { return ValueUtil::CreateValueBool16(1, nullptr); }, "true"},
        {"false", [] { return ValueUtil::CreateValueBool16(0, nullptr); }, "false"},
        {"flag bit", [] { return ValueUtil::CreateValueBool16(16, nullptr); },
         R"({"bool":true,"value":16})"},
        {"int16", [] { return ValueUtil::CreateValueInteger16(-7, nullptr); }, R"({"int16":-7})"},
        {"int32", [] { return ValueUtil::CreateValueInteger32(-70000, nullptr); },
         R"({"int32":-70000})"},
        {"uint32", [] { return ValueUtil::CreateValueUnInteger32(4000000000u, nullptr); },
         R"({"uint32":4000000000})"},
        {"reference", [] { return ValueUtil::CreateValueVDID(17, nullptr); }, R"({"ref":17})"},
        {"string in Windows-1252",
         [] {
             // In Windows-1252 these two bytes are an e with acute accent and the euro sign; both
             // are expected as the characters themselves, in quotes. The space also ends the first
             // hex escape.
             return ValueUtil::CreateValueString("Caf\xE9 \x80", kVDWritingScriptDefault, nullptr);
         },
         "\"Caf\u00e9 \u20ac\""},
        {"other writing script", [] { return ValueUtil::CreateValueString("A", 5, nullptr); },
         R"({"string":"A","writingScript":5})"},
        {"enumeration", [] { return ValueUtil::CreateValueGridStyleEnum(999, nullptr); },
         R"({"enum":"GridStyle","code":999})"},
        {"id list",
         [] {
             ValueIdRefList* l =
                 ValueUtil::CreateValueIdRefList(static_cast<ValueIdRefList**>(nullptr));
             l->Add(3);
             l->Add(9);
             return Make(l);
         },
         R"({"refs":[3,9]})"},
        {"path",
         [] {
             ValuePathPointList* l =
                 ValueUtil::CreateValuePathPointList(static_cast<ValuePathPointList**>(nullptr));
             l->Add(VDPathPoint(1, VDPoint(0, 0), VDPoint(1, 1), VDPoint(2, 2)), LINEAR::kPoints);
             return Make(l);
         },
         R"({"path":[{"type":1,"in":[0.0,0.0],"at":[1.0,1.0],"out":[2.0,2.0]}],"unit":"pt"})"},
        {"path with mixed units and a number that is not finite",
         [] {
             ValuePathPointList* l =
                 ValueUtil::CreateValuePathPointList(static_cast<ValuePathPointList**>(nullptr));
             // The smallest int is written as a subtraction because 2147483648 alone does not fit
             // an int. The point also checks that a negative zero keeps its sign and that long
             // fractions keep their digits.
             l->Add(VDPathPoint(-2147483647 - 1, VDPoint(0.1, -0.0), VDPoint(1e300, 2.5),
                                VDPoint(-17.71200000005412, 3)),
                    LINEAR::kPoints);
             // This unit differs from the first, so each point is wrapped as an item with its own
             // unit instead of one unit for the path. JSON has no NaN, so that coordinate becomes
             // null and its neighbours stay.
             l->Add(VDPathPoint(3, VDPoint(std::nan(""), 1), VDPoint(1, 1), VDPoint(1, 1)),
                    LINEAR::kMillimetres);
             return Make(l);
         },
         R"({"path":[{"item":{"type":-2147483648,"in":[0.1,-0.0],"at":[1e+300,2.5],)"
         R"("out":[-17.71200000005412,3.0]},"unit":"pt"},{"item":{"type":3,"in":[null,1.0],)"
         R"("at":[1.0,1.0],"out":[1.0,1.0]},"unit":"mm"}]})"},
        {"bools",
         [] {
             ValueBool16List* l =
                 ValueUtil::CreateValueBool16List(static_cast<ValueBool16List**>(nullptr));
             // In a list the flags stay numbers, whereas a single Bool16 value of 1 or 0 is
             // written as true or false.
             l->Add(1);
             l->Add(0);
             return Make(l);
         },
         R"({"bools":[1,0]})"},
        {"gradient stops",
         [] {
             ValueGradientStopList* l = ValueUtil::CreateValueGradientStopList(
                 static_cast<ValueGradientStopList**>(nullptr));
             l->Add(50.0, 100.0, 12, 1.0);
             return Make(l);
         },
         R"({"stops":[{"midpoint":50.0,"position":100.0,"color":{"ref":12},"opacity":1.0}]})"},
        {"vertices with mixed units",
         [] {
             // The general Create gives back a base pointer, so the cast is needed to reach Add.
             // It is valid only while the type code passed is the one for ValueVertexList.
             auto* l = static_cast<ValueVertexList*>(ValueUtil::Create(VT::kVertexList, nullptr));
             l->Add(VDPoint(1, 2), LINEAR::kPoints);
             l->Add(VDPoint(3, 4), LINEAR::kMillimetres);
             return Make(l);
         },
         R"({"vertices":[{"item":[1.0,2.0],"unit":"pt"},{"item":[3.0,4.0],"unit":"mm"}]})"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Value> v(c.make());
        ASSERT_TRUE(v);
        EXPECT_EQ(ValueToJson(*v, {}).dump(), c.json);
        // The streamed form is the same text, compact and laid out.
        JsonWriter streamed(nullptr, false);
        WriteValueJson(streamed, *v, {});
        EXPECT_EQ(streamed.Text(), c.json);
        // The argument true selects the indented layout, which must match a dump with an indent of
        // one space.
        JsonWriter pretty(nullptr, true);
        WriteValueJson(pretty, *v, {});
        EXPECT_EQ(pretty.Text(), ValueToJson(*v, {}).dump(1));
    }
}

// Code 1 has a name and so gains a "name" key; code 999 in the table above goes without one. The
// expected name is asked of the host, so the test does not depend on its spelling.
TEST(ValueJson, EnumerationCarriesTheHostsNameForItsCode) {
    std::unique_ptr<Value> v(ValueUtil::CreateValueAlignmentEnum(1, nullptr));
    Json j = ValueToJson(*v, {});
    EXPECT_EQ(j["enum"], "Alignment");
    EXPECT_EQ(j["code"], 1);
    ASSERT_NE(ValueUtil::EnumCodeName("Alignment", 1), nullptr);
    EXPECT_EQ(j["name"], ValueUtil::EnumCodeName("Alignment", 1));
}

TEST(ValueJson, StreamKeepsItsBytesAndDecodesItsText) {
    // 0x81 has no character in Windows-1252.
    const char text[] = "Gr\xFC\xDF"
                        "e\x81\x00!";
    // The literal is split before the e because a hex escape takes every hex digit that follows,
    // and e is one. The length comes from the array, less its closing zero, because the data holds
    // a zero byte: G, r, FC, DF, e, 81, 00 and ! make 8.
    VDMemoryStreamRead stream(text, sizeof text - 1);
    std::unique_ptr<Value> v(ValueUtil::CreateValueStream(&stream, nullptr));
    ASSERT_TRUE(v);
    Json j = ValueToJson(*v, {});
    EXPECT_EQ(j["stream"], "R3L832WBACE=");
    EXPECT_EQ(j["bytes"], 8);
    // The zero is appended as a single char; within the literal it would end the C string and the
    // exclamation mark would be lost.
    EXPECT_EQ(j["text"], std::string("Gr\u00fc\u00dfe\uFFFD") + '\0' + "!");

    // 0xE8 is a different letter in each of these.
    ValueJsonOptions latin2;
    latin2.charset = "ISO-8859-2";
    v.reset(ValueUtil::CreateValueString("\xE8", kVDWritingScriptDefault, nullptr));
    EXPECT_EQ(ValueToJson(*v, {}), "\u00e8");
    // The charset is applied when the JSON is made, not when the value is created, so the same
    // value gives two different letters.
    EXPECT_EQ(ValueToJson(*v, latin2), "\u010d");
}

// Gathers six bits per character and puts out a byte once eight are there. "R3" stands for 17 and
// 55, together 12 bits: the upper eight are 0x47, the letter G, and four wait for the next
// character.
std::string DecodeBase64(const std::string& text) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* at = std::strchr(alphabet, c);
        if (c == '=' || !at)
            break;
        acc = acc << 6 | uint32_t(at - alphabet);
        bits += 6;
        // An if is enough here: at most 6 bits are waiting when a character adds 6 more, so one
        // character never completes two bytes.
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

TEST(ValueJson, PictureBecomesAnEmbeddedPng) {
    ScratchDir dir;
    riff::Bytes bmp;
    // 2 x 1, 24 bits: green, red.
    bmp.str("BM").u32(62).u32(0).u32(54);
    // The offset 54 is the 14-byte file header plus this 40-byte one. A row of two pixels takes 6
    // bytes, padded to 8, hence the image size of 8 and the file size of 62.
    bmp.u32(40).s32(2).s32(1).u16(1).u16(24).u32(0).u32(8).s32(0).s32(0).u32(0).u32(0);
    bmp.u8(0).u8(255).u8(0).u8(0).u8(0).u8(255).u16(0);
    WriteBytes(dir / "Image-1", bmp.vec());
    std::unique_ptr<Value> v(ValueUtil::CreateValueSysFile(VDSysFileRef(dir / "Image-1"), nullptr));
    Json j = ValueToJson(*v, {});
    EXPECT_EQ(j["file"], "Image-1");
    EXPECT_EQ(j["width"], 2);
    EXPECT_EQ(j["height"], 1);
    const std::string prefix = "data:image/png;base64,";
    std::string uri = j["image"];
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the prefix before it is cut off.
    ASSERT_EQ(uri.rfind(prefix, 0), 0u);
    std::string png = DecodeBase64(uri.substr(prefix.size()));
    EXPECT_EQ(png.substr(1, 3), "PNG");

    // What is not a bitmap is said in the value; the import goes on.
    WriteBytes(dir / "Image-2", {'G', 'I', 'F', '8'});
    v.reset(ValueUtil::CreateValueSysFile(VDSysFileRef(dir / "Image-2"), nullptr));
    EXPECT_EQ(ValueToJson(*v, {}).dump(),
              R"({"file":"Image-2","bytes":4,"error":"not a bitmap file"})");
    v.reset(ValueUtil::CreateValueSysFile(VDSysFileRef(dir / "gone"), nullptr));
    EXPECT_EQ(ValueToJson(*v, {}).dump(), R"({"file":"gone","error":"No such file or directory"})");
}
} // namespace

// Outside the anonymous namespace so that the class names read plainly.
class TestRectangle : public VDGRectangle {
  public:
    Value* GetBoundingBox() override {
        return ValueUtil::CreateValueRectangle(UNITS::LINEAR::kPoints, VDPoint(0, 0),
                                               VDPoint(10, 5), nullptr);
    }
    Value* GetFillId() override { return ValueUtil::CreateValueVDID(fill, nullptr); }
    // Throws the pointer itself, so a handler has to catch const char*; ElementToJson turns it
    // into an ImportError.
    Value* GetVisible() override {
        if (failWith)
            throw failWith;
        return ValueUtil::CreateValueBool16(1, nullptr);
    }
    VDID fill = 0;
    const char* failWith = nullptr;
};

namespace {
TEST(ElementJson, IdTypeClassPropertiesInSlotOrderAndChildren) {
    auto* list = new VDGColorList();
    auto* rect = new TestRectangle();
    rect->fill = 77;
    list->AddChild(rect);
    std::unique_ptr<Element> root(list);

    Json j = ElementToJson(list, {});
    // The type is the kind of element, while the class is the C++ class of the object: the
    // rectangle has type Rectangle although its class is TestRectangle.
    Json expected = {
        {"id", list->GetId()},
        {"type", "ColorList"},
        {"class", "VDGColorList"},
        {"properties", Json::object()},
        {"children",
         {{{"id", rect->GetId()},
           {"type", "Rectangle"},
           {"class", "TestRectangle"},
           {"properties",
            {{"BoundingBox", {{"rectangle", {{0.0, 0.0}, {10.0, 5.0}}}, {"unit", "pt"}}},
             {"FillId", {{"ref", 77}}},
             {"Visible", true}}},
           {"children", Json::array()}}}},
    };
    EXPECT_EQ(j, expected) << j.dump(1);
    // Ids are unsigned in the tree, as the readers of the tree take them.
    EXPECT_TRUE(j["id"].is_number_unsigned());
    // Equality alone would not show this, because a signed 77 and an unsigned 77 compare equal in
    // the check above.
    EXPECT_TRUE(j["children"][0]["properties"]["FillId"]["ref"].is_number_unsigned());
    // Slot order, not alphabetical.
    std::vector<std::string> keys;
    for (const auto& [k, v] : j["children"][0]["properties"].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"BoundingBox", "FillId", "Visible"}));
}

TEST(ElementJson, AGetterThatThrowsNamesItselfAndTheElement) {
    TestRectangle rect;
    rect.failWith = "OutOfBounds";
    try {
        ElementToJson(&rect, {});
        FAIL() << "no error";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()), "GetVisible of element " + std::to_string(rect.GetId()) +
                                             " (TestRectangle): read error: OutOfBounds");
    }
}

TEST(ElementJson, RefusesElementsNestedBeyondTheLimit) {
    std::unique_ptr<Element> root(new VDGGroup());
    Element* at = root.get();
    // Builds one chain rather than a wide tree: afterwards kMaxElementDepth groups hang below the
    // root and at is the deepest.
    for (int i = 0; i < kMaxElementDepth; ++i) {
        auto* child = new VDGGroup();
        at->AddChild(child);
        at = child;
    }
    EXPECT_NO_THROW(ElementToJson(root.get(), {}));
    // One more level tips the same tree over the limit, so the two checks together fix the
    // boundary: kMaxElementDepth levels below the root pass, the next is refused.
    at->AddChild(new VDGGroup());
    EXPECT_THROW(ElementToJson(root.get(), {}), ImportError);
}
} // namespace
