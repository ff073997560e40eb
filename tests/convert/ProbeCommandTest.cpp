// cdrconv probe and formats, run as a user runs them.
#include "ProgramRun.h"
#include "support/RiffBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace convert;

using namespace riff;

namespace {
// A minimal RIFF file: the form type and a first chunk whose data starts at
// offset 20, where the probe reads its 16-bit word.
std::vector<uint8_t> Drawing(const std::string& formType, uint16_t wordAt20 = 5) {
    // The RIFF id, size and form type take 12 bytes and the chunk's id and size 8 more, so the
    // word of the vrsn chunk lands at offset 20.
    return Build(Riff(formType, {Chunk("vrsn", Bytes().u16(wordAt20)), List("doc ", {})})).bytes;
}

// Overwrites the leading bytes in place, so the input must be at least as long as the id. The
// vector is taken by value, and the caller's bytes stay as they were.
std::vector<uint8_t> WithId(std::vector<uint8_t> bytes, const std::string& id) {
    std::copy(id.begin(), id.end(), bytes.begin());
    return bytes;
}

// One row of the table. The name serves as trace label and as the stem of the scratch file; the
// length of the expected text also decides the exit code, since an accepted file is reported by
// its four-character form type and a refusal by a longer sentence.
struct ProbeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expected; // what follows "PATH: "
};

// The start of a zip-based drawing: a local file header naming its document.
std::vector<uint8_t> ZipDrawing() {
    // The fixed fields up to the sizes fill 26 bytes. The name length, 20 here, follows at offset
    // 26, a zero extra length at 28 and the name itself from 30, as a zip local file header lays
    // them out.
    Bytes b;
    b.u32(0x04034b50).u16(20).u16(0).u16(0).u32(0).u32(0).u32(0).u32(0);
    std::string name = "content/riffData.cdr";
    b.u16(uint16_t(name.size())).u16(0).str(name);
    return b.vec();
}

TEST(ProbeCommand, AcceptsOrRejectsByHeaderAndSaysWhatARejectedFileIs) {
    // The table keeps bare pointers into these strings, so they must stay alive and unchanged
    // until the loop is done.
    const std::string no = "not a CorelDRAW 5-10 drawing";
    const std::string notDrawing = "not a CorelDRAW drawing";
    const std::string newer = "CorelDRAW 11 or later drawing (not supported)";
    const std::string older = "CorelDRAW 4 or earlier drawing (not supported)";
    const std::string zip = "zip-based drawing of CorelDRAW X4 or later (not supported)";
    // The rows with 801 belong together: the word turns a CDR8 file into a refused one, while 800
    // under CDR8 and 801 under CDR9 both pass. The lower-case rows show that neither the RIFF id
    // nor the form type depends on case, and that the form type is printed as the file spells it.
    std::vector<ProbeCase> cases = {
        {"v5", Drawing("CDR5"), "CDR5"},
        {"v10", Drawing("CDRA"), "CDRA"},
        {"lower-case", WithId(Drawing("cdr9"), "riff"), "cdr9"},
        {"v8 ordinary", Drawing("CDR8", 800), "CDR8"},
        {"v8 with 801", Drawing("CDR8", 801), no.c_str()},
        {"v9 with 801", Drawing("CDR9", 801), "CDR9"},
        {"v4", Drawing("CDR4"), older.c_str()},
        {"v2", {'W', 'L', 'x', 'x', 0, 0, 0, 0}, older.c_str()},
        {"v11", Drawing("CDRB"), newer.c_str()},
        {"v16 lower-case", Drawing("cdrg"), newer.c_str()},
        {"zip-based", ZipDrawing(), zip.c_str()},
        {"not riff", WithId(Drawing("CDR7"), "RIFX"), notDrawing.c_str()},
        {"other riff", Drawing("WAVE"), notDrawing.c_str()},
        {"jpeg", {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0}, notDrawing.c_str()},
        {"short", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'C', 'D'}, notDrawing.c_str()},
        {"empty", {}, "empty file"},
    };
    ScratchDir dir;
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / (std::string(c.name) + ".cdr");
        WriteBytes(path, c.bytes);
        ProgramResult r = RunCdrconvProgram({"probe", path});
        // A refusal is probe's answer and not a diagnostic, so it goes to standard output and
        // standard error stays empty.
        EXPECT_EQ(r.out, path + ": " + c.expected + "\n");
        EXPECT_EQ(r.err, "");
        // "CDR5" has four characters and expects 0; "empty file" has ten and expects 1.
        EXPECT_EQ(r.exitCode, std::string(c.expected).size() == 4 ? 0 : 1);
        // Every command says the same of a file it refuses.
        if (std::string(c.expected).size() > 4 && std::string(c.name) != "v8 with 801") {
            // For json the same words arrive on standard error behind the program's name, because
            // standard output is meant for the converted result.
            ProgramResult j = RunCdrconvProgram({"json", path});
            EXPECT_EQ(j.err, "cdrconv: " + path + ": " + c.expected + "\n");
            EXPECT_EQ(j.exitCode, 1);
        }
    }
}

TEST(ProbeCommand, NamesAFileItCannotRead) {
    ScratchDir dir;
    std::string good = dir / "good.cdr";
    WriteBytes(good, Drawing("CDR7"));
    std::string missing = dir / "missing.cdr";

    // The unreadable paths stand on both sides of the good one, so stopping at the first failure
    // would lose the good file's line, and forgetting an earlier failure would change the exit
    // code.
    ProgramResult r = RunCdrconvProgram({"probe", missing, good, dir.Path()});
    EXPECT_EQ(r.exitCode, 1);
    // The readable file still gets its line; the others one diagnostic each.
    EXPECT_EQ(r.out, good + ": CDR7\n");
    // The diagnostics come in the order of the arguments, and a folder is told apart from a
    // missing file.
    EXPECT_EQ(r.err, "cdrconv: " + missing + ": No such file or directory\n" +
                         "cdrconv: " + dir.Path() + ": is a directory\n");
}

TEST(ProbeCommand, AFileNameWithControlCharactersStaysOneLine) {
    ScratchDir dir;
    // The file is never created, so the name comes back inside an error. The newline must appear
    // as \x0a, and the backslash doubled, or a name that really contains the text \x0a would look
    // the same.
    std::string odd = dir / "two\nlines\\.cdr";
    ProgramResult r = RunCdrconvProgram({"probe", odd});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "cdrconv: " + dir.Path() + "/two\\x0alines\\\\.cdr: No such file or directory\n");
}

TEST(ProbeCommand, FileNamesOnStandardOutputAreEscapedToo) {
    ScratchDir dir;
    // Unlike a missing name, these files exist and so reach the result lines. The hex escape in
    // the literal ends at the bracket, which leaves a raw escape character followed by "[2J", a
    // sequence that clears a terminal.
    std::string odd = dir / "a\x1b[2Jb\n.cdr";
    WriteBytes(odd, Drawing("CDR7"));
    std::string other = dir / "c\x07.cdr";
    WriteBytes(other, {'n', 'o'});
    ProgramResult r = RunCdrconvProgram({"probe", odd, other});
    // Newline is left out of this search because it rightly ends each line; the exact comparison
    // below covers the one inside the name.
    EXPECT_EQ(r.out.find_first_of("\x1b\x07"), std::string::npos) << r.out;
    EXPECT_EQ(r.out, dir.Path() + "/a\\x1b[2Jb\\x0a.cdr: CDR7\n" + dir.Path() +
                         "/c\\x07.cdr: not a CorelDRAW drawing\n");
}

TEST(ProbeCommand, WritesToTheNamedFile) {
    ScratchDir dir;
    std::string in = dir / "a.cdr";
    WriteBytes(in, Drawing("CDR6"));
    // With -o the result lines move to the file and standard output must stay empty.
    ProgramResult r = RunCdrconvProgram({"probe", "-o", dir / "out.txt", in});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadText(dir / "out.txt"), in + ": CDR6\n");

    // The parent folders do not exist, and probe is expected to report that instead of creating
    // them.
    std::string nowhere = dir / "no/such/out.txt";
    r = RunCdrconvProgram({"probe", "-o", nowhere, in});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "cdrconv: " + nowhere + ": cannot write: No such file or directory\n");
}

TEST(ProbeCommand, AcceptsEverySampleAndRejectsLaterVersions) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    namespace fs = std::filesystem;
    std::vector<std::string> drawings;
    // The iterator does not descend, and the regular-file test drops subfolders such as
    // newer-versions, whose drawings are expected to be refused and are probed separately below.
    for (const auto& e : fs::directory_iterator(samples))
        if (e.path().extension() != ".png" && e.path().extension() != ".md" && e.is_regular_file())
            drawings.push_back(e.path().string());
    // Guards against a nearly empty folder passing unnoticed. The count is taken before the
    // command word is put in front, so it covers drawings alone.
    ASSERT_GT(drawings.size(), 30u);
    drawings.insert(drawings.begin(), "probe");
    ProgramResult r = RunCdrconvProgram(drawings);
    // One refused sample would make the exit code 1, so this line checks the whole folder; the
    // searches below only pin the spelling of some form types, mixed case included.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("v9-lowercase-form-CDX4JX.cdr: CDr9\n"), std::string::npos);
    EXPECT_NE(r.out.find("v6-pattern-BRICKS1.pat: cdr6\n"), std::string::npos);
    EXPECT_NE(r.out.find("v7-clipart-LIZARD.cdr: CDR7\n"), std::string::npos);
    EXPECT_EQ(r.out.find("not a CorelDRAW"), std::string::npos);

    std::vector<std::string> newer = {"probe"};
    for (const auto& e : fs::directory_iterator(samples + "/newer-versions"))
        newer.push_back(e.path().string());
    // The command word plus three drawings, one for each of the messages looked for below.
    ASSERT_EQ(newer.size(), 4u);
    r = RunCdrconvProgram(newer);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("/v11-graphic.cdr: CorelDRAW 11 or later drawing (not supported)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("/v12-graphic.cdr: CorelDRAW 11 or later drawing (not supported)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("/zip-based-graphic.cdr: zip-based drawing of CorelDRAW X4 or later (not "
                         "supported)\n"),
              std::string::npos)
        << r.out;
}

TEST(FormatsCommand, ListsTheSixFormats) {
    ProgramResult r = RunCdrconvProgram({"formats"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Compared whole, so an added format, a changed order or a different label fails here.
    EXPECT_EQ(r.out, "CDR5 cdrw CDR ver5\n"
                     "CDR6 cdrw CDR ver6\n"
                     "CDR7 cdrw CDR ver7\n"
                     "CDR8 cdrw CDR ver8\n"
                     "CDR9 cdrw CDR ver9\n"
                     "CDRA cdrw CDR ver10\n");
}

TEST(PluginOption, AModuleThatCannotBeLoadedIsOneClearFailure) {
    ScratchDir dir;
    std::string notAModule = dir / "fake.so";
    WriteBytes(notAModule, {1, 2, 3});
    // The first path exists but holds three bytes that are no module; the second does not exist.
    // Both must stop the program before formats prints anything.
    for (const std::string& plugin : {notAModule, dir / "absent.so"}) {
        SCOPED_TRACE(plugin);
        ProgramResult r = RunCdrconvProgram({"--plugin", plugin, "formats"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the line is left open because its wording is not fixed here.
        EXPECT_EQ(r.err.rfind("cdrconv: " + plugin + ": ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
    // The option also goes after the command word.
    ProgramResult r = RunCdrconvProgram({"formats", "--plugin", CdrconvPath()});
    // The program's own executable stands in as the module: a real binary that must still be
    // refused.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cdrconv: " + CdrconvPath() + ": "), std::string::npos) << r.err;
}
} // namespace
