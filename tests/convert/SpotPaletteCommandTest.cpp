// The table of spot colours a user gives the converter: by option or by the
// environment, for the commands that draw; a bad table is a usage error.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace convert;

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

    for (int way : {0, 1, 2}) { // after the command word, before it, by the environment
        SCOPED_TRACE(way);
        ProgramResult r =
            way == 0   ? RunCdrconvProgram({"svg", drawing, "--spot-palette", dir / "spots.txt"})
            : way == 1 ? RunCdrconvProgram({"--spot-palette", dir / "spots.txt", "svg", drawing})
                       : RunCdrconvProgram({"svg", drawing},
                                           {{"CDRCONV_SPOT_PALETTE", dir / "spots.txt"}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("Pantone"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("fill=\"#ffcc00\""), std::string::npos);
        EXPECT_NE(r.out.find("fill=\"#512f2e\""), std::string::npos);
    }
}

// A batch hands the table to its workers.
TEST(SpotPalette, ABatchDrawsWithTheTableItWasGiven) {
    const std::string drawing = Certificate();
    if (drawing.empty())
        GTEST_SKIP() << "no sample drawings";
    ScratchDir dir;
    Write(dir / "spots.txt", "19 #ffcc00\n497 #512f2e\n");
    ProgramResult r = RunCdrconvProgram({"batch", "--to", "svg", "-j", "1", "-o", dir / "out",
                                         drawing, "--spot-palette", dir / "spots.txt"},
                                        {{"CDRCONV_SPOT_PALETTE", ""}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadText(dir / "out/v7-template-CERTIFS-CT1061.svg").find("#ffcc00"),
              std::string::npos);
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
    ProgramResult env = RunCdrconvProgram({"svg", dir / "missing.cdr"},
                                          {{"CDRCONV_SPOT_PALETTE", dir / "bad.txt"}});
    EXPECT_EQ(env.exitCode, 2);
    ProgramResult missing =
        RunCdrconvProgram({"svg", dir / "missing.cdr", "--spot-palette", dir / "none.txt"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}
} // namespace

namespace {
// Black of 100 % as the SVG writes it: "#000000" without a profile.
bool HasPlainBlack(const std::string& svg) {
    return svg.find("\"#000000\"") != std::string::npos;
}
} // namespace

// CMYK of a version-9 drawing goes through the CMYK profile the environment
// names; one that cannot be read leaves the plain conversion, said once.
// Earlier versions never use it.
TEST(CmykProfile, NamedProfileConvertsTheCmykOfVersion9Drawings) {
    const std::string v9 = SamplesDir() + "/v9-appart-logo.cdr";
    const std::string v7 = SamplesDir() + "/v7-clipart-SEXTANT.cdr";
    if (!FileExists(v9) || !FileExists(v7))
        GTEST_SKIP() << "no sample drawings";
    ProgramResult plain = RunCdrconvProgram({"svg", v9}, {{"CDRCONV_CMYK_PROFILE", ""}});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_TRUE(HasPlainBlack(plain.out));

    ProgramResult missing =
        RunCdrconvProgram({"svg", v9}, {{"CDRCONV_CMYK_PROFILE", "/nonexistent/cmyk.icc"}});
    ASSERT_EQ(missing.exitCode, 0) << missing.err;
    EXPECT_EQ(missing.out, plain.out);
    size_t at = missing.err.find("/nonexistent/cmyk.icc");
    ASSERT_NE(at, std::string::npos) << missing.err;
    EXPECT_EQ(missing.err.find("/nonexistent/cmyk.icc", at + 1), std::string::npos);

    const std::string profile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (!FileExists(profile))
        GTEST_SKIP() << "no CMYK profile installed";
    ProgramResult managed = RunCdrconvProgram({"svg", v9}, {{"CDRCONV_CMYK_PROFILE", profile}});
    ASSERT_EQ(managed.exitCode, 0) << managed.err;
    EXPECT_EQ(managed.err, "");
    EXPECT_FALSE(HasPlainBlack(managed.out));
    ProgramResult older = RunCdrconvProgram({"svg", v7}, {{"CDRCONV_CMYK_PROFILE", profile}});
    EXPECT_EQ(older.out, RunCdrconvProgram({"svg", v7}, {{"CDRCONV_CMYK_PROFILE", ""}}).out);
}
