// The element walk: the phases and their order, the chunks, page names, the
// end of the walk and what a failure leaves behind.
#include "plugin/DeliveryHarness.h"
#include "support/DocumentBuilder.h"

#include "host/VDError.h"
#include "host/VDMemory.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
#include "records/RecordReading.h"
#include "store/CorelSupport.h"

#include <gtest/gtest.h>

using namespace docbuild;
using namespace deliverytest;
using riff::List;

namespace {

// Master page with its two layers; a page whose first layer holds one
// rectangle and whose second holds two.
DocumentSpec TwoLayerPage(int v) {
    DocumentSpec d;
    d.version = v;
    d.pages = {{Layer(v, {Rect(v, 1)}), Layer(v, {Rect(v, 2), Rect(v, 3)})}};
    return d;
}

std::string Id(const Element* e) {
    return "id:" + std::to_string(e->GetId());
}

} // namespace

// Layers first, then the spreads: each list just before the first spread of
// its kind, in its own chunk; the master page's layers get no overrides
// (the regular list is not out yet); then the page's layers, each followed
// by its shapes, in document order; then the (empty) text flows.
TEST(DeliveryWalk, PhasesComeInDocumentOrder) {
    for (int v : {5, 7}) {
        SCOPED_TRACE(v);
        Delivery d(riff::Build(Document(TwoLayerPage(v))).bytes);
        ASSERT_TRUE(d.Run());
        const std::vector<std::string> expected = {"begin",
                                                   "CorelLayer",
                                                   "CorelLayer",
                                                   "begin",
                                                   "VDGMasterSpreadList",
                                                   "CorelMasterSpread",
                                                   "end",
                                                   "begin",
                                                   "VDGRegularSpreadList",
                                                   "CorelRegularSpread",
                                                   "CorelLayerOverrides",
                                                   "VDGDummyElement",
                                                   "VDGDummyElement",
                                                   "CorelLayerOverrides",
                                                   "VDGDummyElement",
                                                   "VDGDummyElement",
                                                   "end"};
        EXPECT_EQ(d.log, expected);
        ASSERT_EQ(d.elements.size(), 12u);
        EXPECT_EQ(Delivery::ChildClasses(d.publication.get()),
                  (std::vector<std::string>{"CorelLayoutGridSettings", "VDGFontList",
                                            "VDGArrowList", "VDGColorList", "VDGGradientList",
                                            "VDGFillList", "VDGStrokeList"}));

        // Overrides and shapes name the master layer of their place and the
        // spread just delivered; the second layer of the file comes first.
        const Element* firstLayer = d.elements[0].get();
        const Element* secondLayer = d.elements[1].get();
        const Element* spread = d.elements[5].get();
        EXPECT_EQ(d.Answer(d.elements[6].get(), "GetLayerIdRef"), Id(firstLayer));
        EXPECT_EQ(d.Answer(d.elements[6].get(), "GetPageIdRef"), Id(spread));
        EXPECT_EQ(d.Answer(d.elements[9].get(), "GetLayerIdRef"), Id(secondLayer));
        const Element* rect3 = d.elements[7]->GetChild(0);
        const Element* rect1 = d.elements[10]->GetChild(0);
        ASSERT_EQ(Delivery::ClassOf(rect3), "CorelRectangle");
        EXPECT_EQ(d.Answer(rect3, "GetLayer"), Id(firstLayer));
        EXPECT_EQ(d.Answer(rect1, "GetLayer"), Id(secondLayer));
        EXPECT_EQ(d.elements[11]->GetChildCount(), 0); // no text flows
        EXPECT_EQ(Delivery::ChildClasses(spread), std::vector<std::string>{"CorelRegularPage"});
    }
}

// Pages are named from their record, or "Page " and their number among the
// pages (the master page does not count).
TEST(DeliveryWalk, PageNames) {
    DocumentSpec d;
    d.version = 5;
    d.pages = {{Layer(5, {})}};
    d.after = {Page(5, {Layer(5, {})}, "Cover"), Page(5, {Layer(5, {})})};
    Delivery run(riff::Build(Document(d)).bytes);
    ASSERT_TRUE(run.Run());
    std::vector<std::string> names;
    for (Element* spread : run.All("CorelRegularSpread"))
        names.push_back(run.Answer(spread, "GetName"));
    EXPECT_EQ(names, (std::vector<std::string>{"str:Page 1", "str:Cover", "str:Page 3"}));
    EXPECT_EQ(run.Answer(run.One("CorelMasterSpread"), "GetName"), "null");
}

// The end runs once: later calls answer null and close no chunk again; the
// file's stream buffer and the parser's records are gone.
TEST(DeliveryWalk, EndOfTheWalkRunsOnce) {
    Delivery d(riff::Build(Document(TwoLayerPage(6))).bytes);
    ASSERT_TRUE(d.Run());
    const size_t logged = d.log.size();
    EXPECT_EQ(d.reader.GetNextElement(), nullptr);
    EXPECT_EQ(d.reader.GetNextElement(), nullptr);
    EXPECT_EQ(d.log.size(), logged);
    EXPECT_TRUE(d.reader.walkEnded);
    ASSERT_NE(d.reader.store, nullptr);
    EXPECT_EQ(d.reader.store->streamBuffer, nullptr);
    EXPECT_TRUE(d.reader.parser->resolvedStylesA.empty());
    EXPECT_TRUE(d.reader.parser->fontList.empty());
}

// A compressed document reads from a temporary file, which goes with the
// end of the walk.
TEST(DeliveryWalk, TemporaryFileGoesAtTheEnd) {
    DocumentSpec d = TwoLayerPage(7);
    d.doc = std::nullopt;
    d.paper = false;
    // The same page setup, compressed.
    d.before = {riff::Chunk("vrsn", riff::Bytes().u16(700)),
                riff::CmprList({List("doc ", {Paper(7, 2159000, 2794000)})})};
    Delivery run(riff::Build(Document(d)).bytes);
    EXPECT_EQ(run.reader.tempFileUsed, 1);
    EXPECT_EQ(TemporaryFiles("CorelFile").size(), 1u);
    ASSERT_TRUE(run.Run());
    EXPECT_TRUE(TemporaryFiles("CorelFile").empty());
    EXPECT_EQ(run.reader.tempFileUsed, 0);
}

// A file without page setup gives no publication and keeps the store; the
// walk then has nothing to deliver.
TEST(DeliveryWalk, NoPageSetupNoPublication) {
    DocumentSpec d = TwoLayerPage(5);
    d.paper = false;
    Delivery run(riff::Build(Document(d)).bytes);
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(run.publication, nullptr);
    EXPECT_NE(run.reader.store, nullptr);
    EXPECT_EQ(run.reader.GetNextElement(), nullptr);
    EXPECT_EQ(run.reader.store->streamBuffer, nullptr);
}

// Running out of memory ends the walk: the store is reset and given back,
// and every later call answers null.
TEST(DeliveryWalk, OutOfMemoryEndsTheWalk) {
    Delivery d(riff::Build(Document(TwoLayerPage(5))).bytes);
    std::unique_ptr<Element> publication(d.reader.GetPublication());
    ASSERT_NE(publication, nullptr);
    delete d.reader.GetNextElement(); // a layer
    const uint32_t references = CorelSupport::ReferenceCount();
    VDMemoryService::FailNthAllocation(1, true);
    Element* e = d.reader.GetNextElement();
    VDMemoryService::ClearFailure();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(d.reader.store, nullptr);
    EXPECT_EQ(CorelSupport::ReferenceCount(), references - 1);
    EXPECT_TRUE(d.reader.walkEnded);
    EXPECT_EQ(d.reader.GetNextElement(), nullptr);
}

TEST(DeliveryWalk, OutOfMemoryWhileParsing) {
    Delivery d(riff::Build(Document(TwoLayerPage(5))).bytes);
    VDErrorUtils::ClearGlobalErrorCode();
    VDMemoryService::FailNthAllocation(3, true);
    std::unique_ptr<Element> publication(d.reader.GetPublication());
    VDMemoryService::ClearFailure();
    EXPECT_EQ(publication, nullptr);
    EXPECT_EQ(d.reader.store, nullptr);
    // Only failures other than running out of memory are reported as error 2.
    EXPECT_NE(VDErrorUtils::GetGlobalErrorCode(), 2);
    EXPECT_EQ(d.reader.GetNextElement(), nullptr);
}

// A read error while parsing the "doc " list is reported to the host as
// error 2, with a text that names the chunk and its offset.
TEST(DeliveryWalk, ReadErrorWhileParsing) {
    DocumentSpec desc = TwoLayerPage(5);
    desc.doc = std::vector<Node>{riff::Chunk("ptrt", riff::Bytes().fill(16)).Size(-20).Tag("bad")};
    riff::Built file = riff::Build(Document(desc));
    Delivery d(file.bytes);
    VDErrorUtils::ClearGlobalErrorCode();
    EXPECT_EQ(d.reader.GetPublication(), nullptr);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), 2);
    EXPECT_EQ(std::string(VDErrorUtils::GetGlobalErrorText()),
              records::Format("the chunk at offset 0x%llx of the \"doc \" list could not be read",
                              static_cast<unsigned long long>(file.Offset("bad"))));
    EXPECT_EQ(d.reader.store, nullptr);
    EXPECT_EQ(d.reader.GetNextElement(), nullptr);
}

// Cut inside the page's second layer: the host gets the page, both layers
// and the object read whole, and one warning; no error.
TEST(DeliveryWalk, CutDocumentDeliversWhatWasReadWhole) {
    riff::Built file = riff::Build(Document(TwoLayerPage(5)));
    riff::Built cut = riff::Truncate(file, file.bytes.size() - 20);
    Delivery d(cut.bytes);
    VDErrorUtils::ClearGlobalErrorCode();
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), 0);
    EXPECT_EQ(d.All("CorelRegularSpread").size(), 1u);
    EXPECT_EQ(d.All("CorelLayerOverrides").size(), 2u);
    // Object 3 ends past the cut; 1 and 2 are whole.
    EXPECT_EQ(d.All("CorelRectangle").size(), 2u);
    ASSERT_EQ(d.warnings.size(), 1u);
    EXPECT_EQ(
        d.warnings[0].rfind(records::Format("document cut at offset 0x%zx", cut.bytes.size()), 0),
        0u)
        << d.warnings[0];
}

// One object with an impossible count among three: the host gets the other
// two and the warning that names the one left out.
TEST(DeliveryWalk, DamagedObjectIsLeftOutWithAWarning) {
    const int v = 7;
    riff::Bytes curve = objrec::Curve(v, {{0, 0}, {10, 10}}, {0, 1});
    curve.patch32(0, 100000000);
    ObjectSpec bad;
    bad.id = 2;
    bad.objectType = 3;
    bad.args = {{30, curve}};
    DocumentSpec desc;
    desc.version = v;
    desc.pages = {{Layer(v, {Rect(v, 1), Object(v, bad).Tag("bad"), Rect(v, 3)})}};
    riff::Built file = riff::Build(Document(desc));
    Delivery d(file.bytes);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(d.All("CorelRectangle").size(), 2u);
    EXPECT_TRUE(d.All("CorelBezier").empty());
    EXPECT_EQ(d.warnings,
              (std::vector<std::string>{records::Format(
                  "object record at offset 0x%llx (curve): point count 100000000 does not fit "
                  "its record; left out",
                  static_cast<unsigned long long>(file.Offset("bad")))}));
}

// A record list whose one record names itself but places its arguments far
// past its end: it cannot be read.
Node UnreadableRecord(int v) {
    objrec::LodaOptions broken;
    broken.offsets = std::vector<uint32_t>{0x7FFFFF00u, 0x7FFFFFF0u};
    return objrec::Lgob({objrec::Loda(v, 0, {{1000, NameArgument("X")}}, broken)});
}

// A page record that cannot be read at delivery (the parse steps over it)
// costs the page its name, not its place: it is named by its number, the
// walk goes on to its layers and objects, and a warning says so.
TEST(DeliveryWalk, UnreadablePageRecordAtDelivery) {
    const int v = 7;
    Node page = List(
        "page", {objrec::Flgs(0), UnreadableRecord(v), List("gobj", {Layer(v, {Rect(v, 1)})})});
    DocumentSpec d;
    d.version = v;
    d.after = {page};
    d.doc = std::nullopt;
    d.paper = false;
    d.before = {riff::Chunk("vrsn", riff::Bytes().u16(700)),
                riff::CmprList({List("doc ", {Paper(v, 2159000, 2794000)})})};
    Delivery run(riff::Build(Document(d)).bytes);
    ASSERT_TRUE(run.Run());
    ASSERT_EQ(run.All("CorelRegularSpread").size(), 1u);
    EXPECT_EQ(run.Answer(run.One("CorelRegularSpread"), "GetName"), "str:Page 1");
    EXPECT_EQ(run.All("CorelRectangle").size(), 1u);
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_EQ(run.warnings[0].rfind("page record at offset ", 0), 0u) << run.warnings[0];
    EXPECT_TRUE(TemporaryFiles("CorelFile").empty());
}

// A layer record that cannot be read at delivery leaves out that layer, with
// a warning naming it; the other layers and the objects still come.
TEST(DeliveryWalk, UnreadableLayerRecordAtDelivery) {
    const int v = 7;
    Node layer = List("layr", {objrec::Flgs(0), UnreadableRecord(v)}).Tag("layer");
    DocumentSpec d;
    d.version = v;
    d.masterLayers = std::vector<Node>{Layer(v, {}, "A"), layer, Layer(v, {}, "C")};
    d.pages = {{Layer(v, {Rect(v, 1)})}};
    riff::Built file = riff::Build(Document(d));
    Delivery run(file.bytes);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.All("CorelLayer").size(), 2u);
    EXPECT_EQ(run.All("CorelRectangle").size(), 1u);
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_EQ(run.warnings[0].rfind(
                  records::Format("layer record at offset 0x%llx could not be "
                                  "read (",
                                  static_cast<unsigned long long>(file.Offset("layer"))),
                  0),
              0u)
        << run.warnings[0];
    EXPECT_NE(run.warnings[0].find("; the layer is left out"), std::string::npos);
}
