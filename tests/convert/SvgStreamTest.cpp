// Pages drawn from a planned reading: the same pages as a scene kept whole
// and drawn at the end, from one reading of the drawing, and the pages
// completed before a failing import are handed out still.
#include "ProgramRun.h"
#include "convert/import/PluginModule.h"
#include "convert/svg/SvgRender.h"
#include "convert/svg/model/SvgElementReader.h"
#include "host/VDElement.h"
#include "host/VDGElements.h"
#include "host/VDIDGenerator.h"
#include "host/VDPreference.h"
#include "host/VDReader.h"
#include "support/DocumentBuilder.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

using namespace convert;

namespace {
// Fixtures are small: the plan that large drawings get is asked for
// whatever the size.
SvgOptions Streaming() {
    SvgOptions o;
    o.streamPagesFromBytes = 0;
    return o;
}

using riff::Node;

// Three pages; page 1 holds a blend (delivered after every page), page 2 a
// group, page 3 a rectangle.
std::string ThreePages(const ScratchDir& dir) {
    const int v = 7;
    enum : int32_t { kStart = 10, kEnd, kBlend, kGroup = 20, kA, kB, kLast = 30 };
    docbuild::DocumentSpec d;
    d.version = v;
    d.doc = std::vector<Node>{docbuild::LinkTable(v, {{32, {kBlend, kStart, kEnd, 0}}})};
    d.pages = {
        {docbuild::Layer(v, {docbuild::Rect(v, 1), docbuild::Rect(v, kStart),
                             docbuild::Rect(v, kEnd), docbuild::BlendGroup(v, kBlend, {}, 3)})},
        {docbuild::Layer(
            v, {docbuild::Group(v, kGroup, {docbuild::Rect(v, kA), docbuild::Rect(v, kB)})})},
        {docbuild::Layer(v, {docbuild::Rect(v, kLast)})},
    };
    std::string path = dir / "three.cdr";
    WriteBytes(path, riff::Build(docbuild::Document(d)).bytes);
    return path;
}

// The whole delivery kept in a scene, drawn once the import has ended.
class WholeScene : public ImportSink {
  public:
    explicit WholeScene(SvgScene& scene) : scene_(scene) {}
    void OnStart(const std::string& source, const std::string&) override { scene_.source = source; }
    void OnPublication(Element& e) override {
        scene_.SetPublication(SvgReadElement(e, "WINDOWS-1252"));
    }
    void OnMark(const ImportMark&) override {}
    void OnElement(Element& e) override { scene_.Add(SvgReadElement(e, "WINDOWS-1252")); }
    void OnEnd() override { scene_.Finish(); }

  private:
    SvgScene& scene_;
};

std::unique_ptr<PluginModule> Plugin() {
    return PluginModule::Load(std::string(CDR_BUILD_DIR) + "/lib/cdrimport.so");
}
} // namespace

TEST(SvgStream, PagesAsTheyComeEqualTheWholeSceneDrawnAtTheEnd) {
    ScratchDir dir;
    std::string path = ThreePages(dir);
    auto module = Plugin();
    const VDID start = VDIDGenerator::PeekNextID();

    // Every reading starts from the same id, so that the pages compare.
    std::vector<std::string> streamed;
    int readers = 0;
    ReaderFactory counted = [&] {
        ++readers;
        return module->NewReader();
    };
    RenderDrawing(
        counted, path, ImportOptions(), Streaming(),
        [&](size_t number, std::string&& svg) {
            EXPECT_EQ(number, streamed.size() + 1);
            streamed.push_back(std::move(svg));
        },
        nullptr);
    const VDID end = VDIDGenerator::PeekNextID();
    EXPECT_EQ(readers, 1) << "the drawing is read once";

    VDIDGenerator::RestartAt(start);
    SvgDrawing all = RenderDrawing(*module, path, ImportOptions(), Streaming());
    EXPECT_EQ(VDIDGenerator::PeekNextID(), end);

    VDIDGenerator::RestartAt(start);
    SvgScene scene;
    WholeScene sink(scene);
    RunImport(*module, path, ImportOptions(), sink);
    std::vector<std::string> whole = RenderSvgPages(scene, Streaming());

    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(streamed, whole);
    EXPECT_EQ(all.pages, whole);
    EXPECT_NE(whole[0].find("id=\"blend-"), std::string::npos) << whole[0];
    EXPECT_NE(whole[1].find("<g id=\"e"), std::string::npos) << whole[1];
}

// Only the page asked for is drawn, whether the scene is planned or kept
// whole: the others are counted and come empty.
TEST(SvgStream, OnlyThePageAskedForIsDrawn) {
    ScratchDir dir;
    std::string path = ThreePages(dir);
    auto module = Plugin();
    for (int64_t planFrom : {int64_t(0), std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(planFrom == 0 ? "planned" : "kept whole");
        SvgOptions options = Streaming();
        options.streamPagesFromBytes = planFrom;
        const VDID start = VDIDGenerator::PeekNextID();
        SvgDrawing all = RenderDrawing(*module, path, ImportOptions(), options);
        ASSERT_EQ(all.pages.size(), 3u);
        for (size_t page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            VDIDGenerator::RestartAt(start);
            options.onlyPage = page;
            SvgDrawing one = RenderDrawing(*module, path, ImportOptions(), options);
            ASSERT_EQ(one.pages.size(), 3u);
            for (size_t n = 1; n <= 3; ++n)
                EXPECT_EQ(one.pages[n - 1], n == page ? all.pages[n - 1] : std::string());
        }
    }
}

namespace {
// Delivers two spreads, then fails with a read error.
class FailingReader : public VDReader {
  public:
    FailingReader() {
        prefList = new VDPreferenceList();
        prefList->Add(new VDIntegerPreference(-1, 5001));
    }
    ~FailingReader() override { delete prefList; }
    int16_t CanReadStream(VDStream*) override { return 1; }
    void Reserved() override {}
    void GetFormats(Format** formats, int16_t* value) override {
        *formats = nullptr;
        *value = 0;
    }
    Element* GetPublication() override { return new VDGPublication(); }
    Element* GetNextElement() override {
        switch (call_++) {
        case 0:
        case 1:
            return new VDGRegularSpread();
        case 2:
            return new VDGRectangle();
        default:
            throw "OutOfBounds";
        }
    }

  private:
    int call_ = 0;
};
} // namespace

TEST(SvgStream, PagesCompletedBeforeAFailingImportAreHandedOutUnlessStrict) {
    ScratchDir dir;
    std::string path = dir / "d.cdr";
    WriteBytes(
        path, riff::Build(riff::Riff("CDR7", {riff::Chunk("vrsn", riff::Bytes().u16(700))})).bytes);
    ReaderFactory failing = [] { return std::unique_ptr<VDReader>(new FailingReader()); };
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        ImportOptions import;
        import.strict = strict;
        std::vector<size_t> pages;
        EXPECT_THROW(RenderDrawing(
                         failing, path, import, Streaming(),
                         [&](size_t number, std::string&& svg) {
                             EXPECT_NE(svg.find("</svg>"), std::string::npos);
                             pages.push_back(number);
                         },
                         nullptr),
                     ImportError);
        // The first page was complete when the second spread came; the
        // second never was.
        EXPECT_EQ(pages, strict ? std::vector<size_t>{} : std::vector<size_t>{1});
    }
}

// What fixtures cannot show: real drawings' blends, text flows, stories and
// references across pages, drawn from the planned reading (their
// deliveries kept in the temporary file, stories read back from it), must
// come out as the whole scene drawn at the end.
TEST(SvgStream, EverySampleDrawnPlannedEqualsTheWholeScene) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples";
    auto module = Plugin();
    SvgOptions whole;
    whole.streamPagesFromBytes = std::numeric_limits<int64_t>::max();
    ImportOptions import;
    import.pages = -1;
    size_t drawn = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".cdr" && ext != ".cdt")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const VDID start = VDIDGenerator::PeekNextID();
        SvgDrawing a, b;
        std::string failedA, failedB;
        try {
            a = RenderDrawing(*module, entry.path().string(), import, whole);
        } catch (const std::exception& e) {
            failedA = e.what();
        }
        VDIDGenerator::RestartAt(start);
        try {
            b = RenderDrawing(*module, entry.path().string(), import, Streaming());
        } catch (const std::exception& e) {
            failedB = e.what();
        }
        EXPECT_EQ(failedA, failedB);
        EXPECT_EQ(a.warnings, b.warnings);
        ASSERT_EQ(a.pages.size(), b.pages.size());
        for (size_t i = 0; i < a.pages.size(); ++i)
            EXPECT_TRUE(a.pages[i] == b.pages[i]) << "page " << i + 1 << " differs";
        drawn += a.pages.size();
    }
    EXPECT_GT(drawn, 0u);
}
