// cdrconv batch: folders in, one output per drawing, failures named.
#include "convert/cli/BatchCommand.h"
#include "PageDrawing.h"
#include "ProgramRun.h"
#include "convert/cli/BatchOutputs.h"
#include "convert/cli/Diagnostics.h"
#include "support/RiffBuilder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace convert;

namespace fs = std::filesystem;

namespace {
// Six files count as drawings: the two good.cdr, GOOD.CDR and x.pat convert, while bad.cdr and
// cut.cdt fail. The text file appears in neither count.
TEST(BatchCommand, ConvertsAFolderAndNamesEachFailure) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    // The third folder becomes the program's TMPDIR, so that whatever a run leaves behind can be
    // listed afterwards.
    ScratchDir in, out, tmp;
    fs::create_directories(in / "sub/deeper");
    fs::copy_file(samples + "/v9-graphic.cdr", in / "good.cdr");
    // GOOD.CDR and good.cdr share a folder and differ only in case, so the test needs a
    // case-sensitive file system.
    fs::copy_file(samples + "/v8-appart-home.cdr", in / "sub/GOOD.CDR");
    fs::copy_file(samples + "/v7-tutorial-CIRCLE.cdr", in / "sub/good.cdr");
    fs::copy_file(samples + "/v6-pattern-ABC.pat", in / "sub/deeper/x.pat");
    WriteBytes(in / "notes.txt", {'h', 'i'});
    // The extension gets this file picked up as a drawing; its content is what makes it fail.
    WriteBytes(in / "bad.cdr", {'n', 'o', 't', ' ', 'a', ' ', 'd', 'r', 'a', 'w', 'i', 'n', 'g'});
    std::vector<uint8_t> car = riff::ReadFile(samples + "/v7-clipart-CAR004.cdr");
    car.resize(car.size() / 2);
    WriteBytes(in / "sub/cut.cdt", car);

    ProgramResult r =
        RunCdrconvProgram({"batch", "--to", "json", "-j", "3", "-o", out.Path(), in.Path()},
                          {{"TMPDIR", tmp.Path()}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.ends_with("\n4 converted, 2 failed\n")) << r.err;
    EXPECT_NE(r.err.find("cdrconv: " + (in / "bad.cdr") + ": not a CorelDRAW drawing\n"),
              std::string::npos)
        << r.err;
    // Only the name is checked for the cut drawing, which leaves the wording of the reason free to
    // change.
    EXPECT_NE(r.err.find("cdrconv: " + (in / "sub/cut.cdt") + ": "), std::string::npos) << r.err;
    // Two failures and the summary make three lines, so neither the converted drawings nor
    // notes.txt may produce a message.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;

    // Equal stems are told apart; nothing half-written or temporary remains.
    EXPECT_EQ(out.List(),
              (std::vector<std::string>{"GOOD.json", "good-2.json", "good.json", "x.json"}));
    EXPECT_EQ(tmp.List(), std::vector<std::string>{});
    // The source field holds the file name without its folder. Both good.cdr inputs therefore read
    // the same here, and this check does not tell which of them received the "-2" stem.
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

TEST(TemporaryFolders, ARunClearsOnlyTheStaleFoldersOfProcessesThatAreGone) {
    ScratchDir tmp;
    // The child exits at once and is waited for, which gives a process id that no longer belongs
    // to a running process. Without the wait it would linger as a zombie and its id would still
    // exist.
    pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
    auto make = [&](const std::string& name, bool old) {
        fs::create_directories(tmp / (name + "/inner"));
        WriteBytes(tmp / (name + "/inner/left.bmp"), {1, 2, 3});
        if (old) {
            // The folder's times are set back an hour as the last step, because creating entries
            // inside it would renew its modification time.
            struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ::utimensat(AT_FDCWD, (tmp / name).c_str(), times, 0);
        }
    };
    // A folder goes only when its prefix is known, its process is gone and it is old. Each of the
    // three that stay breaks exactly one of these conditions.
    make("vardel-" + dead + "-aaaaaa", true);        // stale: goes
    make("cdrconv-batch-" + dead + "-bbbbbb", true); // stale: goes
    make("vardel-" + dead + "-cccccc", false);       // recent: may still be in use elsewhere
    make("vardel-" + alive + "-dddddd", true);       // its process lives
    make("other-" + dead + "-eeeeee", true);         // not ours
    ScratchDir in, out;
    WriteBytes(in / "a.cdr", pagetest::RedRectangleDrawing(1));
    // A plain json run does the clearing, and it removes the stale batch folder as well as the
    // vardel one.
    ProgramResult r =
        RunCdrconvProgram({"json", in / "a.cdr", "-o", out / "a.json"}, {{"TMPDIR", tmp.Path()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.Path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    // Comparing the whole listing also shows that the run left no temporary folder of its own.
    EXPECT_EQ(left,
              (std::vector<std::string>{"other-" + dead + "-eeeeee", "vardel-" + alive + "-dddddd",
                                        "vardel-" + dead + "-cccccc"}));
}

TEST(BatchCommand, CountsTheDrawingsDeliveredWithDamage) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    ScratchDir in, out;
    std::ifstream f(samples + "/v6-template-ANNOUNCE.cdt", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    // Multiplying first keeps the integer division from losing much: 1005 bytes become 804.
    bytes.resize(bytes.size() * 8 / 10); // inside its last page
    WriteBytes(in / "cut.cdt", bytes);
    std::string good = samples + "/v9-appart-logo.cdr";

    ProgramResult r =
        RunCdrconvProgram({"batch", "--to", "json", "-o", out.Path(), in / "cut.cdt", good});
    // Damage alone is a warning, so the exit code stays 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(
        r.err.find("cdrconv: " + (in / "cut.cdt") + ": warning: damaged: document cut at offset"),
        std::string::npos)
        << r.err;
    // The damaged drawing is counted twice, once among the 2 converted and once in the figure for
    // damage.
    EXPECT_TRUE(r.err.ends_with("\n2 converted, 1 with damage, 0 failed\n")) << r.err;

    // The inputs are the same, but --strict turns the damaged drawing into a failure. It leaves
    // the converted count, and the part about damage disappears from the summary.
    r = RunCdrconvProgram(
        {"batch", "--to", "json", "--strict", "-o", out.Path(), in / "cut.cdt", good});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.ends_with("\n1 converted, 1 failed\n")) << r.err;
}

TEST(BatchCommand, FilesAndMissingInputs) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    ScratchDir out;
    std::string missing = out / "nowhere";
    // Neither level of the output folder exists yet, so the run has to create both. The missing
    // input comes last and must not undo the conversion before it.
    ProgramResult r = RunCdrconvProgram({"batch", "--to", "json", "-o", out / "made/here",
                                         samples + "/v9-appart-logo.cdr", missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // All of stderr is compared: an input that does not exist is one failure with the system's own
    // message.
    EXPECT_EQ(r.err,
              "cdrconv: " + missing + ": No such file or directory\n1 converted, 1 failed\n");
    EXPECT_TRUE(FileExists(out / "made/here/v9-appart-logo.json"));

    r = RunCdrconvProgram(
        {"batch", "--to", "json", "-o", out.Path(), samples + "/v9-appart-logo.cdr"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "1 converted, 0 failed\n");

    ScratchDir empty;
    // Finding nothing to convert is an error with its own message in place of the summary. The "1
    // input" counts the arguments given, not files.
    r = RunCdrconvProgram({"batch", "--to", "json", "-o", out.Path(), empty.Path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "cdrconv: no drawings found in 1 input\n");
}

// Each line must be a complete JSON value, or parse throws. Sorting by input path gives the tests
// fixed indices, since parallel conversions may finish in any order.
std::vector<nlohmann::json> ReportLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a["input"] < b["input"]; });
    return lines;
}

// Nanoseconds make a rewrite within the same second visible. A missing file gives -1, which is
// below any present-day time.
int64_t ModifiedNs(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec
                                          : -1;
}

TEST(BatchCommand, AllPagesOneFileEachThenSkipExistingConvertsNothing) {
    ScratchDir in, out;
    fs::create_directories(in / "sub");
    WriteBytes(in / "one.cdr", pagetest::RedRectangleDrawing(1));
    WriteBytes(in / "two.cdr", pagetest::RedRectangleDrawing(2));
    WriteBytes(in / "sub/two.cdr", pagetest::RedRectangleDrawing(2));
    WriteBytes(in / "sub/bad.cdr", {'n', 'o'});
    // The arguments are kept in a variable because the same command runs three times. The report
    // is written into the output folder and so appears in its listing.
    std::vector<std::string> args = {"batch",  "--to", "png",      "--all-pages", "--width",
                                     "40",     "-o",   out.Path(), "--report",    out / "r.jsonl",
                                     in.Path()};
    ProgramResult r = RunCdrconvProgram(args);
    EXPECT_EQ(r.exitCode, 1);
    // The summary counts drawings, not files: these 3 drawings produce five pages.
    EXPECT_TRUE(r.err.ends_with("\n3 converted, 1 failed\n")) << r.err;
    // The second "two" gets its own stem; nothing half-gathered remains.
    std::vector<std::string> pages = {"one-1.png",   "r.jsonl",     "two-1.png",
                                      "two-2-1.png", "two-2-2.png", "two-2.png"};
    // The order is by byte value, where "-" comes before ".", so two-2-1.png precedes two-2.png.
    EXPECT_EQ(out.List(), pages);
    for (const std::string& page : pages) {
        if (page.ends_with(".png")) {
            EXPECT_EQ(pagetest::DecodePng(ReadText(out / page)).width, 40u) << page;
        }
    }

    std::vector<nlohmann::json> report = ReportLines(out / "r.jsonl");
    // An assertion that stops the test is needed here, because the lines below index the report.
    // Sorted, the inputs are one.cdr, sub/bad.cdr, sub/two.cdr and two.cdr.
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0]["input"], in / "one.cdr");
    EXPECT_EQ(report[0]["status"], "converted");
    EXPECT_EQ(report[0]["outputs"], nlohmann::json::array({out / "one-1.png"}));
    EXPECT_TRUE(report[0]["seconds"].is_number());
    EXPECT_EQ(report[1]["input"], in / "sub/bad.cdr");
    EXPECT_EQ(report[1]["status"], "failed");
    EXPECT_EQ(report[1]["reason"], "not a CorelDRAW drawing");
    // A failed drawing still has the outputs key, holding an empty array.
    EXPECT_EQ(report[1]["outputs"], nlohmann::json::array());
    // Folders are searched in name order: sub/two.cdr comes first.
    EXPECT_EQ(report[2]["outputs"], nlohmann::json::array({out / "two-1.png", out / "two-2.png"}));
    EXPECT_EQ(report[3]["outputs"],
              nlohmann::json::array({out / "two-2-1.png", out / "two-2-2.png"}));

    int64_t before = ModifiedNs(out / "two-2-1.png");
    // The option goes in right after "batch" and stays in the arguments for the third run too.
    args.insert(args.begin() + 1, "--skip-existing");
    r = RunCdrconvProgram(args);
    // The bad file has no outputs that could let it be skipped, so it is tried and fails again.
    EXPECT_TRUE(r.err.ends_with("\n0 converted, 1 failed, 3 skipped\n")) << r.err;
    EXPECT_EQ(ModifiedNs(out / "two-2-1.png"), before);
    report = ReportLines(out / "r.jsonl");
    // Still four lines: the report is written anew by each run, not appended to.
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0]["status"], "skipped");
    // A skipped drawing still lists its files, and under the same stem as before. Stems must not
    // depend on which drawings are actually converted.
    EXPECT_EQ(report[3]["outputs"],
              nlohmann::json::array({out / "two-2-1.png", out / "two-2-2.png"}));

    // A drawing changed since is converted again.
    struct timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 60, 0}};
    // The access time is left alone and the modification time moves a minute ahead, so the drawing
    // is newer than its pages however quickly the test runs.
    ASSERT_EQ(::utimensat(AT_FDCWD, (in / "two.cdr").c_str(), later, 0), 0);
    r = RunCdrconvProgram(args);
    EXPECT_TRUE(r.err.ends_with("\n1 converted, 1 failed, 2 skipped\n")) << r.err;
    EXPECT_GT(ModifiedNs(out / "two-2-1.png"), before);
}

TEST(BatchCommand, PageChoiceAndWholeDocumentFormats) {
    ScratchDir in;
    WriteBytes(in / "two.cdr", pagetest::RedRectangleDrawing(2));
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> written;
    };
    // The drawing has two pages, yet every case writes one file. A page number joins the name only
    // when --page chose the page.
    std::vector<Case> cases = {
        {{"--to", "svg"}, {"two.svg"}},
        {{"--to", "svg", "--page", "2"}, {"two-2.svg"}},
        {{"--to", "png", "--dpi", "10", "--background", "white"}, {"two.png"}},
        {{"--to", "pdf"}, {"two.pdf"}},
        {{"--to", "json"}, {"two.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        // A new folder for each case keeps the listing free of files from earlier cases.
        ScratchDir out;
        std::vector<std::string> args = {"batch", "-o", out.Path()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(in / "two.cdr");
        ProgramResult r = RunCdrconvProgram(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(out.List(), c.written);
    }
}

TEST(BatchNames, StemsAreMadeUnique) {
    // Names are given in input order. The second x takes x-2, so the file really called x-2 has to
    // become x-2-2, and the third x moves on to x-3.
    EXPECT_EQ(AssignOutputNames({"a/x.cdr", "b/x.CDR", "x-2.pat", "c/x.cdt", "y.cdr"}, "json"),
              (std::vector<std::string>{"x.json", "x-2.json", "x-2-2.json", "x-3.json", "y.json"}));
}
} // namespace

// A worker names its input as every message does, control characters
// escaped; the report's reason is what follows that name, for any name.
TEST(BatchCommand, AWorkersReasonLosesTheNameItWasSaidWith) {
    // The name holds a newline and an escape character, so it differs from the form in which a
    // message prints it.
    const std::string input = "/in/cut\n\x1b[2J.cdr";
    const std::string said =
        "cdrconv: " + EscapeControls(SubjectName(input)) + ": cannot expand the document\n";
    // The match has to be made against the escaped name. The program prefix, the name and the
    // final newline all go, leaving the bare reason.
    EXPECT_EQ(WorkerReason(said, input), "cannot expand the document");
    EXPECT_EQ(WorkerReason("cdrconv: /in/a.cdr: not a CorelDRAW drawing\n", "/in/a.cdr"),
              "not a CorelDRAW drawing");
}
