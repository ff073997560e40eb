// The plug-in in a host that has the published host API and nothing else:
// it must load with every symbol bound, deliver what our own host gets, and
// count its warnings as codes, since that host hears no words.
#include "HostWalk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Drawings(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cdr" || ext == ".cdt" || ext == ".pat"))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What our own host makes of the same files, with the same walk.
std::map<std::string, std::string> Reference(const std::vector<std::string>& files) {
    std::string command =
        std::string("'") + PUBLISHEDHOST_REFERENCE + "' '" + PUBLISHEDHOST_PLUGIN + "'";
    for (const std::string& f : files)
        command += " '" + f + "'";
    std::map<std::string, std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        size_t space = line.find(' ');
        if (space != std::string::npos)
            lines[line.substr(0, space)] = line.substr(space + 1);
    }
    pclose(pipe);
    return lines;
}

void ExpectSameAsOurHost(const std::vector<std::string>& files) {
    ASSERT_FALSE(files.empty());
    std::map<std::string, std::string> reference = Reference(files);
    ASSERT_EQ(reference.size(), files.size()) << "the reference host did not answer for every file";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        HostWalkResult result = HostWalk(PUBLISHEDHOST_PLUGIN, file);
        ASSERT_TRUE(result.loaded) << result.loadError;
        EXPECT_EQ(Describe(result), reference[file]);
        EXPECT_TRUE(result.quietAfterwards);
    }
}

} // namespace

TEST(PublishedHost, LoadsWithEveryHostSymbolBound) {
    HostWalkResult result = HostWalk(PUBLISHEDHOST_PLUGIN, "/nonexistent");
    EXPECT_TRUE(result.loaded) << result.loadError;
}

TEST(PublishedHost, EverySampleAsOurHostDeliversIt) {
    std::vector<std::string> files = Drawings(CDR_SAMPLES_DIR);
    if (files.empty())
        GTEST_SKIP() << "no samples in " << CDR_SAMPLES_DIR;
    ExpectSameAsOurHost(files);
    for (const std::string& file : files) {
        HostWalkResult result = HostWalk(PUBLISHEDHOST_PLUGIN, file);
        EXPECT_TRUE(result.published) << file;
        EXPECT_GT(result.elements, 1) << file;
    }
}

// The fuzzer's seeds and their damaged twins: cut, flipped and mis-sized
// drawings, plain and compressed, in every version.
TEST(PublishedHost, DamagedDrawingsAsOurHostDeliversThem) {
    std::vector<std::string> files = Drawings(PUBLISHEDHOST_SEEDS);
    ExpectSameAsOurHost(files);
    int warned = 0;
    for (const std::string& file : files) {
        HostWalkResult result = HostWalk(PUBLISHEDHOST_PLUGIN, file);
        if (!result.warningCodes.empty())
            ++warned;
        for (int32_t code : result.warningCodes) {
            EXPECT_GE(code, 1) << file;
            EXPECT_LE(code, 4) << file;
        }
        if (result.initThrew) {
            EXPECT_FALSE(result.published) << file;
            EXPECT_EQ(result.elements, 0) << file;
        }
    }
    // The damaged twins must reach this host as warnings: it hears no words.
    EXPECT_GT(warned, 5);
}
