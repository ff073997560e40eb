// cdrconv json on real drawings and on broken ones, run as a user runs it.
#include "ProgramRun.h"
#include "host/VDGElements.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

using namespace convert;

using Json = nlohmann::ordered_json;

namespace {
// Checks what every import must look like and counts the element types.
void CheckElement(const Json& e, std::set<VDID>& ids, std::map<std::string, int>& types) {
    // ordered_json keeps keys in the order they were written, so the comparison below pins their
    // order as well as their presence: a missing, extra or moved key fails.
    std::vector<std::string> keys;
    for (const auto& [k, v] : e.items())
        keys.push_back(k);
    // ASSERT returns from this call only. The failing element's id then stays out of ids and its
    // children go unvisited, while the caller carries on with the next element.
    ASSERT_EQ(keys, (std::vector<std::string>{"id", "type", "class", "properties", "children"}))
        << e.dump();
    std::string type = e["type"];
    // The document leaves the prefix off the type: "Layer" is looked up as "VDGLayer".
    EXPECT_NE(VDGClassRegistry::Find(("VDG" + type).c_str()), nullptr) << type;
    // CheckDocument passes the same set for the publication and the elements, so an id must be
    // unique across the whole document. The filled set later decides which references are valid.
    EXPECT_TRUE(ids.insert(e["id"].get<VDID>()).second) << "id " << e["id"] << " twice";
    ++types[type];
    for (const Json& child : e["children"])
        CheckElement(child, ids, types);
}

// What CheckDocument counted: types covers elements at every depth, pictures the properties with a
// "file" key, streams those with a "stream" key.
struct Summary {
    std::map<std::string, int> types;
    int pictures = 0;
    int streams = 0;
};

// Every reference in a value ({"ref": n}, {"refs": [...]}, at any depth)
// names an element of the document, or is null for "none".
void CheckReferences(const Json& v, const std::set<VDID>& ids, const std::string& where) {
    if (v.is_array()) {
        for (const Json& item : v)
            CheckReferences(item, ids, where);
        return;
    }
    if (!v.is_object())
        return;
    for (const auto& [k, item] : v.items()) {
        // A null "ref" fails this condition and ends up in the last branch, where the recursive
        // call returns at once because null is neither array nor object.
        if (k == "ref" && !item.is_null())
            EXPECT_TRUE(ids.count(item.get<VDID>())) << where << " names no element: " << v.dump();
        else if (k == "refs")
            for (const Json& r : item)
                EXPECT_TRUE(ids.count(r.get<VDID>())) << where << " names no element: " << r;
        else
            CheckReferences(item, ids, where);
    }
}

// Needs the complete id set, so it runs only after CheckElement has walked the whole document: a
// reference may name an element that comes later.
void CheckElementReferences(const Json& e, const std::set<VDID>& ids) {
    std::string where = "element " + e["id"].dump();
    for (const auto& [name, v] : e["properties"].items())
        CheckReferences(v, ids, where + " " + name);
    for (const Json& child : e["children"])
        CheckElementReferences(child, ids);
}

// Works in three passes: collect ids and types, look into the property values, then resolve
// references against the finished set. The checks here are EXPECTs, so the counts are returned
// even after a failure.
Summary CheckDocument(const Json& doc, const std::string& source, const std::string& format) {
    Summary s;
    EXPECT_EQ(doc["source"], source);
    EXPECT_EQ(doc["format"], format);
    EXPECT_EQ(doc["publication"]["type"], "Publication");
    std::set<VDID> ids;
    CheckElement(doc["publication"], ids, s.types);
    // Depth of open chunks. The markers begin, end, end give 1, 0, -1, and the third one fails.
    int open = 0;
    for (const Json& e : doc["elements"]) {
        if (e.contains("chunk")) {
            open += e["chunk"] == "begin" ? 1 : -1;
            EXPECT_GE(open, 0) << "a chunk ends that never began";
            continue;
        }
        // A referral has no id of its own. Only its form is checked here; its target is looked up
        // in the last loop, when ids is complete.
        if (e.contains("referral")) {
            EXPECT_TRUE(e["referral"].is_number_unsigned());
            continue;
        }
        CheckElement(e, ids, s.types);
    }
    // Pictures are embedded, and texts decoded, in every value.
    std::function<void(const Json&)> values = [&](const Json& e) {
        // Chunk markers and referrals carry no properties, so they drop out here.
        if (!e.contains("properties"))
            return;
        for (const auto& [name, v] : e["properties"].items()) {
            if (v.is_object() && v.contains("file")) {
                ++s.pictures;
                EXPECT_FALSE(v.contains("error")) << v.dump();
                // rfind with position 0 can match only at the start, which makes this a prefix
                // test.
                EXPECT_EQ(v["image"].get<std::string>().rfind("data:image/png;base64,", 0), 0u);
            }
            if (v.is_object() && v.contains("stream")) {
                ++s.streams;
                EXPECT_TRUE(v["text"].is_string());
            }
        }
        for (const Json& c : e["children"])
            values(c);
    };
    values(doc["publication"]);
    for (const Json& e : doc["elements"])
        values(e);

    CheckElementReferences(doc["publication"], ids);
    for (const Json& e : doc["elements"]) {
        // Chunk markers have neither key and pass through both branches.
        if (e.contains("referral"))
            EXPECT_TRUE(ids.count(e["referral"].get<VDID>())) << "referral " << e["referral"];
        else if (e.contains("id"))
            CheckElementReferences(e, ids);
    }
    return s;
}

class JsonCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        samples = SamplesDir();
        // Skipping in SetUp keeps the test body from running, so the tests may take samples as
        // non-empty.
        if (samples.empty())
            GTEST_SKIP() << "no samples folder";
    }
    // Runs with its own temporary folder, which must be empty afterwards.
    ProgramResult Run(const std::vector<std::string>& args) {
        ProgramResult r = RunCdrconvProgram(args, {{"TMPDIR", tmp.Path()}});
        EXPECT_EQ(tmp.List(), std::vector<std::string>{}) << "left in the temporary folder";
        return r;
    }
    // The program's temporary folder and the folder for results are kept apart, otherwise an
    // output file would count as a leftover in Run.
    std::string samples;
    ScratchDir tmp;
    ScratchDir out;
};

TEST_F(JsonCommand, SamplesOfEachVersionImportWhole) {
    // The format is compared exactly, upper and lower case included. The two flags say whether at
    // least one picture or text stream is expected, not how many.
    struct Case {
        const char* file;
        const char* format;
        bool pictures;
        bool text;
    };
    std::vector<Case> cases = {
        {"v6-tutorial-TEXT.cdr", "CDR6", false, true},
        {"v6-tutorial-CLRLIMIT.cdr", "CDR6", true, false},
        {"v7-clipart-CAR004.cdr", "CDR7", false, false}, // compressed
        {"v7-template-MENUS-ITALIAN.cdt", "CDR7", true, true},
        {"v8-appart-home.cdr", "CDR8", false, true},
        {"v9-lowercase-form-CDX4JX.cdr", "CDr9", false, true},
        {"v6-pattern-BRICKS1.pat", "cdr6", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string target = out / "d.json";
        ProgramResult r = Run({"json", samples + "/" + c.file, "-o", target});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        Summary s = CheckDocument(Json::parse(ReadText(target)), c.file, c.format);
        // Indexing the map yields 0 for a type that never occurred, so a missing spread shows up
        // as a failed comparison and not as an exception.
        EXPECT_EQ(s.types["RegularSpread"], 1);
        EXPECT_GE(s.types["Layer"], 1);
        EXPECT_EQ(s.pictures > 0, c.pictures);
        EXPECT_EQ(s.streams > 0, c.text);
    }
}

TEST_F(JsonCommand, StandardOutputAndTheFileHoldTheSameDocument) {
    std::string in = samples + "/v9-with-reference-render.cdr";
    ProgramResult toFile = Run({"json", in, "-o", out / "a.json"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    ProgramResult toStdout = Run({"json", in});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, ReadText(out / "a.json"));
    ProgramResult compact = Run({"json", in, "--compact"});
    EXPECT_EQ(std::count(compact.out.begin(), compact.out.end(), '\n'), 1);
    // The two layouts differ in white space, so the parsed documents are compared and not the
    // bytes.
    EXPECT_EQ(Json::parse(compact.out), Json::parse(toStdout.out));
}

TEST_F(JsonCommand, PagesOptionSelectsThePages) {
    std::string in = samples + "/v7-template-CALENDAR-NATURE.cdt";
    std::map<std::string, int> spreads;
    for (const char* pages : {"first", "all"}) {
        ProgramResult r = Run({"json", in, "--pages", pages, "-o", out / "p.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        spreads[pages] = CheckDocument(Json::parse(ReadText(out / "p.json")),
                                       "v7-template-CALENDAR-NATURE.cdt", "CDR7")
                             .types["RegularSpread"];
    }
    EXPECT_EQ(spreads["first"], 1);
    EXPECT_EQ(spreads["all"], 2);
}

TEST_F(JsonCommand, BrokenInputIsOneMessageAndNoOutput) {
    std::vector<uint8_t> whole = riff::ReadFile(samples + "/v7-clipart-CAR004.cdr");
    std::vector<uint8_t> plain = riff::ReadFile(samples + "/v6-tutorial-TEXT.cdr");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cuts take iterators from the start of the samples, so the plain one must be at least
    // 5000 bytes long and the other at least 24.
    std::vector<Case> cases = {
        {"later version", riff::ReadFile(samples + "/newer-versions/v11-graphic.cdr")},
        {"header only", std::vector<uint8_t>(whole.begin(), whole.begin() + 24)},
        {"compressed, cut in the middle",
         std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2))},
        {"plain, cut in the document", std::vector<uint8_t>(plain.begin(), plain.begin() + 5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = out / "in.cdr";
        WriteBytes(in, c.bytes);
        // Stands for the result of an earlier run. A failed conversion must leave it as it was, so
        // the checks below expect "{}" and no further file beside it.
        WriteBytes(out / "old.json", {'{', '}'});
        ProgramResult r = Run({"json", in, "-o", out / "old.json"});
        // A signal of 0 means the program ended by itself and did not crash on the damaged bytes.
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("cdrconv: " + in + ": ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(ReadText(out / "old.json"), "{}");
        EXPECT_EQ(out.List(), (std::vector<std::string>{"in.cdr", "old.json"}));
    }
    ProgramResult r = Run({"json", samples + "/newer-versions/v12-graphic.cdr"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cdrconv: " + samples + "/newer-versions/v12-graphic.cdr: " +
                         "CorelDRAW 11 or later drawing (not supported)\n");
}
} // namespace

// Every drawing converts, and it has one regular spread per page it counts.
TEST_F(JsonCommand, EverySampleConvertsWithASpreadPerPage) {
    std::vector<std::string> files;
    // The iterator does not descend into subfolders, so the drawings in newer-versions, which the
    // program refuses, are not picked up.
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        std::string ext = entry.path().extension().string();
        // tolower is undefined for negative values, hence the cast to unsigned char first.
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && (ext == ".cdr" || ext == ".cdt" || ext == ".pat"))
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the runs comparable.
    std::sort(files.begin(), files.end());
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string target = out / "all.json";
        ProgramResult r = Run({"json", file, "-o", target});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Json doc = Json::parse(ReadText(target));
        // The format differs from sample to sample, so the document's own value is passed in and
        // only the other checks of CheckDocument count here.
        Summary s = CheckDocument(doc, std::filesystem::path(file).filename().string(),
                                  doc["format"].get<std::string>());
        // If the property is missing, indexing gives null, for which contains is false, so the
        // ASSERT below stops the test before the number is read.
        const Json& pages = doc["publication"]["properties"]["NumTotalPages"];
        ASSERT_TRUE(pages.contains("uint32")) << pages.dump();
        EXPECT_GE(pages["uint32"].get<int>(), 1);
        EXPECT_EQ(s.types["RegularSpread"], pages["uint32"].get<int>());
    }
}
