// Temporary files kept in memory: written and read through the host's file
// streams as files on disk are, deleted and listed alike, and sent to disk
// once their budget is spent.
#include "host/VDFile.h"
#include "host/VDStream.h"
#include "host/VDString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct StreamCloser {
    void operator()(VDStream* s) const {
        if (s)
            s->Close();
        delete s;
    }
};
using Stream = std::unique_ptr<VDStream, StreamCloser>;

// Every test sets the budget it needs and leaves none behind.
class KeptFiles : public ::testing::Test {
  protected:
    void TearDown() override { VDTempDirectory::KeepFilesInMemory(0); }

    static VDSysFileRef NewFile() {
        WVDFileUtility naming(CVDString("Image", kVDWritingScriptDefault), true);
        naming.SetUniqueName();
        return naming.GetSysFile();
    }
    static bool OnDisk(const VDSysFileRef& file) {
        struct stat st;
        return ::stat(file.GetPath().c_str(), &st) == 0;
    }
    static bool Listed(const VDSysFileRef& file) {
        const std::string& path = file.GetPath();
        std::string name = path.substr(path.rfind('/') + 1);
        std::vector<std::string> names = VDTempDirectory::List();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static std::vector<uint8_t> Pattern(size_t n) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = static_cast<uint8_t>(i * 7 + i / 251);
        return v;
    }
    // Writes data in rows of `row` bytes, then seeks back to write the
    // first bytes again (as a header filled in last is).
    static void Write(const VDSysFileRef& file, const std::vector<uint8_t>& data, size_t row) {
        Stream out(VDStreamUtilRef::CreateFileStreamWriteFromPath(file, 10, 0, 0));
        ASSERT_TRUE(out);
        std::vector<uint8_t> copy = data;
        for (size_t at = 0; at < copy.size(); at += row)
            out->XferByte(copy.data() + at, static_cast<int32_t>(std::min(row, copy.size() - at)));
        ASSERT_EQ(out->Seek(0, kVDSeekCurrent), static_cast<int64_t>(data.size()));
        ASSERT_EQ(out->Seek(0, kVDSeekStart), 0);
        out->XferByte(copy.data(), 4);
    }
    static std::vector<uint8_t> Read(const VDSysFileRef& file) {
        Stream in(VDStreamUtilRef::CreateFileStreamRead(file, 1, 0, 0));
        if (!in)
            return {};
        std::vector<uint8_t> got(static_cast<size_t>(in->Seek(0, kVDSeekEnd)));
        in->Seek(0, kVDSeekStart);
        in->XferByte(got.data(), static_cast<int32_t>(got.size()));
        return got;
    }
};

TEST_F(KeptFiles, AreWrittenReadListedAndDeletedWithoutADiskFile) {
    VDTempDirectory::KeepFilesInMemory(1 << 20);
    const VDSysFileRef file = NewFile();
    const std::vector<uint8_t> data = Pattern(70001);
    Write(file, data, 333);
    EXPECT_FALSE(OnDisk(file));
    EXPECT_TRUE(Listed(file));
    ASSERT_TRUE(VDTempDirectory::KeptFile(file.GetPath()));
    EXPECT_EQ(*VDTempDirectory::KeptFile(file.GetPath()), std::string(data.begin(), data.end()));
    EXPECT_EQ(Read(file), data);

    // A read stream keeps its bytes when the file goes meanwhile, and reads
    // across the end as a file's does: what is left, then the error.
    Stream in(VDStreamUtilRef::CreateFileStreamRead(file, 1, 0, 0));
    ASSERT_TRUE(in);
    EXPECT_TRUE(WVDFileUtility(file).VDDeleteFile());
    EXPECT_FALSE(Listed(file));
    EXPECT_FALSE(VDTempDirectory::KeptFile(file.GetPath()));
    EXPECT_EQ(VDStreamUtilRef::CreateFileStreamRead(file, 1, 0, 0), nullptr);
    EXPECT_EQ(in->Seek(-3, kVDSeekEnd), 70001 - 3);
    uint8_t tail[8] = {};
    EXPECT_THROW(in->XferByte(tail, 8), VDStreamError);
    EXPECT_EQ(in->Seek(0, kVDSeekCurrent), 70001);
    EXPECT_EQ(tail[2], data[70000]);
    in->Close();
    EXPECT_THROW(in->XferByte(tail, 1), VDStreamError);
}

TEST_F(KeptFiles, GoToDiskOnceTheBudgetIsSpentAndFreeItWhenDeleted) {
    VDTempDirectory::KeepFilesInMemory(100000);
    const VDSysFileRef first = NewFile(), second = NewFile(), third = NewFile();
    const std::vector<uint8_t> small = Pattern(60000), large = Pattern(150000);
    Write(first, small, 4096);
    Write(second, small, 4096); // passes the budget halfway: all of it on disk
    EXPECT_FALSE(OnDisk(first));
    EXPECT_TRUE(OnDisk(second));
    EXPECT_EQ(Read(first), small);
    EXPECT_EQ(Read(second), small);
    Write(third, large, 150000); // larger than the whole budget
    EXPECT_TRUE(OnDisk(third));
    EXPECT_EQ(Read(third), large);
    // Deleting the kept file gives its bytes back.
    EXPECT_TRUE(WVDFileUtility(first).VDDeleteFile());
    const VDSysFileRef fourth = NewFile();
    Write(fourth, small, 60000);
    EXPECT_FALSE(OnDisk(fourth));
    EXPECT_EQ(Read(fourth), small);
    for (const VDSysFileRef& f : {second, third, fourth})
        EXPECT_TRUE(WVDFileUtility(f).VDDeleteFile());
}

TEST_F(KeptFiles, StayOnDiskUnlessAskedForOrOutsideTheDirectory) {
    const VDSysFileRef file = NewFile();
    Write(file, Pattern(1000), 100);
    EXPECT_TRUE(OnDisk(file));
    EXPECT_FALSE(VDTempDirectory::KeptFile(file.GetPath()));
    EXPECT_TRUE(WVDFileUtility(file).VDDeleteFile());

    VDTempDirectory::KeepFilesInMemory(1 << 20);
    const VDSysFileRef outside(VDTempDirectory::Path() + "-outside-kept-test");
    Write(outside, Pattern(1000), 100);
    EXPECT_TRUE(OnDisk(outside));
    EXPECT_TRUE(WVDFileUtility(outside).VDDeleteFile());
}

} // namespace
