// A walk that stops early is damage the converter says, and --strict refuses:
// here page 2 of three has a list type with one byte changed.
#include "ProgramRun.h"
#include "records/RecordReading.h"
#include "support/DocumentBuilder.h"

#include <gtest/gtest.h>

using namespace convert;

using namespace docbuild;

TEST(DamageWarning, AnEarlyStopIsSaidAndRefusedWithStrict) {
    ScratchDir dir;
    DocumentSpec d;
    d.version = 7;
    d.pages = {{Layer(7, {Rect(7, 1)})}, {Layer(7, {Rect(7, 2)})}, {Layer(7, {Rect(7, 3)})}};
    Node document = Document(d);
    // The top level holds the "doc " list, the master page, then the pages.
    Node& page2 = document.children[document.children.size() - 2];
    ASSERT_EQ(page2.listType, "page");
    page2.listType = "pagf";
    page2.Tag("page2");
    riff::Built file = riff::Build(document);
    std::string path = dir / "in.cdr";
    WriteBytes(path, file.bytes);
    const std::string what = records::Format(
        "document at offset 0x0: the list at offset 0x%llx is of type \"pagf\", not a page; left "
        "out",
        static_cast<unsigned long long>(file.Offset("page2")));

    ProgramResult r = RunCdrconvProgram({"json", path, "-o", dir / "out.json"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "cdrconv: " + path + ": warning: damaged: " + what + "\n");
    EXPECT_TRUE(FileExists(dir / "out.json"));

    r = RunCdrconvProgram({"json", path, "--strict", "-o", dir / "strict.json"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "cdrconv: " + path + ": damaged, refused with --strict: " + what + "\n");
    EXPECT_FALSE(FileExists(dir / "strict.json"));
}
