#include "host/VDMatrix.h"

#include <gtest/gtest.h>

namespace {

void ExpectPoint(const VDPoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(VDMatrix, ConstructorOrderIsABCDTranslation) {
    // (a, b, c, d, tx, ty): x' = a·x + c·y + tx, y' = b·x + d·y + ty.
    VDMatrix m(2, 3, 5, 7, 11, 13);
    ExpectPoint(m.Apply(VDPoint(1, 0)), 2 + 11, 3 + 13);
    ExpectPoint(m.Apply(VDPoint(0, 1)), 5 + 11, 7 + 13);
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(m[2], 5);
    EXPECT_EQ(m[5], 13);
    m[4] = 1;
    ExpectPoint(m.Apply(VDPoint(0, 0)), 1, 13);
}

TEST(VDMatrix, PreConcatAppliesTheArgumentFirst) {
    VDMatrix m(1, 0, 0, 1, 10, 0);           // move right by 10
    m.PreConcat(VDMatrix(2, 0, 0, 2, 0, 0)); // then the scale acts before the move
    ExpectPoint(m.Apply(VDPoint(1, 1)), 12, 2);

    VDMatrix n(2, 0, 0, 2, 0, 0);
    n.PreConcat(VDMatrix(1, 0, 0, 1, 10, 0)); // the move now comes first
    ExpectPoint(n.Apply(VDPoint(1, 1)), 22, 2);

    VDMatrix p(2, 0, 0, 2, 0, 0);
    p.PostConcat(VDMatrix(1, 0, 0, 1, 10, 0)); // the move last
    ExpectPoint(p.Apply(VDPoint(1, 1)), 12, 2);
}

TEST(VDMatrix, PreConcatOfGeneralMatrices) {
    VDMatrix m(1, 2, 3, 4, 5, 6);
    VDMatrix n(-1, 0.5, 2, 1, 7, -3);
    VDMatrix product = m;
    product.PreConcat(n);
    for (VDPoint q : {VDPoint(0, 0), VDPoint(1, -2), VDPoint(3.5, 4)}) {
        VDPoint expected = m.Apply(n.Apply(q));
        ExpectPoint(product.Apply(q), expected.x, expected.y);
    }
}

TEST(VDMatrix, PreRotateTurnsBeforeTheMapAndKeepsTheTranslation) {
    VDMatrix m;
    m.PreRotate(90);
    ExpectPoint(m.Apply(VDPoint(1, 0)), 0, 1);
    ExpectPoint(m.Apply(VDPoint(0, 1)), -1, 0);

    VDMatrix t(1, 0, 0, 1, 5, 7);
    t.PreRotate(90);
    ExpectPoint(t.Apply(VDPoint(1, 0)), 5, 8);
    EXPECT_DOUBLE_EQ(t[4], 5);
    EXPECT_DOUBLE_EQ(t[5], 7);

    VDMatrix s(2, 0, 0, 3, 0, 0); // rotation acts before the unequal scale
    s.PreRotate(90);
    ExpectPoint(s.Apply(VDPoint(1, 0)), 0, 3);
}

TEST(VDMatrix, PreScaleScalesBeforeTheMap) {
    VDMatrix m;
    m.PreRotate(90);
    m.PreScale(2, 3);
    // Scale first: (1, 0) → (2, 0), then rotate → (0, 2).
    ExpectPoint(m.Apply(VDPoint(1, 0)), 0, 2);
    ExpectPoint(m.Apply(VDPoint(0, 1)), -3, 0);

    VDMatrix t(1, 0, 0, 1, 4, 4);
    t.PreScale(10, 10);
    ExpectPoint(t.Apply(VDPoint(1, 1)), 14, 14); // the translation is not scaled
}

TEST(VDMatrix, TranslateMovesTheResult) {
    VDMatrix m(2, 0, 0, 2, 1, 1);
    m.Translate(3, -4);
    ExpectPoint(m.Apply(VDPoint(1, 1)), 2 + 1 + 3, 2 + 1 - 4);
    m.Translate(0, 0);
    EXPECT_DOUBLE_EQ(m[4], 4);
    EXPECT_DOUBLE_EQ(m[5], -3);
}

TEST(VDMatrix, ScalesAreTheLengthsOfTheAxisImages) {
    VDMatrix m;
    m.PreRotate(30);
    m.PreScale(2, 5);
    EXPECT_NEAR(m.GetXScale(), 2, 1e-12);
    EXPECT_NEAR(m.GetYScale(), 5, 1e-12);

    VDMatrix mirrored(-3, 0, 0, -0.5, 9, 9);
    EXPECT_DOUBLE_EQ(mirrored.GetXScale(), 3);
    EXPECT_DOUBLE_EQ(mirrored.GetYScale(), 0.5);
    EXPECT_DOUBLE_EQ(VDMatrix(0, 0, 0, 0, 1, 1).GetXScale(), 0);
}

TEST(VDMatrix, ResetToIdentity) {
    VDMatrix m(3, 1, 4, 1, 5, 9);
    EXPECT_FALSE(m.IsIdentity());
    m.ResetToIdentity();
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_EQ(m, VDMatrix(1, 0, 0, 1, 0, 0));
}

// The picture placement composes a shift by the height in front of the
// object's own transform; that shift must end up in the object's space.
TEST(VDMatrix, ShiftPreConcatenatedUnderARotation) {
    VDMatrix m;
    m.PreRotate(90);
    m.Translate(100, 0);
    VDMatrix shift;
    shift.Translate(0, 20);
    m.PreConcat(shift);
    ExpectPoint(m.Apply(VDPoint(0, 0)), 100 - 20, 0);
}

} // namespace
