// The element walk: the phases and their order, the chunks, page names, the
// end of the walk and what a failure leaves behind.
#include "plugin/DeliveryHarness.h"
#include "support/DocumentBuilder.h"

#include "host/VDError.h"
#include "host/VDMemory.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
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

// A read error while parsing is reported to the host as error 2.
TEST(DeliveryWalk, ReadErrorWhileParsing) {
    riff::Built file = riff::Build(Document(TwoLayerPage(5)));
    // Cut inside the first page's layer.
    riff::Built cut = riff::Truncate(file, file.bytes.size() - 20);
    Delivery d(cut.bytes);
    VDErrorUtils::ClearGlobalErrorCode();
    EXPECT_EQ(d.reader.GetPublication(), nullptr);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), 2);
    EXPECT_EQ(d.reader.store, nullptr);
    EXPECT_EQ(d.reader.GetNextElement(), nullptr);
}

// A record that cannot be read at delivery reaches the host as the read
// error; the walk does not try it again, and the file is given back.
TEST(DeliveryWalk, ReadErrorWhileDelivering) {
    const int v = 7;
    objrec::LodaOptions broken;
    broken.offsets = std::vector<uint32_t>{0x7FFFFF00u, 0x7FFFFFF0u};
    Node page =
        List("page", {objrec::Flgs(0),
                      objrec::Lgob({objrec::Loda(v, 0, {{1000, NameArgument("X")}}, broken)}),
                      List("gobj", {Layer(v, {Rect(v, 1)})})});
    DocumentSpec d;
    d.version = v;
    d.after = {page};
    d.doc = std::nullopt;
    d.paper = false;
    d.before = {riff::Chunk("vrsn", riff::Bytes().u16(700)),
                riff::CmprList({List("doc ", {Paper(v, 2159000, 2794000)})})};
    Delivery run(riff::Build(Document(d)).bytes);
    std::unique_ptr<Element> publication(run.reader.GetPublication());
    ASSERT_NE(publication, nullptr);
    bool threw = false;
    for (int i = 0; i < 100 && !threw; ++i) {
        try {
            std::unique_ptr<Element> e(run.reader.GetNextElement());
            if (!e)
                break;
        } catch (const char* text) {
            threw = true;
            EXPECT_STREQ(text, kFileReadException);
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(run.reader.GetNextElement(), nullptr);
    EXPECT_TRUE(TemporaryFiles("CorelFile").empty());
}
