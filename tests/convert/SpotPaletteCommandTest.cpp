// The table of spot colours a user gives the converter: by option or by the
// environment, for the commands that draw; a bad table is a usage error.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
// A template whose border is a two-colour pattern of two Pantone colours,
// numbers 19 and 497.
std::string Certificate() {
    std::string path = SamplesDir() + "/v7-template-CERTIFS-CT1061.cdt";
    return FileExists(path) ? path : std::string();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(SpotPalette, GivenByOptionOrEnvironmentPaintsTheSpotColours) {
    const std::string drawing = Certificate();
    if (drawing.empty())
        GTEST_SKIP() << "no sample drawings";
    ScratchDir dir;
    Write(dir / "spots.txt", "# two colours of the guide\n19 #ffcc00 gold\n497 #512f2e\n");

    ProgramResult plain = RunCdrconvProgram({"svg", drawing});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.err.find("--spot-palette FILE"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.out.find("#ffcc00"), std::string::npos);

    for (bool byOption : {true, false}) {
        SCOPED_TRACE(byOption);
        ProgramResult r =
            byOption ? RunCdrconvProgram({"svg", drawing, "--spot-palette", dir / "spots.txt"})
                     : RunCdrconvProgram({"svg", drawing},
                                         {{"CDRCONV_SPOT_PALETTE", dir / "spots.txt"}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("Pantone"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("fill=\"#ffcc00\""), std::string::npos);
        EXPECT_NE(r.out.find("fill=\"#512f2e\""), std::string::npos);
    }
}

TEST(SpotPalette, ABadLineIsAUsageErrorNamingFileAndLine) {
    ScratchDir dir;
    Write(dir / "bad.txt", "19 #ffcc00\n\n497 brown\n");
    // The table is checked before the drawing is looked at.
    for (const char* command : {"svg", "png", "json"}) {
        SCOPED_TRACE(command);
        ProgramResult r = RunCdrconvProgram(
            {command, dir / "missing.cdr", "-o", dir / "x", "--spot-palette", dir / "bad.txt"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(dir / "bad.txt" + ":3: "), std::string::npos) << r.err;
    }
    ProgramResult env =
        RunCdrconvProgram({"svg", dir / "missing.cdr"}, {{"CDRCONV_SPOT_PALETTE", dir / "bad.txt"}});
    EXPECT_EQ(env.exitCode, 2);
    ProgramResult missing =
        RunCdrconvProgram({"svg", dir / "missing.cdr", "--spot-palette", dir / "none.txt"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}
} // namespace
