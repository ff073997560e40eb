// Every resource record of the real drawings, read with the reader of its
// version: nothing may fail, the readers must stay inside their chunks, and
// the values must be ones a drawing program would write.
#include "ResourceHarness.h"
#include "support/Samples.h"

#include "io/Compressed.h"
#include "records/Fill.h"
#include "records/Font.h"
#include "records/Outline.h"
#include "records/PageSetup.h"
#include "records/Style.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace {

// One resource chunk found in a drawing: the buffer that holds it (the file
// or an expanded compressed list) and where its id stands.
struct Found {
    // Borrowed: it points at the test's file vector or at an entry of Walker::expanded, so a Found
    // must not outlive either of them.
    const std::vector<uint8_t>* buffer;
    // The four-byte id stands here, the size at offset + 4, the content at offset + 8. A list has
    // its type at offset + 8 and its content at offset + 12.
    int64_t offset;
    // For a style sheet this is the list type "stlt", not "LIST", so the test can choose a reader
    // by this string alone.
    std::string id;
};

// Collects the wanted chunks of one drawing, going down through lists and expanding compressed
// ones on the way. The results point into the walked buffers, so the walker and the file must both
// live until the records are read.
class Walker {
  public:
    std::vector<Found> found;
    // Expanded compressed lists; a deque-like list so pointers stay valid.
    std::vector<std::unique_ptr<std::vector<uint8_t>>> expanded;

    // The version decides how a "stlt" list is treated: from 7 on it is recorded whole, before
    // that it is walked like another list.
    explicit Walker(int version) : version_(version) {}

    // A failing ASSERT returns from the current call alone. After a failure deeper down, the loops
    // above it go on with their next chunk, while the test is already marked as failed.
    void Walk(const std::vector<uint8_t>& b, int64_t start, int64_t end, int depth) {
        // Bounds the recursion, so that wrongly nested lists fail the test instead of using up the
        // stack.
        ASSERT_LT(depth, 64);
        int64_t p = start;
        // A chunk header takes 8 bytes; a shorter rest at the end of a list is left alone.
        while (p + 8 <= end) {
            std::string id(reinterpret_cast<const char*>(&b[p]), 4);
            int32_t size;
            std::memcpy(&size, &b[p + 4], 4);
            // A negative size would stop the walk or turn it back: with -8 the step at the end of
            // the loop is 8 - 8 + 0 = 0, and the same chunk would be met forever.
            ASSERT_GE(size, 0) << id << " at " << p;
            if ((id == "LIST" || id == "RIFF") && p + 12 <= end) {
                std::string type(reinterpret_cast<const char*>(&b[p + 8]), 4);
                int32_t expandedSize = 0;
                // If the list is too short to hold this field, expandedSize keeps its 0 and the
                // list counts as empty.
                if (type == "cmpr" && p + 20 <= end)
                    std::memcpy(&expandedSize, &b[p + 16], 4);
                if (type == "cmpr" && expandedSize == 0) {
                    // An empty compressed list: nothing to walk.
                } else if (type == "cmpr") {
                    // The vector lives on the heap behind its own pointer, so its address stays
                    // the same when the list of expanded blocks grows.
                    auto block = std::make_unique<std::vector<uint8_t>>();
                    // The size field leaves out the 8 bytes of id and size, so size + 8 covers the
                    // list from its id on.
                    ASSERT_EQ(ExpandCmprListToBuffer(&b[p], size + 8, block.get()), 0)
                        << "cmpr at " << p << " depth " << depth;
                    // Taken before the move below, which leaves the local pointer null; the
                    // reference goes on naming the same vector.
                    const std::vector<uint8_t>& inner = *block;
                    expanded.push_back(std::move(block));
                    // Expanded data starts directly with a chunk, so this walk begins at 0 and not
                    // behind a 12-byte list header.
                    Walk(inner, 0, static_cast<int64_t>(inner.size()), depth + 1);
                } else if (type == "stlt" && version_ >= 7) {
                    // Not walked into: one call of the style list reader takes the whole sheet,
                    // and the test enters it behind the list type.
                    found.push_back({&b, p, type});
                } else {
                    // The end is cut to that of the enclosing list, so a list that claims too much
                    // cannot lead the walk out of its parent.
                    Walk(b, p + 12, std::min<int64_t>(end, p + 8 + size), depth + 1);
                }
            } else if (kWanted.count(id)) {
                found.push_back({&b, p, id});
            }
            // Chunks start at even distances, so an odd size is followed by a pad byte: size 5
            // moves on by 8 + 5 + 1 = 14.
            p += 8 + size + (size & 1);
        }
    }

  private:
    int version_;
    const std::set<std::string> kWanted = {"outl", "fill", "fild", "arrw", "font",
                                           "styd", "mcfg", "guid", "lnkt"};
};

// Accepts bytes from 0x20 up, including those above 0x7F that accented letters use. The cast
// matters where char is signed: 0xE9 would be negative there and count as a control character. An
// empty text passes; a null pointer must not be given.
bool Printable(const char* text) {
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20)
            return false;
    return true;
}

// The first position after the chunk, pad byte included: a chunk at 100 with size 5 ends at 114.
// The readers are measured against this, so one that is to end exactly here must also step over
// the pad byte.
int64_t ChunkEnd(const Found& f) {
    int32_t size;
    std::memcpy(&size, &(*f.buffer)[f.offset + 4], 4);
    return f.offset + 8 + size + (size & 1);
}

TEST(ResourceSamples, EveryResourceRecordOfTheRealDrawings) {
    CDR_SKIP_WITHOUT_SAMPLES();
    std::filesystem::path dir(samples::Dir());
    // Counts by chunk id, and under made-up keys such as "fountain" for what the readers found
    // inside. A key not met reads as 0 at the end of the test and fails there.
    std::map<std::string, int> seen;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string ext = entry.path().extension().string();
        // The comparison minds upper and lower case, so a file ending in ".CDR" is passed over.
        if (ext != ".cdr" && ext != ".cdt" && ext != ".pat")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<uint8_t> file = riff::ReadFile(entry.path().string());
        // The walk starts behind the 12 bytes of the outer RIFF header, so a file must have at
        // least those.
        ASSERT_GE(file.size(), 12u);
        int version = samples::Version(file);
        ASSERT_GE(version, 6);
        ASSERT_LE(version, 9);
        // Made anew for each file and kept through the loop below, because the found records point
        // into its expanded blocks.
        Walker w(version);
        w.Walk(file, 12, static_cast<int64_t>(file.size()), 0);
        for (const Found& f : w.found) {
            SCOPED_TRACE(::testing::Message() << f.id << " at " << f.offset);
            ++seen[f.id];
            // A fresh reader for each record, so that a position or state left by one cannot help
            // or harm the next.
            ResourceReader r(version, *f.buffer);
            Corel5StructReader* reader = r.reader();
            int64_t end = ChunkEnd(f);
            if (f.id == "outl") {
                // This reader takes the chunk size itself, so it is entered at the size field, 4
                // bytes behind the id.
                r.At(f.offset + 4);
                Outline* o = nullptr;
                reader->ReadOutline(&o);
                // The reader hands over a raw pointer. Owning it at once frees the record even
                // when an ASSERT further down leaves the test.
                std::unique_ptr<Outline> owned(o);
                // The record may end before its chunk does, but reading past the end would mean
                // that fields were taken from the next chunk.
                EXPECT_LE(r.Position(), end);
                EXPECT_LE(o->dashCount, 10);
                EXPECT_GE(o->width, 0.0);
                EXPECT_LT(o->width, 2000.0);
            } else if (f.id == "fill" || f.id == "fild") {
                r.At(f.offset + 4);
                FillBase* fill = nullptr;
                reader->ReadFill(&fill);
                std::unique_ptr<FillBase> owned(fill);
                EXPECT_LE(r.Position(), end);
                // A null fill gives a null cast and fails the next branch too, so it is counted
                // neither as a fountain nor as a uniform fill.
                if (auto* g = dynamic_cast<FillGradient*>(fill)) {
                    ++seen["fountain"];
                    EXPECT_GE(g->stopCount, 2);
                    // Some drawings leave junk in the upper halves of the
                    // gradient type and the stop positions; the lower halves
                    // show whether the fields were found at their offsets.
                    EXPECT_LE(g->gradientType & 0xFFFF, 4u);
                    for (const GradLength& stop : g->stops)
                        EXPECT_LE(stop.position & 0xFFFF, 100);
                } else if (fill) {
                    ++seen["uniform"];
                }
            } else if (f.id == "arrw") {
                r.At(f.offset + 4);
                Arrow* a = nullptr;
                reader->ReadArrow(&a);
                std::unique_ptr<Arrow> owned(a);
                EXPECT_EQ(r.Position(), end); // the arrow reader ends at its chunk's end
                EXPECT_GT(a->pointCount, 0);
                EXPECT_EQ(a->points.size(), static_cast<size_t>(a->pointCount));
            } else if (f.id == "font") {
                r.At(f.offset + 4);
                Font* font = nullptr;
                reader->ReadFont(&font);
                std::unique_ptr<Font> owned(font);
                EXPECT_EQ(r.Position(), end);
                // An ASSERT, because strlen on a null name would crash. It leaves the whole test,
                // so the drawings after this one are not read.
                ASSERT_NE(font->fontName, nullptr);
                EXPECT_GT(std::strlen(font->fontName), 0u);
                EXPECT_TRUE(Printable(font->fontName)) << font->fontName;
            } else if (f.id == "styd") {
                r.At(f.offset + 4);
                CRStyle* style = nullptr;
                reader->ReadStyle(&style);
                std::unique_ptr<CRStyle> owned(style);
                EXPECT_LE(r.Position(), end);
                if (style->styleName) {
                    EXPECT_TRUE(Printable(style->styleName)) << style->styleName;
                }
                if (style->font) {
                    // Stricter than the check for sheet styles below, which lets a size of 0 pass.
                    EXPECT_GT(style->font->fontSize, 0.0);
                    EXPECT_LT(style->font->fontSize, 5000.0);
                }
            } else if (f.id == "stlt") {
                // Entered behind id, size and list type, 12 bytes in, unlike the chunk readers
                // that start at the size field.
                r.At(f.offset + 12);
                StyleList* list = nullptr;
                EXPECT_EQ(reader->ReadStyleList(&list), 1);
                std::unique_ptr<StyleList> owned(list);
                EXPECT_EQ(r.Position(), end);
                ASSERT_GT(list->styleCount, 0);
                // The ids are gathered in a pass of their own, since a style may name a parent
                // that stands later in the sheet.
                std::set<uint32_t> ids;
                for (const CRStyle* s : list->styles)
                    ids.insert(s->styleId);
                for (const CRStyle* s : list->styles) {
                    ++seen["sheet style"];
                    EXPECT_GE(s->styleKind, 1u);
                    EXPECT_LE(s->styleKind, 3u);
                    EXPECT_TRUE(Printable(s->styleName)) << s->styleName;
                    if (s->parentStyleId != kStyleNoParent) {
                        EXPECT_TRUE(ids.count(s->parentStyleId)) << s->parentStyleId;
                    }
                    if (s->font) {
                        EXPECT_GE(s->font->fontSize, 0.0);
                        EXPECT_LT(s->font->fontSize, 5000.0);
                    }
                }
            } else if (f.id == "mcfg") {
                r.At(f.offset + 4);
                PaperAttribs* paper = nullptr;
                reader->ReadPaperAttribs(&paper);
                std::unique_ptr<PaperAttribs> owned(paper);
                EXPECT_EQ(r.Position(), end);
                EXPECT_GT(paper->pageWidth, 10.0);
                EXPECT_LT(paper->pageWidth, 20000.0);
                EXPECT_GT(paper->pageHeight, 10.0);
                EXPECT_LT(paper->pageHeight, 20000.0);
            } else if (f.id == "guid") {
                // Guides and links are entered at their content, 8 bytes in: these two readers do
                // not take the size field.
                r.At(f.offset + 8);
                Guides* g = nullptr;
                reader->ReadGuides(&g);
                std::unique_ptr<Guides> owned(g);
                EXPECT_LE(r.Position(), end);
                for (const GuideData& guide : g->guideList) {
                    EXPECT_GE(guide.angle, -360.0);
                    EXPECT_LE(guide.angle, 360.0);
                }
            } else if (f.id == "lnkt") {
                r.At(f.offset + 8);
                LinkStruct* links = nullptr;
                reader->ReadLinkStruct(&links);
                std::unique_ptr<LinkStruct> owned(links);
                EXPECT_LE(r.Position(), end);
            }
        }
    }
    // The walk really met the records it is about.
    // (No sample has an arrow head; the fixtures cover those.)
    for (const char* id :
         {"outl", "font", "styd", "stlt", "mcfg", "uniform", "fountain", "sheet style"})
        EXPECT_GT(seen[id], 0) << id;
}

} // namespace
