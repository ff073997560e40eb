// Every real drawing imports from end to end: a publication, a walk that ends
// with null without an error, every getter answering, and no temporary file
// left behind.
#include "plugin/DeliveryHarness.h"

#include "host/VDError.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace deliverytest;

namespace {

std::vector<std::filesystem::path> Drawings() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(CDR_SAMPLES_DIR, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cdr" || ext == ".cdt" || ext == ".pat"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(DeliverySamples, EverySampleIsDeliveredToTheEnd) {
    std::vector<std::filesystem::path> files = Drawings();
    if (files.empty())
        GTEST_SKIP() << "no samples at " << CDR_SAMPLES_DIR;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        VDErrorUtils::ClearGlobalErrorCode();
        {
            Delivery d(riff::ReadFile(path.string()));
            bool ended = false;
            ASSERT_NO_THROW(ended = d.Run());
            EXPECT_TRUE(ended);
            ASSERT_NE(d.publication, nullptr);
            EXPECT_FALSE(d.elements.empty());
            EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), 0);
            // The samples are sound: nothing is reported as damaged.
            EXPECT_EQ(d.warnings, std::vector<std::string>{});
            EXPECT_EQ(d.reader.GetNextElement(), nullptr);
            // Something of the drawing itself arrives, not only its frame.
            EXPECT_FALSE(d.All("CorelRegularSpread").empty());
            EXPECT_TRUE(TemporaryFiles("CorelFile").empty());
        }
        EXPECT_TRUE(TemporaryFiles("CorelFile").empty());
    }
}
