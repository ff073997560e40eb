// Damaged and cut drawings: a record that cannot be read is left out with a
// warning and the walk goes on where the list sizes point; a drawing cut short
// keeps everything read whole before the cut.
#include "parse/ImportHarness.h"
#include "support/DocumentBuilder.h"
#include "support/WarningRecorder.h"

#include "host/VDError.h"
#include "io/CorelException.h"
#include "records/RecordReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace docbuild;
using namespace parsetest;

namespace {

constexpr uint32_t kPage = 1, kLayer = 2, kObject = 3, kGroupEnd = 4, kGroupStart = 5;

std::string Hex(int64_t offset) {
    return records::Format("0x%llx", static_cast<unsigned long long>(offset));
}

// The file ids of the object entries, in table order.
std::vector<uint32_t> ObjectIds(CorelSupport* store) {
    std::vector<uint32_t> ids;
    for (const Entry& e : DocumentEntries(store))
        if (e.kind == kObject)
            ids.push_back(e.id);
    return ids;
}

size_t CountKind(CorelSupport* store, uint32_t kind) {
    std::vector<uint32_t> kinds = DocumentKinds(store);
    return size_t(std::count(kinds.begin(), kinds.end(), kind));
}

// A curve whose point count is far more than its argument holds.
Node BadCurve(int v, int32_t id) {
    riff::Bytes curve = objrec::Curve(v, {{0, 0}, {10, 10}}, {0, 1});
    curve.patch32(0, 100000000);
    ObjectSpec bad;
    bad.id = id;
    bad.objectType = 3;
    bad.args = {{30, curve}};
    return Object(v, bad);
}

} // namespace

class DamagedRecord : public ::testing::TestWithParam<int> {};

// The middle object of three claims 10^8 points: it alone is left out, and
// the warning says which record, of what, and why.
TEST_P(DamagedRecord, BadCountInTheMiddleObjectOfThree) {
    const int v = GetParam();
    DocumentSpec d;
    d.version = v;
    d.pages = {{Layer(v, {Rect(v, 1), BadCurve(v, 2).Tag("bad"), Rect(v, 3)})}};
    riff::Built file = riff::Build(Document(d));
    WarningRecorder warnings;
    Import import(file.bytes);
    ASSERT_EQ(import.Parse(), 1);
    EXPECT_EQ(ObjectIds(import.store()), (std::vector<uint32_t>{3, 1}));
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_EQ(warnings.texts[0], "object record at offset " + Hex(file.Offset("bad")) +
                                     " (curve): point count 100000000 does not fit its "
                                     "record; left out");
}

// The same inside a group: the group keeps its other members and its start
// and end entries.
TEST_P(DamagedRecord, BadMemberOfAGroup) {
    const int v = GetParam();
    DocumentSpec d;
    d.version = v;
    d.pages = {{Layer(v, {Group(v, 10, {Rect(v, 1), BadCurve(v, 2), Rect(v, 3)}), Rect(v, 4)})}};
    WarningRecorder warnings;
    Import import(riff::Build(Document(d)).bytes);
    ASSERT_EQ(import.Parse(), 1);
    EXPECT_EQ(ObjectIds(import.store()), (std::vector<uint32_t>{4, 3, 1}));
    EXPECT_EQ(CountKind(import.store(), kGroupStart), 1u);
    EXPECT_EQ(CountKind(import.store(), kGroupEnd), 1u);
    EXPECT_EQ(warnings.texts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Versions, DamagedRecord, ::testing::Values(5, 6, 7, 8, 9, 10));

// Damage that is no single object: a chunk whose size leads backwards ends
// its layer (the rest of the layer is lost, and said to be), groups nested
// past the limit lose the group that goes too deep. The pages go on.
TEST(DamagedWalk, TheWalkGoesOnAfterTheDamage) {
    struct Case {
        const char* name;
        Node damagedLayer;
        const char* warning; // the start of it
        std::vector<uint32_t> objects;
    };
    const int v = 6;
    Node deep = Rect(v, 1);
    for (int depth = 0; depth < kMaxNestingDepth + 1; ++depth)
        deep = Group(v, depth + 2, {deep});
    Case cases[] = {
        {"chunk in a page layer seeks backwards",
         Layer(v, {Rect(v, 7), riff::Chunk("usdn", riff::Bytes().fill(4)).Size(-16), Rect(v, 8)}),
         "layer at offset ",
         {7, 9}},
        {"groups nested past the limit",
         Layer(v, {deep, Rect(v, 8)}),
         "group list at offset ",
         {8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentSpec d;
        d.version = v;
        d.pages = {{c.damagedLayer}, {Layer(v, {Rect(v, 9)})}};
        WarningRecorder warnings;
        Import import(riff::Build(Document(d)).bytes);
        ASSERT_EQ(import.Parse(), 1);
        EXPECT_EQ(import.store()->pageCount, 2u);
        std::vector<uint32_t> ids = ObjectIds(import.store());
        // The deep group keeps what it read before the limit, never the
        // group past it.
        std::vector<uint32_t> kept;
        for (uint32_t id : ids)
            if (id == 7 || id == 8 || id == 9)
                kept.push_back(id);
        EXPECT_EQ(kept, c.objects);
        EXPECT_EQ(CountKind(import.store(), kGroupStart), CountKind(import.store(), kGroupEnd));
        ASSERT_EQ(warnings.texts.size(), 1u);
        EXPECT_EQ(warnings.texts[0].rfind(c.warning, 0), 0u) << warnings.texts[0];
    }
}

// A drawing cut anywhere inside its last page: the parse succeeds, every
// earlier page is there, the last page holds exactly the objects whose lists
// end before the cut, and one warning names the cut.
TEST(CutDocument, CutAnywhereInTheLastPage) {
    for (int v : {5, 7}) {
        SCOPED_TRACE(v);
        DocumentSpec d;
        d.version = v;
        d.pages = {{Layer(v, {Rect(v, 1), Rect(v, 2)})},
                   {Layer(v, {Rect(v, 11).Tag("a"), Group(v, 20, {Rect(v, 12).Tag("b")}).Tag("g"),
                              Rect(v, 13).Tag("c")})
                        .Tag("layer")}};
        riff::Built whole = riff::Build(Document(d));
        auto endOf = [&](const char* tag) {
            int64_t at = whole.Offset(tag);
            const std::vector<uint8_t>& b = whole.bytes;
            int32_t size = int32_t(b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | b[at + 7] << 24);
            return at + 8 + size;
        };
        for (int64_t cut = whole.Offset("layer") + 1; cut < int64_t(whole.bytes.size()); ++cut) {
            SCOPED_TRACE(cut);
            WarningRecorder warnings;
            Import import(riff::Truncate(whole, size_t(cut)).bytes);
            ASSERT_EQ(import.Parse(), 1);
            EXPECT_EQ(import.store()->pageCount, 2u);
            // Page by page, each page's objects newest first, as the table
            // keeps them.
            std::vector<uint32_t> expected = {2, 1};
            if (endOf("c") <= cut)
                expected.push_back(13);
            if (endOf("b") <= cut)
                expected.push_back(12);
            if (endOf("a") <= cut)
                expected.push_back(11);
            EXPECT_EQ(ObjectIds(import.store()), expected);
            // A group cut short keeps its start and end entries.
            EXPECT_EQ(CountKind(import.store(), kGroupStart), CountKind(import.store(), kGroupEnd));
            EXPECT_EQ(CountKind(import.store(), kPage), 2u);
            ASSERT_EQ(warnings.texts.size(), 1u);
            EXPECT_EQ(warnings.texts[0].rfind("document cut at offset " + Hex(cut), 0), 0u)
                << warnings.texts[0];
        }
    }
}

// Damage before the pages still refuses the drawing, with a reason that
// names the chunk and its offset.
TEST(CutDocument, DamageInTheDocListNamesItsChunk) {
    DocumentSpec d;
    d.version = 6;
    d.doc = std::vector<Node>{riff::Chunk("ptrt", riff::Bytes().fill(16)).Size(-20).Tag("bad")};
    d.pages = {{Layer(6, {Rect(6, 1)})}};
    riff::Built file = riff::Build(Document(d));
    Import import(file.bytes);
    std::string error = "no error";
    try {
        import.Parse();
    } catch (const char* text) {
        error = text;
    }
    EXPECT_EQ(error, kFileReadException);
    EXPECT_EQ(import.parser()->failure, "the chunk at offset " + Hex(file.Offset("bad")) +
                                            " of the \"doc \" list could not be read");
}

// Whatever field of the middle object's text record claims a huge value (a
// character count, a frame count, an offset; 0x7fff as 16 bits, 0x7fff7fff
// as 32), the objects around it are kept and the drawing is not refused.
// (A negative count stays what it always was: an allocation that cannot be
// served, which ends the import.)
TEST(DamagedRecordText, AnyHugeFieldInTheTextOfTheMiddleObject) {
    for (int v : {5, 6, 7, 8}) {
        SCOPED_TRACE(v);
        ObjectSpec text;
        text.id = 2;
        text.objectType = 4;
        text.args = {{30, riff::Bytes().fill(v == 5 ? 4 : 8)}};
        text.chunks = {Text(v, {2}, "Hello").Tag("text")};
        DocumentSpec d;
        d.version = v;
        d.pages = {{Layer(v, {Rect(v, 1), Object(v, text), Rect(v, 3)})}};
        riff::Built whole = riff::Build(Document(d));
        int64_t from = whole.DataOffset("text");
        const std::vector<uint8_t>& b = whole.bytes;
        int64_t size =
            int64_t(b[from - 4] | b[from - 3] << 8 | b[from - 2] << 16 | b[from - 1] << 24);
        for (int64_t at = from; at + 4 <= from + size; ++at) {
            SCOPED_TRACE(at);
            riff::Built broken = whole;
            for (int i = 0; i < 4; ++i)
                broken.bytes[at + i] = i % 2 ? 0x7F : 0xFF;
            Import import(broken.bytes);
            int16_t parsed = 0;
            try {
                parsed = import.Parse();
            } catch (CorelException* negativeCount) {
                // An unaligned patch can still make a 16-bit count negative.
                delete negativeCount;
                continue;
            }
            ASSERT_EQ(parsed, 1);
            std::vector<uint32_t> ids = ObjectIds(import.store());
            EXPECT_NE(std::find(ids.begin(), ids.end(), 1u), ids.end());
            EXPECT_NE(std::find(ids.begin(), ids.end(), 3u), ids.end());
        }
    }
}

// Cut inside the header of the first "page" list: the drawing keeps its
// resources and has no pages.
TEST(CutDocument, CutBeforeTheFirstPage) {
    DocumentSpec d;
    d.version = 5;
    d.pages = {{Layer(5, {Rect(5, 1)})}};
    riff::Built whole = riff::Build(Document(d));
    const std::vector<uint8_t>& b = whole.bytes;
    const std::string page = "page";
    auto it = std::search(b.begin(), b.end(), page.begin(), page.end());
    ASSERT_NE(it, b.end());
    int64_t listAt = (it - b.begin()) - 8;
    WarningRecorder warnings;
    Import import(riff::Truncate(whole, size_t(listAt + 6)).bytes);
    ASSERT_EQ(import.Parse(), 1);
    EXPECT_NE(import.store()->paperAttribs, nullptr);
    EXPECT_EQ(import.store()->documentTable.Count(), 0);
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_EQ(warnings.texts[0], "document cut at offset " + Hex(listAt + 6) +
                                     ": the chunk at offset " + Hex(listAt) +
                                     " runs past it and is left out");
}

// A wrong size in a chunk whose value the object walk reads by what it
// holds (the id, the flags): the walk goes on where the value ends. The
// object and those around it are kept, with no warning; a size that pointed
// past the document would otherwise lose the rest of the drawing unsaid.
TEST(DamagedRecord, AWrongSizeInAnIdOrFlagsChunkIsReadPast) {
    for (int v : {5, 7}) {
        for (size_t child : {size_t(0), size_t(1)}) { // "spnd", "flgs"
            for (int64_t size : {int64_t(0), int64_t(1), int64_t(0x7000000)}) {
                SCOPED_TRACE(testing::Message() << v << " chunk " << child << " size " << size);
                Node middle = Rect(v, 2);
                middle.children[child].Size(size);
                DocumentSpec d;
                d.version = v;
                d.pages = {{Layer(v, {Rect(v, 1), middle, Rect(v, 3)})}};
                WarningRecorder warnings;
                Import import(riff::Build(Document(d)).bytes);
                ASSERT_EQ(import.Parse(), 1);
                EXPECT_EQ(ObjectIds(import.store()), (std::vector<uint32_t>{3, 2, 1}));
                EXPECT_TRUE(warnings.texts.empty()) << warnings.texts[0];
            }
        }
    }
}

// A drawing that gives no publication says which list stopped it, through
// the host's error text.
TEST(CutDocument, NoPageSetupNamesTheListThatLacksIt) {
    struct Case {
        const char* what;
        bool docList;
        std::string expected; // with %llx for the offset of the "doc " list
    } cases[] = {
        {"no page setup", true,
         "the \"doc \" list at offset %s holds no page setup (\"mcfg\" chunk)"},
        {"no \"doc \" list", false, "the document has no \"doc \" list (it ends at offset %s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentSpec d;
        d.version = 7;
        d.paper = false;
        if (c.docList)
            d.doc = std::vector<Node>{FontTable(7, {{1, "Arial"}})};
        else
            d.doc.reset();
        d.pages = {{Layer(7, {Rect(7, 1)})}};
        std::vector<uint8_t> bytes = riff::Build(Document(d)).bytes;
        // The "doc " list follows the RIFF header; the document ends with the file.
        std::string offset = c.docList ? Hex(12) : Hex(int64_t(bytes.size()));
        std::string expected = c.expected;
        expected.replace(expected.find("%s"), 2, offset);
        VDErrorUtils::ClearGlobalErrorCode();
        Import import(bytes);
        ASSERT_EQ(import.Parse(), 1);
        EXPECT_EQ(import.parser()->failure, expected);
        EXPECT_EQ(std::string(VDErrorUtils::GetGlobalErrorText()), expected);
        VDErrorUtils::ClearGlobalErrorCode();
    }
}
