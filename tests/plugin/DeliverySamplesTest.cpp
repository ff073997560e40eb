// Every real drawing imports from end to end: a publication, a walk that ends
// with null without an error, every getter answering, and no temporary file
// left behind.
#include "plugin/DeliveryHarness.h"

#include "host/VDError.h"
#include "support/RiffBuilder.h"
#include "support/Samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace deliverytest;

TEST(DeliverySamples, EverySampleIsDeliveredToTheEnd) {
    std::vector<std::filesystem::path> files = samples::Drawings();
    if (files.empty())
        GTEST_SKIP() << "no sample drawings in " << CDR_SAMPLES_DIR;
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
