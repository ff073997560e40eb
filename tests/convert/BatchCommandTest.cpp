// cdrconv batch: folders in, one output per drawing, failures named.
#include "convert/cli/BatchCommand.h"
#include "ProgramRun.h"
#include "support/RiffBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
TEST(BatchCommand, ConvertsAFolderAndNamesEachFailure) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    ScratchDir in, out, tmp;
    fs::create_directories(in / "sub/deeper");
    fs::copy_file(samples + "/v9-graphic.cdr", in / "good.cdr");
    fs::copy_file(samples + "/v8-appart-home.cdr", in / "sub/GOOD.CDR");
    fs::copy_file(samples + "/v7-tutorial-CIRCLE.cdr", in / "sub/good.cdr");
    fs::copy_file(samples + "/v6-pattern-ABC.pat", in / "sub/deeper/x.pat");
    WriteBytes(in / "notes.txt", {'h', 'i'});
    WriteBytes(in / "bad.cdr", {'n', 'o', 't', ' ', 'a', ' ', 'd', 'r', 'a', 'w', 'i', 'n', 'g'});
    std::vector<uint8_t> car = riff::ReadFile(samples + "/v7-clipart-CAR004.cdr");
    car.resize(car.size() / 2);
    WriteBytes(in / "sub/cut.cdt", car);

    ProgramResult r =
        RunCdrconvProgram({"batch", "--to", "json", "-j", "3", "-o", out.Path(), in.Path()},
                          {{"TMPDIR", tmp.Path()}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "4 converted, 2 failed\n");
    EXPECT_NE(r.err.find("cdrconv: " + (in / "bad.cdr") + ": not a CorelDRAW 5-10 drawing\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cdrconv: " + (in / "sub/cut.cdt") + ": "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;

    // Equal stems are told apart; nothing half-written or temporary remains.
    EXPECT_EQ(out.List(),
              (std::vector<std::string>{"GOOD.json", "good-2.json", "good.json", "x.json"}));
    EXPECT_EQ(tmp.List(), std::vector<std::string>{});
    std::map<std::string, std::string> sources = {{"good.json", "good.cdr"},
                                                  {"GOOD.json", "GOOD.CDR"},
                                                  {"good-2.json", "good.cdr"},
                                                  {"x.json", "x.pat"}};
    for (const auto& [name, source] : sources) {
        auto doc = nlohmann::json::parse(ReadText(out / name));
        EXPECT_EQ(doc["source"], source) << name;
        EXPECT_EQ(doc["publication"]["type"], "Publication") << name;
    }
}

TEST(BatchCommand, FilesAndMissingInputs) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    ScratchDir out;
    std::string missing = out / "nowhere";
    ProgramResult r = RunCdrconvProgram({"batch", "--to", "json", "-o", out / "made/here",
                                         samples + "/v9-appart-logo.cdr", missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "1 converted, 1 failed\n");
    EXPECT_EQ(r.err, "cdrconv: " + missing + ": No such file or directory\n");
    EXPECT_TRUE(FileExists(out / "made/here/v9-appart-logo.json"));

    r = RunCdrconvProgram(
        {"batch", "--to", "json", "-o", out.Path(), samples + "/v9-appart-logo.cdr"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1 converted, 0 failed\n");

    ScratchDir empty;
    r = RunCdrconvProgram({"batch", "--to", "json", "-o", out.Path(), empty.Path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "cdrconv: no drawings found in 1 input\n");
}

TEST(BatchNames, StemsAreMadeUnique) {
    EXPECT_EQ(AssignOutputNames({"a/x.cdr", "b/x.CDR", "x-2.pat", "c/x.cdt", "y.cdr"}, "json"),
              (std::vector<std::string>{"x.json", "x-2.json", "x-2-2.json", "x-3.json", "y.json"}));
}
} // namespace
