/*
 * Makes values through the ValueUtil factories and reads them back to check that type, content and
 * unit survive. A factory returns a raw pointer that the test must own, so results go straight
 * into a V; calls expected to return null are compared directly. From there As checks the type
 * code and hands out the concrete class, whose getters are compared with the input. The factories
 * can also store the new pointer through their last argument, which the list tests use to fill a
 * list while a V owns it.
 */
#include "host/VDStream.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using V = std::unique_ptr<Value>;

// The static_cast checks nothing at run time, so the type code is compared first. The reference
// points into the object v owns and is valid only while v keeps it.
template <class T> const T& As(const V& v, VT::ValueTypeEnum type) {
    EXPECT_NE(v, nullptr);
    EXPECT_EQ(v->GetType(), type);
    return *static_cast<const T*>(v.get());
}

// Passed in by name but mostly compared with the literal 7 when read back, so the tests pin the
// number behind the constant too.
constexpr int32_t kPt = UNITS::LINEAR::kPoints;

TEST(ValueUtil, OutPointerAndReturnAgree) {
    Value* out = nullptr;
    // Both pointers name one object. Only v may delete it; out just watches.
    V v(ValueUtil::CreateValueInteger32(-7, &out));
    EXPECT_EQ(v.get(), out);
    EXPECT_EQ(As<ValueInteger32>(v, VT::kInteger32).GetValue(), -7);
    // A null out pointer is accepted, and the return value is then the only handle on the new
    // object.
    V unstored(ValueUtil::CreateValueBool16(1, nullptr));
    EXPECT_NE(unstored, nullptr);
}

TEST(ValueUtil, LengthsKeepFormValueAndUnit) {
    // The argument's type selects the form: the double 12.25 gives a real length, the int 1 below
    // an integer one.
    V real(ValueUtil::CreateValueLength(12.25, kPt, nullptr));
    const auto& r = As<ValueLength>(real, VT::kLength);
    EXPECT_FALSE(r.IsInteger());
    EXPECT_DOUBLE_EQ(r.GetValue(), 12.25);
    EXPECT_EQ(r.GetUnit(), 7);

    V integer(ValueUtil::CreateValueLength(1, kPt, nullptr));
    const auto& i = As<ValueLength>(integer, VT::kLength);
    EXPECT_TRUE(i.IsInteger());
    EXPECT_EQ(i.GetIntegerValue(), 1);
    // GetValue also serves the integer form, converting 1 to 1.0, so a caller may read either form
    // as a double.
    EXPECT_DOUBLE_EQ(i.GetValue(), 1.0);

    // 0xFFFFFFFF is 4294967295, which a signed 32-bit field would turn into -1. The integer getter
    // has to return a wider type for this to hold.
    V big(ValueUtil::CreateValueLength(uint32_t(0xFFFFFFFF), UNITS::LINEAR::kInches, nullptr));
    EXPECT_EQ(As<ValueLength>(big, VT::kLength).GetIntegerValue(), 0xFFFFFFFFll);
    EXPECT_EQ(As<ValueLength>(big, VT::kLength).GetUnit(), UNITS::LINEAR::kInches);
    EXPECT_STREQ(UNITS::LINEAR::UnitName(7), "points");
    EXPECT_STREQ(UNITS::ANGULAR::UnitName(1), "degrees");
}

TEST(ValueUtil, GeometryValues) {
    V point(ValueUtil::CreateValuePoint(VDPoint(1.5, -2), kPt, nullptr));
    EXPECT_EQ(As<ValuePoint>(point, VT::kPoint).GetPoint(), VDPoint(1.5, -2));
    EXPECT_EQ(As<ValuePoint>(point, VT::kPoint).GetUnit(), 7);

    // Corners stay as given, not normalised.
    V rect(ValueUtil::CreateValueRectangle(kPt, VDPoint(10, 20), VDPoint(0, 0), nullptr));
    const auto& r = As<ValueRectangle>(rect, VT::kRectangle);
    EXPECT_EQ(r.GetCorner1(), VDPoint(10, 20));
    EXPECT_EQ(r.GetCorner2(), VDPoint(0, 0));
    EXPECT_EQ(r.GetUnit(), 7);

    V matrix(ValueUtil::CreateValueMatrix(VDMatrix(1, 2, 3, 4, 5, 6), nullptr));
    EXPECT_EQ(As<ValueMatrix>(matrix, VT::kMatrix).GetMatrix(), VDMatrix(1, 2, 3, 4, 5, 6));

    // The angle is stored as given: 270 is not folded to -90.
    V angle(ValueUtil::CreateValueAngle(270.0, UNITS::ANGULAR::kDegrees, nullptr));
    EXPECT_DOUBLE_EQ(As<ValueAngle>(angle, VT::kAngle).GetValue(), 270.0);
    EXPECT_EQ(As<ValueAngle>(angle, VT::kAngle).GetUnit(), 1);
}

TEST(ValueUtil, PercentInBothForms) {
    V real(ValueUtil::CreateValuePercent(0.375, nullptr));
    const auto& r = As<ValuePercent>(real, VT::kPercent);
    EXPECT_FALSE(r.IsInteger());
    EXPECT_DOUBLE_EQ(r.GetReal(), 0.375);
    EXPECT_DOUBLE_EQ(r.GetFraction(), 0.375);

    // The two-number form keeps value and full scale apart and divides only in GetFraction: -30 /
    // 360 is about -0.083. A negative hue is not wrapped to 330.
    V hue(ValueUtil::CreateValuePercent(-30, 360, nullptr));
    const auto& h = As<ValuePercent>(hue, VT::kPercent);
    EXPECT_TRUE(h.IsInteger());
    EXPECT_EQ(h.GetInteger(), -30);
    EXPECT_EQ(h.GetFullScale(), 360);
    EXPECT_DOUBLE_EQ(h.GetFraction(), -30.0 / 360.0);

    // With a full scale of zero there is nothing to divide by, so the fraction is defined as 0.
    V zeroScale(ValueUtil::CreateValuePercent(5, 0, nullptr));
    EXPECT_DOUBLE_EQ(As<ValuePercent>(zeroScale, VT::kPercent).GetFraction(), 0.0);
}

TEST(ValueUtil, IntegersKeepTheirExactValue) {
    V flag(ValueUtil::CreateValueBool16(16, nullptr)); // a lock flag stays 16
    EXPECT_EQ(As<ValueBool16>(flag, VT::kBool16).GetValue(), 16);
    // Truth means nonzero here, not equal to 1, so 16 counts as true while GetValue still returns
    // 16.
    EXPECT_TRUE(As<ValueBool16>(flag, VT::kBool16).IsTrue());
    // The lowest 16-bit value; a detour through an unsigned type would read back as 32768.
    V i16(ValueUtil::CreateValueInteger16(-32768, nullptr));
    EXPECT_EQ(As<ValueInteger16>(i16, VT::kInteger16).GetValue(), -32768);
    V u32(ValueUtil::CreateValueUnInteger32(0xFFFFFFFFu, nullptr));
    EXPECT_EQ(As<ValueUnInteger32>(u32, VT::kUnInteger32).GetValue(), 0xFFFFFFFFu);
    V id(ValueUtil::CreateValueVDID(123456, nullptr));
    EXPECT_EQ(As<ValueVDID>(id, VT::kVDID).GetValue(), 123456u);
}

TEST(ValueUtil, StringIsACopyWithItsScript) {
    V v;
    {
        CVDString source("Layer 1", 32);
        v.reset(ValueUtil::CreateValueString(source, nullptr));
    } // the value outlives the string it was made from
    const auto& s = As<ValueString>(v, VT::kString);
    EXPECT_STREQ(s.GetText(), "Layer 1");
    EXPECT_EQ(s.GetWritingScript(), 32);
    // The length leaves out the terminating zero: "Layer 1" is 7.
    EXPECT_EQ(s.GetLength(), 7);

    V fromText(ValueUtil::CreateValueString(".", kVDWritingScriptDefault, nullptr));
    EXPECT_STREQ(As<ValueString>(fromText, VT::kString).GetText(), ".");
    // The casts give each null a pointer type, which selects the overload under test. Both return
    // null, so there is nothing to own.
    EXPECT_EQ(ValueUtil::CreateValueString(static_cast<const IVDString*>(nullptr), nullptr),
              nullptr);
    EXPECT_EQ(ValueUtil::CreateValueString(static_cast<const char*>(nullptr), 32, nullptr),
              nullptr);
}

TEST(ValueUtil, StreamValueCopiesTheBytesAndLeavesTheSource) {
    VDMemXferBytes sink;
    sink.Write("Hello\r", 6);
    // Bytes above 0x7F show that the content is copied raw, not treated as text.
    sink.Write("\x82\xa0", 2);
    std::unique_ptr<VDStream> source(VDStreamUtilRef::CreateMemoryStreamRead(sink));
    // Starting at 3 separates two behaviours: the value must still hold all eight bytes from
    // offset 0, and the source must be back at 3 afterwards.
    source->Seek(3, kVDSeekStart);

    V v(ValueUtil::CreateValueStream(source.get(), nullptr));
    const auto& s = As<ValueStream>(v, VT::kStream);
    EXPECT_EQ(s.GetBytes(), (std::vector<uint8_t>{'H', 'e', 'l', 'l', 'o', '\r', 0x82, 0xa0}));
    EXPECT_EQ(source->Seek(0, kVDSeekCurrent), 3);
    // A second value from the same source is independent of the first.
    V again(ValueUtil::CreateValueStream(source.get(), nullptr));
    uint8_t first[2];
    ASSERT_NE(s.GetStream(), nullptr);
    // Reading moves the first value's stream to 2. The second value's stream must still stand at
    // 0, which it would not if the two shared a position.
    s.GetStream()->XferByte(first, 2);
    EXPECT_EQ(first[0], 'H');
    EXPECT_EQ(static_cast<ValueStream*>(again.get())->GetStream()->Seek(0, kVDSeekCurrent), 0);
    EXPECT_EQ(ValueUtil::CreateValueStream(nullptr, nullptr), nullptr);
}

TEST(ValueUtil, SysFile) {
    V v(ValueUtil::CreateValueSysFile(VDSysFileRef("/tmp/x/Image-3"), nullptr));
    EXPECT_EQ(As<ValueSysFile>(v, VT::kSysFile).GetFile().GetPath(), "/tmp/x/Image-3");
}

TEST(ValueUtil, ListsKeepItemsInOrder) {
    Value* raw = nullptr;
    V ids(ValueUtil::CreateValueIdRefList(&raw));
    // This factory gives back a plain Value pointer, so the cast is needed to reach Add. The
    // object stays owned by ids.
    auto* idList = static_cast<ValueIdRefList*>(raw);
    idList->Add(5);
    idList->Add(3);
    EXPECT_EQ(idList->Count(), 2);
    EXPECT_EQ(idList->Get(0), 5u);
    EXPECT_EQ(idList->Get(1), 3u);
    // Index 2 is one past the last item and reads as 0. A stored 0 would look the same, so Count
    // is what tells them apart.
    EXPECT_EQ(idList->Get(2), 0u);

    ValuePathPointList* path = nullptr;
    V pathOwner(ValueUtil::CreateValuePathPointList(&path));
    // Three different points, so that swapping incoming, anchor or outgoing would show.
    path->Add(VDPathPoint(3, VDPoint(1, 1), VDPoint(2, 2), VDPoint(3, 3)), kPt);
    // ASSERT ends the test here if the list is empty, before Get(0) is used.
    ASSERT_EQ(path->Count(), 1);
    EXPECT_EQ(path->Get(0).type, 3);
    EXPECT_EQ(path->Get(0).incoming, VDPoint(1, 1));
    EXPECT_EQ(path->Get(0).anchor, VDPoint(2, 2));
    EXPECT_EQ(path->Get(0).outgoing, VDPoint(3, 3));
    EXPECT_EQ(path->GetUnit(0), 7);

    ValueBool16List* flags = nullptr;
    V flagsOwner(ValueUtil::CreateValueBool16List(&flags));
    flags->Add(1);
    flags->Add(0);
    EXPECT_EQ(flags->Items(), (std::vector<Bool16>{1, 0}));

    ValueGradientStopList* stops = nullptr;
    V stopsOwner(ValueUtil::CreateValueGradientStopList(&stops));
    stops->Add(50.0, 10.0, 77, 1.0);
    ASSERT_EQ(stops->Count(), 1);
    EXPECT_DOUBLE_EQ(stops->Get(0).midpoint, 50.0);
    EXPECT_DOUBLE_EQ(stops->Get(0).position, 10.0);
    EXPECT_EQ(stops->Get(0).colorId, 77u);
    EXPECT_DOUBLE_EQ(stops->Get(0).opacity, 1.0);
}

TEST(ValueUtil, CreateByTypeCode) {
    V vertices(ValueUtil::Create(105, nullptr));
    // As returns a const reference, but the object itself was not created const, so casting that
    // away to call Add is valid.
    auto& list = const_cast<ValueVertexList&>(As<ValueVertexList>(vertices, VT::kVertexList));
    list.Add(VDPoint(2.5, 0.5), kPt);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), VDPoint(2.5, 0.5));
    EXPECT_EQ(list.GetUnit(0), 7);
    EXPECT_STREQ(vertices->GetTypeName(), "VertexList");

    // Each value must report the very code it was created from, which ties the numbers to the
    // classes.
    for (int32_t code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 101, 102, 103, 104, 105}) {
        V v(ValueUtil::Create(code, nullptr));
        ASSERT_NE(v, nullptr) << code;
        EXPECT_EQ(v->GetType(), code);
    }
    // An enumeration value also carries an enumeration name and a code, and this call passes
    // neither. Create answers null, just as for the unknown 999.
    EXPECT_EQ(ValueUtil::Create(VT::kEnumeration, nullptr), nullptr);
    EXPECT_EQ(ValueUtil::Create(999, nullptr), nullptr);
}

TEST(ValueUtil, EnumerationsCarryTypeCodeAndKnownName) {
    struct Case {
        // The factories in the table share this signature, so one loop can call them all.
        Value* (*factory)(int32_t, Value**);
        int32_t code;
        const char* enumName;
        const char* codeName; // null: no name known
    };
    // Codes without a known name are kept as well: Alignment 15 and the negative -3 come back
    // unchanged, with a null name.
    const Case cases[] = {
        {&ValueUtil::CreateValueGridStyleEnum, 1, "GridStyle", nullptr},
        {&ValueUtil::CreateValueAlignmentEnum, 1, "Alignment", "Centre"},
        {&ValueUtil::CreateValueAlignmentEnum, 15, "Alignment", nullptr},
        {&ValueUtil::CreateValueColorModelEnum, 1, "ColorModel", "CMYK"},
        {&ValueUtil::CreateValueColorModelEnum, 23, "ColorModel", nullptr},
        {&ValueUtil::CreateValueTextDirectionEnum, 1, "TextDirection", "Vertical"},
        {&ValueUtil::CreateValueTransparencyModeEnum, 8, "TransparencyMode", "Magnify"},
        {&ValueUtil::CreateValueTransparencyMappingMode, 2, "TransparencyMappingMode", nullptr},
        {&ValueUtil::CreateValueUnderlineTypeEnum, 0, "UnderlineType", "None"},
        {&ValueUtil::CreateValueWritingScriptEnum, 32, "WritingScript", "Default"},
        {&ValueUtil::CreateValueTOPVertPlacementEnum, -3, "TOPVertPlacement", nullptr},
    };
    for (const Case& c : cases) {
        V v(c.factory(c.code, nullptr));
        const auto& e = As<ValueEnum>(v, VT::kEnumeration);
        EXPECT_STREQ(e.GetEnumName(), c.enumName);
        EXPECT_EQ(e.GetCode(), c.code);
        // An unknown name must be a null pointer, not an empty string, hence the separate branch.
        if (c.codeName)
            EXPECT_STREQ(e.GetCodeName(), c.codeName);
        else
            EXPECT_EQ(e.GetCodeName(), nullptr) << c.enumName << " " << c.code;
    }
}

} // namespace
