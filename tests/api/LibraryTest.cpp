// The library as a long-lived process uses it: many drawings one after the
// other, forked children, the same drawing twice.
#include "convert/ProgramRun.h"
#include "convert/api/Cdrconv.h"
#include "host/VDFile.h"
#include "support/DocumentBuilder.h"
#include "support/ExampleRecords.h"
#include "support/ObjectRecords.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using convert::ProgramResult;
using convert::ReadText;
using convert::RunCdrconvProgram;
using convert::ScratchDir;
using riff::Node;

// The stream is a temporary, so it is flushed and closed when this statement ends. The drawing can
// be opened as soon as Write returns.
void Write(const std::string& path, const riff::Built& built) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()),
               std::streamsize(built.bytes.size()));
}

// Two pages: a rectangle on the first, a picture on the second when asked.
std::string TwoPageDrawing(const ScratchDir& dir, const std::string& name, bool picture,
                           bool compressed = false) {
    const int v = 7;
    // This id links the picture object to its entry in the bitmap table, so both places below must
    // use the same value.
    const uint32_t bitmapId = 3;
    docbuild::DocumentSpec d;
    d.version = v;
    d.compressed = compressed;
    std::vector<Node> second;
    if (picture) {
        // Colour varies with position: pixel (5, 3), the last one, is (150, 180, 90). The factors
        // keep every channel within a byte for a 6 by 4 picture.
        exrec::Picture pixels = exrec::Picture::Filled(6, 4, [](int32_t x, int32_t y) {
            return exrec::Rgb{uint8_t(30 * x), uint8_t(60 * y), 90};
        });
        d.doc = std::vector<Node>{exrec::BitmapTable(v, {{bitmapId, pixels}})};
        second.push_back(
            exrec::Placed(v, {2, 5, {{30, exrec::PictureGeometry(v, bitmapId, 120000, 72000)}}, {}},
                          exrec::Move(10000, 10000)));
    } else {
        second.push_back(docbuild::Rect(v, 2));
    }
    d.pages = {{docbuild::Layer(v, {docbuild::Rect(v, 1)}, "One")},
               {docbuild::Layer(v, second, "Two")}};
    std::string path = dir / name;
    // A file of the same name is overwritten, which lets a test build "other.cdr" anew in each
    // round of its loop.
    Write(path, riff::Build(docbuild::Document(d)));
    return path;
}

std::vector<std::string> Samples() {
    std::vector<std::string> paths;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened yields no entries instead of
    // an exception. The tests then run on their built drawings alone. The extension match is
    // case-sensitive.
    for (const auto& e : std::filesystem::directory_iterator(CDR_SAMPLES_DIR, ec)) {
        std::string ext = e.path().extension().string();
        if (ext == ".cdr" || ext == ".cdt")
            paths.push_back(e.path().string());
    }
    // Directory order is unspecified, so sorting keeps the sequence of conversions the same from
    // run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(LibraryInAService, EachDrawingTakesItsTemporaryFilesAway) {
    ScratchDir dir;
    std::vector<std::string> drawings = {TwoPageDrawing(dir, "picture.cdr", true),
                                         TwoPageDrawing(dir, "packed.cdr", true, true)};
    for (const std::string& sample : Samples())
        drawings.push_back(sample);
    // The second round opens every drawing again in a process that has already converted all of
    // them, so state left behind by the first round would show here.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& path : drawings) {
            SCOPED_TRACE(path);
            try {
                // The drawing lives only inside the try block, so it is destroyed before the
                // folder is listed below, whether or not a conversion threw.
                cdrconv::Drawing drawing(path);
                // Pages count from 1, so PageCount() names the last page. In the built drawings
                // that is the page with the picture.
                EXPECT_FALSE(drawing.Svg(drawing.PageCount()).empty());
                EXPECT_FALSE(drawing.Json().empty());
            } catch (const cdrconv::Error& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(VDTempDirectory::List(), std::vector<std::string>());
        }
    }
    // The picture was there to be drawn while it was needed.
    cdrconv::Drawing drawing(drawings[0]);
    EXPECT_NE(drawing.Svg(2).find("<image"), std::string::npos);
}

TEST(LibraryInAService, TheSameDrawingGivesTheSameBytesAsTheCommand) {
    ScratchDir dir;
    // Pictures too: their temporary files' names are in the JSON.
    for (bool picture : {false, true}) {
        std::string path = TwoPageDrawing(dir, picture ? "picture.cdr" : "plain.cdr", picture);
        // Another drawing is converted first, so the JSON compared below never comes from a fresh
        // process state.
        std::string first = cdrconv::Drawing(TwoPageDrawing(dir, "other.cdr", true, true)).Json();
        std::string once = cdrconv::Drawing(path).Json();
        std::string twice = cdrconv::Drawing(path).Json();
        EXPECT_EQ(once, twice);
        // One comparison covers both rounds: an image name must appear with a picture and must be
        // absent without one.
        EXPECT_EQ(picture, once.find(": \"Image-") != std::string::npos);
        ProgramResult command = RunCdrconvProgram({"json", path, "-o", dir / "out.json"});
        ASSERT_EQ(command.exitCode, 0) << command.err;
        EXPECT_EQ(once, ReadText(dir / "out.json"));
        EXPECT_NE(first, once);
    }
}

TEST(LibraryInAService, AForkedChildThatExitsLeavesItsParentsFolder) {
    ScratchDir dir;
    std::string path = TwoPageDrawing(dir, "picture.cdr", true);
    // The path is asked for before the first fork, so each child inherits the parent's folder and
    // could remove it on exit.
    const std::string folder = VDTempDirectory::Path();
    // One child exits at once, one after converting a drawing of its own.
    for (bool convert : {false, true}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (convert) {
                try {
                    cdrconv::Drawing(path).Svg(2);
                } catch (...) {
                    // A distinct status lets the parent see the failure. Exiting here also keeps
                    // the child from carrying on with the rest of the test program.
                    std::exit(3);
                }
            }
            std::exit(0); // runs the exit handlers, as a child of a service does
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Both macros are needed: a child killed by a signal has no exit status to read.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(IsFolder(folder)) << convert;
        EXPECT_EQ(VDTempDirectory::Path(), folder);
        cdrconv::Drawing drawing(path);
        EXPECT_NE(drawing.Svg(2).find("<image"), std::string::npos);
        // The drawing is still in scope here, so its temporary files must be gone once Svg has
        // returned, not only after its destructor.
        EXPECT_EQ(VDTempDirectory::List(), std::vector<std::string>());
    }
}
} // namespace
