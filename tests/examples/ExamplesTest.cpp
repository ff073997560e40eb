// The example drawings of `make demo`, taken through the same programs:
// cdrexamples writes them, cdrconv probes, imports and previews them. Each
// must come out as the drawing it describes: its version, two pages with the
// shapes of each, the texts, the picture and (from version 7) the blend.
#include "ExampleRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace exampletest;

namespace {

struct ExampleCase {
    std::string file;
    int version;
    std::string formType;
    bool compressed;
};

// A failing case names its file, not the bytes of the struct.
void PrintTo(const ExampleCase& c, std::ostream* os) {
    *os << c.file;
}

const ExampleCase kExamples[] = {
    {"showcase-v5.cdr", 5, "CDR5", false},
    {"showcase-v7.cdr", 7, "CDR7", false},
    {"showcase-v9-compressed.cdr", 9, "CDR9", true},
};

// What each page holds, by element type, as the showcase lays it out.
std::map<std::string, int> ExpectedOnPage(int page, int version) {
    if (page == 1) {
        // Paper, banner, rounded rectangle; radial ellipse, arc, pie and the
        // blend's two ends (version 5: a group of three ellipses instead);
        // wave, star, dashed curve; title, subtitle, footer, eight captions.
        return {{"Rectangle", 3},     {"Ellipse", version >= 7 ? 5 : 6},
                {"Bezier", 3},        {"Group", version >= 7 ? 0 : 1},
                {"TextLocation", 11}, {"Picture", 0},
                {"Text", 0}};
    }
    // Paper, banner, six swatches and the paragraph frame; title, subtitle,
    // footer, the picture's caption, two artistic lines, two swatch labels
    // and two font lines.
    return {{"Rectangle", 9},     {"Ellipse", 0}, {"Bezier", 0}, {"Group", 0},
            {"TextLocation", 10}, {"Picture", 1}, {"Text", 1}};
}

// The elements delivered after each regular spread, counted by type, spread
// by spread; blends come after every spread and are counted apart.
struct Census {
    std::vector<std::map<std::string, int>> pages;
    int blends = 0;
};

Census Count(const Json& doc) {
    Census c;
    for (const Json& e : doc["elements"]) {
        std::string type = e.value("type", "");
        if (type == "RegularSpread") {
            c.pages.emplace_back();
        } else if (type == "Blend") {
            ++c.blends;
        } else if (!c.pages.empty()) {
            CountTypes(e, c.pages.back());
        }
    }
    return c;
}

// Every element of that type, children included.
void Collect(const Json& e, const std::string& type, std::vector<const Json*>& out) {
    if (e.value("type", "") == type)
        out.push_back(&e);
    if (e.contains("children"))
        for (const Json& c : e["children"])
            Collect(c, type, out);
}

std::vector<const Json*> All(const Json& doc, const std::string& type) {
    std::vector<const Json*> out;
    Collect(doc["publication"], type, out);
    for (const Json& e : doc["elements"])
        Collect(e, type, out);
    return out;
}

// The examples are written once for the whole program.
class Examples : public ::testing::TestWithParam<ExampleCase> {
  protected:
    static void SetUpTestSuite() {
        scratch = new Scratch();
        written = new Outcome(scratch->Start(BuiltProgram("cdrexamples"), {*scratch / "drawings"}));
    }
    static void TearDownTestSuite() {
        delete written;
        delete scratch;
    }
    std::string Drawing() const { return *scratch / ("drawings/" + GetParam().file); }

    static Scratch* scratch;
    static Outcome* written;
};
Scratch* Examples::scratch = nullptr;
Outcome* Examples::written = nullptr;

} // namespace

TEST(ExamplesProgram, WritesEachDrawingAndNamesIt) {
    Scratch s;
    Outcome run = s.Start(BuiltProgram("cdrexamples"), {s / "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> named;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        named.push_back(line);
    std::vector<std::string> expected;
    for (const ExampleCase& e : kExamples)
        expected.push_back(s / ("out/" + e.file));
    EXPECT_EQ(named, expected);
    for (const std::string& path : expected) {
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_FALSE(std::filesystem::exists(path + ".part")) << path;
    }
}

TEST(ExamplesProgram, RefusesAWrongCommandLineOrAnUnusableFolder) {
    Scratch s;
    Outcome none = s.Start(BuiltProgram("cdrexamples"), {});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("usage"), std::string::npos);

    // A file where the folder should be.
    std::ofstream(s / "taken") << "x";
    Outcome blocked = s.Start(BuiltProgram("cdrexamples"), {s / "taken"});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_NE(blocked.err.find("taken"), std::string::npos);
    EXPECT_TRUE(blocked.out.empty());
}

TEST_P(Examples, ProbesAsItsVersion) {
    ASSERT_EQ(written->exitCode, 0) << written->err;
    Outcome probe = scratch->Start(BuiltProgram("cdrconv"), {"probe", Drawing()});
    EXPECT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_EQ(probe.out, Drawing() + ": " + GetParam().formType + "\n");
    // A compressed drawing keeps its document in a "cmpr" list.
    std::string bytes = ReadAll(Drawing());
    EXPECT_EQ(bytes.find("cmpr") != std::string::npos, GetParam().compressed);
}

TEST_P(Examples, ImportsWithThePagesAndObjectsItDescribes) {
    ASSERT_EQ(written->exitCode, 0) << written->err;
    const int v = GetParam().version;
    std::string out = *scratch / (GetParam().file + ".json");
    Outcome json = scratch->Start(BuiltProgram("cdrconv"), {"json", Drawing(), "-o", out});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    Json doc = Json::parse(ReadAll(out));
    EXPECT_EQ(doc["format"], GetParam().formType);

    Census census = Count(doc);
    ASSERT_EQ(census.pages.size(), 2u);
    for (int page = 1; page <= 2; ++page)
        for (const auto& [type, n] : ExpectedOnPage(page, v))
            EXPECT_EQ(census.pages[page - 1][type], n) << "page " << page << ", " << type;
    EXPECT_EQ(census.blends, v >= 7 ? 1 : 0);

    // Both layers, named, printable, and each page overrides both.
    std::vector<std::string> layers;
    for (const Json* l : All(doc, "Layer")) {
        layers.push_back((*l)["properties"].value("Name", ""));
        EXPECT_EQ((*l)["properties"]["IsNonPrinting"], false);
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"Background", "Artwork"}));
    EXPECT_EQ(All(doc, "LayerOverrides").size(), 4u);

    // Colours of both models.
    EXPECT_FALSE(All(doc, "RGB").empty());
    EXPECT_FALSE(All(doc, "CMYK").empty());
    EXPECT_EQ(All(doc, "Gradient").size(), 2u);
}

TEST_P(Examples, KeepsItsTextsAndItsPicture) {
    ASSERT_EQ(written->exitCode, 0) << written->err;
    std::string out = *scratch / (GetParam().file + ".texts.json");
    Outcome json = scratch->Start(BuiltProgram("cdrconv"), {"json", Drawing(), "-o", out});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    Json doc = Json::parse(ReadAll(out));

    std::vector<std::string> texts;
    for (const Json* story : All(doc, "ChildStory"))
        texts.push_back((*story)["properties"]["TextStream"].value("text", ""));
    EXPECT_EQ(texts.size(), 22u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Artistic text"), texts.end());
    // The paragraph text: three paragraphs, each break kept as a carriage
    // return.
    auto paragraphs = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("Paragraph text flows", 0) == 0;
    });
    ASSERT_NE(paragraphs, texts.end());
    EXPECT_EQ(std::count(paragraphs->begin(), paragraphs->end(), '\r'), 2);
    const std::string last = "wherever it is placed.";
    ASSERT_GE(paragraphs->size(), last.size());
    EXPECT_EQ(paragraphs->substr(paragraphs->size() - last.size()), last);

    std::vector<const Json*> pictures = All(doc, "Picture");
    ASSERT_EQ(pictures.size(), 1u);
    const Json& image = (*pictures[0])["properties"]["ImageFile"];
    EXPECT_FALSE(image.contains("error")) << image.dump();
    EXPECT_EQ(image.value("width", 0), 32);
    EXPECT_EQ(image.value("height", 0), 32);
}

TEST_P(Examples, HasAPreviewForThumbnails) {
    ASSERT_EQ(written->exitCode, 0) << written->err;
    std::string png = *scratch / (GetParam().file + ".png");
    Outcome thumb = scratch->Start(BuiltProgram("cdrconv"), {"thumbnail", Drawing(), "-o", png});
    ASSERT_EQ(thumb.exitCode, 0) << thumb.err;
    std::string bytes = ReadAll(png);
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The header's size: a sixth of the letter page.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), 102u);
    EXPECT_EQ(be32(20), 132u);
}

TEST_P(Examples, DrawsBothPagesAsSvg) {
    ASSERT_EQ(written->exitCode, 0) << written->err;
    std::string dir = *scratch / (GetParam().file + ".svg");
    Outcome svg =
        scratch->Start(BuiltProgram("cdrconv"), {"svg", Drawing(), "--all-pages", "-o", dir});
    ASSERT_EQ(svg.exitCode, 0) << svg.err;
    // Nothing of the drawing is left out with a warning.
    EXPECT_EQ(svg.err, "");
    std::string stem = std::filesystem::path(GetParam().file).stem().string();
    std::string first = ReadAll(dir + "/" + stem + "-1.svg");
    std::string second = ReadAll(dir + "/" + stem + "-2.svg");
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + stem + "-3.svg"));
    EXPECT_NE(first.find("Shapes, paint and"), std::string::npos);
    EXPECT_NE(second.find("Text and pictures"), std::string::npos);
    EXPECT_NE(second.find("<image"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Showcase, Examples, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<ExampleCase>& example) {
                             return "v" + std::to_string(example.param.version);
                         });
