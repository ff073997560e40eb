// Blends, lenses handed over as transparencies, and envelopes.
#include "elements/EffectElements.h"
#include "elements/GetterChecks.h"
#include "records/DrawingObject.h"

#include <cstdint>
#include <vector>

using namespace checks;

namespace {

TEST(BlendGetters, TypeRotationAndPath) {
    struct Case {
        uint8_t byte2;
        int32_t type;
        int32_t rotationFlag;
    } cases[] = {{0x12, 2, 1}, {0x10, 1, 1}, {0x02, 2, 1}, {0x80, 0, 0}, {0x00, 0, 1}};
    // Bit 0x02 gives type 2 even beside 0x10, as 0x12 shows; 0x10 alone gives 1, and neither gives
    // 0. Bit 0x80 clears the rotation flag, which is set in the other cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte2));
        CBlendAttribs attribs(20, 0, c.byte2, 0, -45, 0.0, 0.0);
        CorelBlend blend(5, 6, attribs, 0);
        EXPECT_EQ(Enum(blend.GetBlendType()), c.type);
        EXPECT_EQ(Bool(blend.GetRotationFlag()), c.rotationFlag);
    }
    CBlendAttribs attribs(20, 0, 0, 0, -45, 0.0, 0.0);
    // The last argument is the path's id, and 0 means no path, so the getter returns null and not
    // an id of 0.
    CorelBlend noPath(5, 6, attribs, 0);
    EXPECT_TRUE(IsNull(noPath.GetPathIdRef()));
    auto ends = As<ValueIdRefList>(noPath.GetBlendIdRefList());
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->Items(), (std::vector<VDID>{5, 6}));
    EXPECT_EQ(UInt32(noPath.GetBlendSteps()), 20u);
    EXPECT_EQ(Int32(noPath.GetRotation()), -45);
    EXPECT_TRUE(IsNull(noPath.GetSpacing()));
    EXPECT_TRUE(IsNull(noPath.GetUseFullPath()));
    CorelBlend onPath(5, 6, attribs, 9);
    EXPECT_EQ(Id(onPath.GetPathIdRef()), 9u);
}

// Hands back a raw pointer to a new record; the callers wrap it in Own.
DrawingObjectclass* WithLens(LensBase* lens) {
    auto* r = NewRecord(kObjectRectangle);
    r->lens = lens;
    return r;
}

LensBase* Transparency(uint16_t mode, uint16_t rate) {
    auto* l = new LensTypeOthers();
    l->lensMode = mode;
    l->lensRate = rate;
    return l;
}

TEST(TransparencyGetters, LensExamples) {
    struct Case {
        const char* name;
        LensBase* lens;
        int32_t opacity;
        int32_t mode;
        int32_t mapping;
    };
    auto* magnify = new LensTypeMagnify();
    magnify->lensValue = 2;
    auto* fishEye = new LensTypeFishEye();
    fishEye->lensValue = -40;
    // Where the rate sets the opacity, it is divided by 10 and cut, not rounded: 505 gives 50 and
    // 999 gives 99. Mode 5 gives 100 in spite of its rate of 505. The magnify lens multiplies its
    // value by 100, and the fish eye passes its value on, sign included.
    Case cases[] = {
        {"rate 505", Transparency(0, 505), 50, 0, 0},
        {"mode 5", Transparency(5, 505), 100, 9, 0},
        {"mode 1", Transparency(1, 999), 99, 3, 0},
        {"mode 6", Transparency(6, 100), 10, 24, 0},
        {"mode 9", Transparency(9, 100), 100, 4, 1},
        {"mode 10", Transparency(10, 100), 100, 4, 2},
        {"mode 2", Transparency(2, 0), 0, 2, 0},
        {"mode 4", Transparency(4, 7), 0, 1, 0},
        {"mode 7", Transparency(7, 30), 3, 7, 0},
        {"magnify 2", magnify, 200, 8, 0},
        {"fish eye", fishEye, -40, 5, 0},
        {"wireframe", new LensTypeWireFrame(), 0, 10, 0},
        {"unknown", new LensBase(9), 0, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorelTransparency t(Own(WithLens(c.lens)));
        EXPECT_EQ(Percent(t.GetOpacity()), std::make_pair(c.opacity, 100));
        EXPECT_EQ(Enum(t.GetTransparencyMode()), c.mode);
        EXPECT_EQ(Enum(t.GetMappingMode()), c.mapping);
        EXPECT_TRUE(IsNull(t.GetOpacityEnd()));
        EXPECT_TRUE(IsNull(t.GetOpacityMidpoint()));
    }
    // The rate is read as a signed 16-bit value.
    CorelTransparency negative(Own(WithLens(Transparency(0, 0xFFEC))));
    // 0xFFEC is -20 as a signed value, and a tenth of it is -2; read as unsigned it would be 65516
    // and give 6551.
    EXPECT_EQ(Percent(negative.GetOpacity()), std::make_pair(-2, 100));
    CorelTransparency none(Own(NewRecord(kObjectRectangle)));
    // A record without a lens has no opacity, which is null and not 0 percent.
    EXPECT_TRUE(IsNull(none.GetOpacity()));
}

TEST(EnvelopeGetters, PointsAndMatrix) {
    VDPathPoint a(3, {0, 0}, {1, 2}, {0, 0});
    VDPathPoint b(0, {4, 4}, {5, 6}, {7, 7});
    EnvelopElement envelope;
    // The values are point addresses held as integers. The 0 in the middle is skipped, so three
    // slots make two points and b is found at index 1.
    envelope.envelopeValues = {reinterpret_cast<uintptr_t>(&a), 0, reinterpret_cast<uintptr_t>(&b)};
    // The numbers are stored as two rows of three, each ending in its offset. The matrix takes the
    // offsets last, so the 2 moves from fifth to fourth place and the 9 stays at the end.
    double transform[6] = {1, 0, -0.0, 0, 2, 9};
    CorelEnvelope e(&envelope, transform);
    auto list = As<ValuePathPointList>(e.GetPathPointList());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Get(0).anchor, VDPoint(1, 2));
    EXPECT_EQ(list->Get(1).outgoing, VDPoint(7, 7));
    EXPECT_EQ(list->GetUnit(1), UNITS::LINEAR::kPoints);
    EXPECT_EQ(Matrix(e.GetTransformationMatrix()), VDMatrix(1, 0, 0, 2, 0, 9));
    CorelEnvelope bare(nullptr, nullptr);
    EXPECT_TRUE(IsNull(bare.GetTransformationMatrix()));
}

} // namespace
