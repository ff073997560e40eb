// Every real drawing of the samples parses, and what the parser registers
// agrees with a plain walk of the file's top-level lists.
#include "parse/ImportHarness.h"
#include "support/RiffBuilder.h"
#include "support/Samples.h"

#include "host/VDFile.h"
#include "io/CorelException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace parsetest;

namespace {

// Walks the chunk structure of each sample drawing with a few lines of its own and checks the
// importer's counts against that walk. ShapeOf steps over the top-level chunks and hands the first
// "page" list to CountLayers, which descends through nested lists. The test parses each file
// through Import, then runs ShapeOf on the bytes the parser really read and compares page and
// layer counts.
int32_t S32At(const std::vector<uint8_t>& b, size_t p) {
    return int32_t(uint32_t(b[p]) | uint32_t(b[p + 1]) << 8 | uint32_t(b[p + 2]) << 16 |
                   uint32_t(b[p + 3]) << 24);
}
bool IdAt(const std::vector<uint8_t>& b, size_t p, const char* id) {
    return p + 4 <= b.size() && std::memcmp(b.data() + p, id, 4) == 0;
}

struct Shape {
    int pageLists = 0;    // top-level "page" lists
    int masterLayers = 0; // "layr" lists anywhere inside the first of them
};

// Counts "layr" lists inside [p, end), at any depth.
int CountLayers(const std::vector<uint8_t>& b, size_t p, size_t end) {
    int n = 0;
    // Twelve bytes are the id, the size and a list's type, so both S32At and the type check stay
    // inside the buffer.
    while (p + 12 <= end) {
        int64_t size = S32At(b, p + 4);
        if (IdAt(b, p, "LIST")) {
            // A "layr" list is counted but not entered, so one nested in another adds nothing.
            if (IdAt(b, p + 8, "layr"))
                ++n;
            else
                n += CountLayers(b, p + 12, std::min<size_t>(end, p + 8 + size));
        }
        // Chunk data is padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        p += 8 + size + (size & 1);
    }
    return n;
}

Shape ShapeOf(const std::vector<uint8_t>& b) {
    Shape shape;
    // Skips the outer RIFF header: id, size and form type, four bytes each.
    size_t p = 12;
    while (p + 12 <= b.size()) {
        int64_t size = S32At(b, p + 4);
        if (IdAt(b, p, "LIST") && IdAt(b, p + 8, "page")) {
            if (shape.pageLists++ == 0)
                shape.masterLayers = CountLayers(b, p + 12, p + 8 + size);
        }
        p += 8 + size + (size & 1);
    }
    return shape;
}

} // namespace

TEST(SampleWalk, EveryDrawingParsesWithItsPagesAndMasterLayers) {
    std::vector<fs::path> files = samples::Drawings();
    if (files.empty())
        GTEST_SKIP() << "no sample drawings in " << CDR_SAMPLES_DIR;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        Import import(riff::ReadFile(file.string()));
        ASSERT_NE(import.store(), nullptr);
        ASSERT_NE(import.parser(), nullptr);
        int16_t parsed = 0;
        try {
            parsed = import.Parse();
        } catch (const char* text) {
            ADD_FAILURE() << "read error: " << text;
            continue;
        } catch (CorelException* failure) {
            ADD_FAILURE() << "CorelException " << std::hex << failure->code;
            // The exception is thrown as a pointer, so the handler has to free it.
            delete failure;
            continue;
        }
        // A failed ASSERT ends the whole test, while the handlers above go on to the next file.
        ASSERT_EQ(parsed, 1);

        // The page lists are counted in what the parser read: the expanded
        // document when the file is compressed.
        std::vector<uint8_t> read = import.reader.tempFileUsed
                                        ? riff::ReadFile(import.reader.tempFile.GetPath())
                                        : riff::ReadFile(file.string());
        Shape shape = ShapeOf(read);
        // Keeps the subtraction below from wrapping: the first list is the master page, so three
        // lists mean two pages.
        ASSERT_GE(shape.pageLists, 1);
        EXPECT_EQ(import.store()->pageCount, uint32_t(shape.pageLists - 1));
        EXPECT_EQ(import.parser()->pageCount, uint32_t(shape.pageLists - 1));
        EXPECT_EQ(import.parser()->masterLayerCount, uint32_t(shape.masterLayers));
        EXPECT_EQ(import.store()->layerTable.Count(), shape.masterLayers);
        EXPECT_NE(import.store()->paperAttribs, nullptr);
    }
}
