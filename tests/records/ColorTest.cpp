/*
 * Checks how a 12-byte colour structure becomes a Color: a 4-byte model code, four reserved bytes,
 * then four components that some codes convert on reading. ReadOne builds a structure, reads it
 * through a version's reader and hands the result to the tests, which compare it with the expected
 * bytes. Further tests cover copying, the default colour and a structure cut short.
 */
#include "ResourceHarness.h"

#include "records/Color.h"

#include <array>
#include <memory>

using resrec::ColorSpec;

namespace {

// One colour code with its four component bytes before and after reading. Where bytes are scaled
// from 255 to 100 the fraction is dropped: 127 * 100 / 255 = 49.8 is held as 49.
struct NormalizationCase {
    uint32_t model;
    std::array<uint8_t, 4> stored;
    std::array<uint8_t, 4> held;
};

// Every layout change a colour code asks for, and codes that look alike but
// are held as stored.
const NormalizationCase kNormalizations[] = {
    {0x50003, {255, 128, 127, 2}, {100, 50, 49, 0}},
    {0x50011, {3, 2, 255, 0}, {1, 0, 100, 0}},
    {0xD0011, {255, 255, 0, 51}, {100, 100, 0, 20}},
    {0x5050011, {128, 0, 0, 255}, {50, 0, 0, 100}},
    {0x50004, {0, 128, 255, 7}, {0, 127, 255, 248}},
    {0x50006, {0x10, 0x01, 30, 40}, {0x10, 0x01, 40, 30}},
    {0x50009, {200, 1, 2, 3}, {200, 200, 200, 3}},
    {0x5000C, {50, 0xF6, 0x14, 0}, {50, 0x76, 0x94, 0}},
    {0xD000C, {1, 0x80, 0x7F, 9}, {1, 0x00, 0xFF, 9}},
    {0x50012, {50, 0xF6, 0x14, 0}, {50, 0xF6, 0x14, 0}},
    {0x50014, {255, 128, 127, 2}, {255, 128, 127, 2}},
    {0x50005, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {0x50007, {0x68, 0x01, 30, 40}, {0x68, 0x01, 30, 40}},
    {0x30001, {0xFF, 0xFF, 0x10, 0}, {0xFF, 0xFF, 0x10, 0}},
    {0xFFFFFFFF, {9, 8, 7, 6}, {9, 8, 7, 6}},
    {0x12345, {9, 8, 7, 6}, {9, 8, 7, 6}},
};

std::unique_ptr<Color> ReadOne(int version, const ColorSpec& desc) {
    riff::Bytes bytes = resrec::ColorStructure(desc);
    bytes.u8(0x5A); // the next record
    ResourceReader r(version, bytes.vec());
    // A non-null start value shows that ReadColor sets the pointer itself. The caller then owns
    // the object.
    Color* color = reinterpret_cast<Color*>(1);
    EXPECT_EQ(r.reader()->ReadColor(&color), 1);
    // Exactly the 12 bytes: no size field before, no pad after.
    EXPECT_EQ(r.Position(), 12);
    return std::unique_ptr<Color>(color);
}

TEST(ColorRecord, NormalisesEachCodeAsItsLayoutNeeds) {
    for (const NormalizationCase& c : kNormalizations) {
        SCOPED_TRACE(::testing::Message() << std::hex << "model 0x" << c.model);
        // The reserved bytes 4 to 7 must not matter.
        auto color = ReadOne(5, ColorSpec{c.model, c.stored, 0xA5A5A5A5});
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->colorModel, c.model);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(color->components[i], c.held[i]) << "byte " << i;
    }
}

TEST(ColorRecord, EveryVersionReadsTheSameStructure) {
    for (int version = 6; version <= 10; ++version) {
        auto color = ReadOne(version, ColorSpec{0x50004, {0, 128, 255, 7}});
        EXPECT_EQ(color->components[0], 0);
        EXPECT_EQ(color->components[2], 255);
    }
}

// The held 127 and 248 are 255 minus the stored 128 and 7, so converting again during a copy would
// bring back 128 and 7 and fail here.
TEST(ColorModel, CopiesAreNotNormalisedAgain) {
    uint8_t structure[12] = {0x04, 0x00, 0x05, 0x00, 0, 0, 0, 0, 0, 128, 255, 7};
    Color read(structure);
    Color copy(read);
    Color copyOfCopy(copy);
    Color assigned;
    assigned = copyOfCopy;
    for (const Color* c : {&copy, &copyOfCopy, &assigned}) {
        EXPECT_EQ(c->colorModel, 0x50004u);
        EXPECT_EQ(c->components[0], 0);
        EXPECT_EQ(c->components[1], 127);
        EXPECT_EQ(c->components[2], 255);
        EXPECT_EQ(c->components[3], 248);
    }
    Color none;
    EXPECT_EQ(none.colorModel, kColorModelNone);
    // The OR is zero only when all four components are.
    EXPECT_EQ(none.components[0] | none.components[1] | none.components[2] | none.components[3], 0);
}

TEST(ColorRecord, TruncatedStructureIsAReadError) {
    riff::Bytes bytes = resrec::ColorStructure(ColorSpec{});
    // Seven bytes hold the model code but end inside the reserved bytes, before any component.
    bytes.vec().resize(7);
    ResourceReader r(5, bytes.vec());
    Color* color = nullptr;
    EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadColor(&color); }));
    // After a failed read the caller's pointer is untouched, so there is nothing to free.
    EXPECT_EQ(color, nullptr);
}

} // namespace
