// The host's memory service and temporary files, as plug-ins rely on them.
#include "host/VDFile.h"
#include "host/VDMemory.h"
#include "host/VDStream.h"
#include "host/VDString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Nothing may allocate between arming the hook and reading the results: the
// test program's own operator new goes through the same service.
TEST(VDMemoryService, FailsExactlyTheNthAllocation) {
    VDMemoryService* service = VDMemoryHandler::GetMemoryService();
    ASSERT_EQ(service, VDMemoryHandler::GetMemoryService());
    void* p[4];
    VDMemoryService::FailNthAllocation(3);
    for (void*& q : p)
        q = service->Allocate(8);
    VDMemoryService::ClearFailure();
    EXPECT_NE(p[0], nullptr);
    EXPECT_NE(p[1], nullptr);
    EXPECT_EQ(p[2], nullptr);
    EXPECT_NE(p[3], nullptr); // not sticky: the next one works again
    for (void* q : p)
        service->DeAllocate(q);
}

TEST(VDMemoryService, StickyFailureLastsUntilCleared) {
    VDMemoryService* service = VDMemoryHandler::GetMemoryService();
    void* p[4];
    VDMemoryService::FailNthAllocation(2, true);
    for (void*& q : p)
        q = service->Allocate(8);
    VDMemoryService::ClearFailure();
    void* after = service->Allocate(8);
    EXPECT_NE(p[0], nullptr);
    EXPECT_EQ(p[1], nullptr);
    EXPECT_EQ(p[2], nullptr);
    EXPECT_EQ(p[3], nullptr);
    EXPECT_NE(after, nullptr);
    service->DeAllocate(p[0]);
    service->DeAllocate(after);
}

TEST(VDMemoryService, DisarmingAndCounting) {
    VDMemoryService* service = VDMemoryHandler::GetMemoryService();
    VDMemoryService::FailNthAllocation(1);
    VDMemoryService::FailNthAllocation(0); // disarms
    unsigned long before = VDMemoryService::AllocationCount();
    void* p = service->Allocate(0); // a zero-size request still gives memory
    unsigned long after = VDMemoryService::AllocationCount();
    EXPECT_NE(p, nullptr);
    EXPECT_GE(after, before + 1);
    service->DeAllocate(p);
}

class TempFiles : public ::testing::Test {
  protected:
    void TearDown() override { VDTempDirectory::RemoveAll(); }

    static VDSysFileRef NewTemp(const char* base) {
        CVDString name(base);
        WVDFileUtility file(name, true);
        file.SetUniqueName();
        return file.GetSysFile();
    }
};

TEST_F(TempFiles, NamesAreFreshAndNeverReused) {
    std::set<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        VDSysFileRef f = NewTemp("CorelFile");
        EXPECT_TRUE(VDTempDirectory::Contains(f.GetPath())) << f.GetPath();
        EXPECT_NE(f.GetPath().find("CorelFile"), std::string::npos);
        EXPECT_TRUE(seen.insert(f.GetPath()).second) << f.GetPath();
        // Creating and deleting the file does not free its name for reuse.
        VDFileXferBytesRef out;
        ASSERT_TRUE(out.Open(f, 11, 0, 0));
        EXPECT_EQ(out.Write("abc", 3), 3);
        out.Close();
        EXPECT_TRUE(WVDFileUtility(f).VDDeleteFile());
    }
    // A base name cannot climb out of the directory.
    VDSysFileRef odd = NewTemp("../../etc/x");
    EXPECT_TRUE(VDTempDirectory::Contains(odd.GetPath())) << odd.GetPath();
}

TEST_F(TempFiles, DirectoryIsPrivate) {
    struct stat st;
    ASSERT_EQ(::stat(VDTempDirectory::Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(TempFiles, CreationDoesNotFollowAPlantedLink) {
    VDSysFileRef f = NewTemp("Image");
    // A file outside the directory that a link planted at the chosen name
    // points to must survive the open.
    char outside[] = "/tmp/vardel-test-XXXXXX";
    int fd = ::mkstemp(outside);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "keep", 4), 4);
    ::close(fd);
    ASSERT_EQ(::symlink(outside, f.GetPath().c_str()), 0);

    VDFileXferBytesRef out;
    bool opened = out.Open(f, 11, 0, 0);
    if (opened)
        out.Write("clobber", 7);
    out.Close();
    std::unique_ptr<VDStream> viaStream(
        VDStreamUtilRef::CreateFileStreamWriteFromPath(f, 10, 0, 0));
    if (viaStream)
        viaStream->XferByte(const_cast<char*>("clobber"), 7);
    viaStream.reset();

    std::ifstream in(outside);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep");
    EXPECT_FALSE(opened);
    ::unlink(outside);
}

TEST_F(TempFiles, RemoveAllTakesTheDirectoryAndItsFiles) {
    VDSysFileRef a = NewTemp("CorelFile");
    VDSysFileRef b = NewTemp("Image");
    for (const VDSysFileRef& f : {a, b}) {
        std::unique_ptr<VDStream> s(VDStreamUtilRef::CreateFileStreamWriteFromPath(f, 10, 0, 0));
        ASSERT_NE(s, nullptr);
        s->XferByte(const_cast<char*>("x"), 1);
    }
    const std::string dir = VDTempDirectory::Path();
    EXPECT_EQ(VDTempDirectory::List().size(), 2u);

    VDTempDirectory::RemoveAll();
    struct stat st;
    EXPECT_NE(::stat(dir.c_str(), &st), 0);
    EXPECT_NE(::stat(a.GetPath().c_str(), &st), 0);
    EXPECT_TRUE(VDTempDirectory::List().empty());
    EXPECT_FALSE(VDTempDirectory::Contains(a.GetPath()));

    // The next temporary file gets a fresh directory.
    VDSysFileRef c = NewTemp("CorelFile");
    EXPECT_TRUE(VDTempDirectory::Contains(c.GetPath()));
    EXPECT_NE(c.GetPath(), a.GetPath());
}

} // namespace
