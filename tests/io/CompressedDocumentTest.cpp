#include "host/VDElement.h"
#include "host/VDError.h"
#include "host/VDFile.h"
#include "host/VDMemory.h"
#include "host/VDStream.h"
#include "io/Compressed.h"
#include "io/CorelException.h"
#include "io/ExpandedOutput.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace riff;

namespace {

struct Result {
    bool expanded = false;
    std::vector<uint8_t> bytes; // the expanded file
    int16_t tempFileUsed = 0;
    size_t tempFilesLeft = 0;          // after the expansion's own clean-up and ours
    std::vector<std::string> warnings; // what the host was told
    std::string error;                 // the ExpansionError's text, when one was thrown
    int64_t size = 0;                  // of the expanded file
};

// Takes the warnings a plug-in reports while it is installed.
class WarningRecorder : public ElementRecorder {
  public:
    WarningRecorder() : previous(ElementUtil::SetRecorder(this)) {}
    ~WarningRecorder() override { ElementUtil::SetRecorder(previous); }
    void OnWarning(const char* text) override { warnings.push_back(text); }
    std::vector<std::string> warnings;

  private:
    ElementRecorder* previous;
};

// Expands `input`; when a file was made, reads it back and deletes it the way
// the end of the element walk does.
Result ExpandBytes(const std::vector<uint8_t>& input, bool keepBytes = true) {
    size_t before = VDTempDirectory::List().size();
    Result r;
    auto source = MemoryStream(input);
    VDSysFileRef tempFile;
    std::unique_ptr<VDStream> out;
    {
        WarningRecorder recorder;
        try {
            out.reset(ExpandCompressedDocument(tempFile, r.tempFileUsed, source.get()));
        } catch (ExpansionError* e) {
            r.error = e->Describe();
            delete e;
        }
        r.warnings = recorder.warnings;
    }
    if (out) {
        r.expanded = true;
        int64_t n = out->Seek(0, kVDSeekEnd);
        r.size = n;
        out->Seek(0, kVDSeekStart);
        if (!keepBytes)
            n = 0;
        r.bytes.resize(static_cast<size_t>(n));
        if (n > 0)
            out->XferByte(r.bytes.data(), static_cast<int32_t>(n));
        out->Close();
    }
    if (r.tempFileUsed)
        WVDFileUtility(tempFile).VDDeleteFile();
    r.tempFilesLeft = VDTempDirectory::List().size() - before;
    return r;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, int64_t from, int64_t to) {
    return std::vector<uint8_t>(b.begin() + from, b.begin() + to);
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<Node> DocChunks() {
    return {List("doc ", {Chunk("mcfg", Bytes().u32(0x01020304).u8(9))}),
            List("page", {Chunk("flgs", Bytes().u32(1))})};
}

// The usual layout of a compressed drawing: a few leaf chunks, an info list,
// the compressed list(s), then what follows.
Built Document(std::vector<Node> lists, std::vector<Node> after = {}) {
    std::vector<Node> top = {Chunk("vrsn", Bytes().u16(700)), Chunk("DISP", Bytes().fill(9, 1)),
                             List("INFO", {Chunk("IART", Bytes().cstr("me"))})};
    for (Node& n : lists)
        top.push_back(std::move(n));
    for (Node& n : after)
        top.push_back(std::move(n));
    return Build(Riff("CDR7", top));
}

TEST(CompressedDocument, NotCompressed) {
    Result r = ExpandBytes(Document({List("doc ", {Chunk("mcfg", Bytes().u32(1))})}).bytes);
    EXPECT_FALSE(r.expanded);
    EXPECT_EQ(r.tempFileUsed, 0);
    EXPECT_EQ(r.tempFilesLeft, 0u);
}

TEST(CompressedDocument, OneListFollowedByOtherChunks) {
    Built in = Document({CmprList(DocChunks()).Tag("cmpr")},
                        {Chunk("cmx1", Bytes().fill(6, 2)).Tag("after")});
    Result r = ExpandBytes(in.bytes);
    ASSERT_TRUE(r.expanded);
    EXPECT_EQ(r.tempFileUsed, 1);
    // The prefix as it was (RIFF size included), the list's block 0 with its
    // sizes, and the rest copied unchanged.
    EXPECT_EQ(r.bytes, Cat({Slice(in.bytes, 0, in.Offset("cmpr")), Build(DocChunks()).bytes,
                            Slice(in.bytes, in.Offset("after"), in.bytes.size())}));
    EXPECT_EQ(r.tempFilesLeft, 0u);
}

TEST(CompressedDocument, TwoListsInARowAndNothingAfter) {
    std::vector<Node> second = {List("page", {Chunk("flgs", Bytes().u32(2))})};
    Built in = Document({CmprList(DocChunks()).Tag("cmpr"), CmprList(second)},
                        {Chunk("drop", Bytes().u32(3))});
    Result r = ExpandBytes(in.bytes);
    ASSERT_TRUE(r.expanded);
    // Both expanded; whatever follows the second list is not kept.
    EXPECT_EQ(r.bytes, Cat({Slice(in.bytes, 0, in.Offset("cmpr")), Build(DocChunks()).bytes,
                            Build(second).bytes}));
}

TEST(CompressedDocument, AnEmptyListContributesNothing) {
    CmprOptions empty;
    empty.u0 = 0;
    Built in = Document({CmprList(DocChunks(), empty).Tag("cmpr"), CmprList(DocChunks())});
    Result r = ExpandBytes(in.bytes);
    ASSERT_TRUE(r.expanded);
    EXPECT_EQ(r.bytes, Cat({Slice(in.bytes, 0, in.Offset("cmpr")), Build(DocChunks()).bytes}));
}

TEST(CompressedDocument, AListWithNothingWholeFailsTheExpansion) {
    for (const char* magic : {"NOPE", "CPng"}) {
        CmprOptions broken;
        broken.magic0 = magic;
        broken.table = std::vector<int32_t>{-1}; // spoils the list when its mark does not
        Built in =
            Document({CmprList(DocChunks(), broken).Tag("cmpr")}, {Chunk("more", Bytes().u32(3))});
        Result r = ExpandBytes(in.bytes);
        EXPECT_FALSE(r.expanded) << magic;
        EXPECT_EQ(r.tempFileUsed, 0) << magic;
        EXPECT_EQ(r.tempFilesLeft, 0u) << magic;
        EXPECT_TRUE(r.warnings.empty()) << magic;
        // The error names the list by its offset and says what is wrong.
        EXPECT_NE(r.error.find("compressed list at offset " + std::to_string(in.Offset("cmpr"))),
                  std::string::npos)
            << r.error;
        EXPECT_NE(r.error.find(magic[0] == 'N' ? "no \"CPng\" mark" : "negative"),
                  std::string::npos)
            << r.error;
    }
}

TEST(CompressedDocument, ADamagedListIsReportedAndTheRestKept) {
    // The first list (say, the pictures) is damaged; the document in the
    // second still comes through, after what the first kept whole.
    std::vector<Node> pictures = {
        List("bmpt", {Chunk("bmp ", Bytes().fill(30, 1)), Chunk("bmp ", Bytes().fill(40, 2))})};
    CmprOptions over;
    over.u0 = 12 + 38 + 10; // the list header, the first picture, part of the second
    Built in = Document({CmprList(pictures, over).Tag("first"), CmprList(DocChunks())});
    // By default nothing of the first list is taken: its block 0 was not
    // expanded to its checksum.
    {
        Result r = ExpandBytes(in.bytes);
        ASSERT_TRUE(r.expanded);
        ASSERT_EQ(r.warnings.size(), 1u);
        EXPECT_NE(r.warnings[0].find("nothing of the list was kept, since block 0 cannot be "
                                     "checked"),
                  std::string::npos)
            << r.warnings[0];
        EXPECT_EQ(r.bytes, Cat({Slice(in.bytes, 0, in.Offset("first")), Build(DocChunks()).bytes}));
    }
    SetKeepUnverified(true);
    Result r = ExpandBytes(in.bytes);
    SetKeepUnverified(false);
    ASSERT_TRUE(r.expanded);
    EXPECT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.warnings.size(), 1u);
    const std::string& w = r.warnings[0];
    EXPECT_NE(w.find("compressed list at offset " + std::to_string(in.Offset("first"))),
              std::string::npos)
        << w;
    EXPECT_NE(w.find("block 0 expands past its stated 60 bytes"), std::string::npos) << w;
    EXPECT_NE(w.find("kept the first 50 of block 0's 60 bytes"), std::string::npos) << w;
    std::vector<Node> kept = {List("bmpt", {Chunk("bmp ", Bytes().fill(30, 1))})};
    EXPECT_EQ(r.bytes, Cat({Slice(in.bytes, 0, in.Offset("first")), Build(kept).bytes,
                            Build(DocChunks()).bytes}));
}

TEST(CompressedDocument, AFileCutShort) {
    Built one = Document({CmprList(DocChunks()).Tag("cmpr")});
    Built two = Document({CmprList(DocChunks()).Tag("cmpr"), CmprList(DocChunks()).Tag("second")});
    struct Case {
        const char* what;
        Built file;
        size_t cutBy;
        bool expanded; // else an error
        const char* says;
    } cases[] = {
        // Only the checksum of block 1 is gone: everything else is there.
        {"in the last checksum", one, 2, true, "block 1 (the chunk sizes) has no checksum"},
        // Block 1, which gives the sizes, is gone: nothing of block 0 is whole.
        {"inside the only list", one, 30, false, "block 1 (the chunk sizes) is cut short"},
        // The first list is whole; the second is cut like the first above.
        {"inside the second list", two, 30, true, "block 1 (the chunk sizes) is cut short"},
    };
    for (const Case& c : cases) {
        Result r = ExpandBytes(Truncate(c.file, c.file.bytes.size() - c.cutBy).bytes);
        EXPECT_EQ(r.expanded, c.expanded) << c.what;
        EXPECT_EQ(r.tempFilesLeft, 0u) << c.what;
        const std::string text = c.expanded ? (r.warnings.empty() ? "" : r.warnings[0]) : r.error;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.what << ": " << text;
        if (c.expanded) {
            ASSERT_EQ(r.warnings.size(), 1u) << c.what;
            EXPECT_EQ(Slice(r.bytes, c.file.Offset("cmpr"),
                            c.file.Offset("cmpr") + Build(DocChunks()).bytes.size()),
                      Build(DocChunks()).bytes)
                << c.what;
        }
    }
}

// A compressed list whose block 0 is one chunk of `zeros` zero bytes,
// deflated a piece at a time: the fixture never holds the expanded bytes.
Node ZeroList(int64_t zeros) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    deflateInit(&zs, Z_BEST_COMPRESSION);
    std::vector<uint8_t> z;
    auto pump = [&](const uint8_t* p, size_t n, int flush) {
        zs.next_in = const_cast<Bytef*>(p);
        zs.avail_in = static_cast<uInt>(n);
        uint8_t piece[1 << 16];
        do {
            zs.next_out = piece;
            zs.avail_out = sizeof piece;
            deflate(&zs, flush);
            z.insert(z.end(), piece, piece + (sizeof piece - zs.avail_out));
        } while (zs.avail_out == 0);
    };
    Bytes head = Bytes().str("zero").s32(0);
    pump(head.data(), head.size(), Z_NO_FLUSH);
    const std::vector<uint8_t> zero(1 << 20);
    for (int64_t left = zeros; left > 0; left -= static_cast<int64_t>(zero.size()))
        pump(zero.data(), static_cast<size_t>(std::min<int64_t>(left, zero.size())), Z_NO_FLUSH);
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&zs);
    Bytes block0 = Bytes().str("CPng").u32(0).append(z);
    Bytes table = CPngBlock(Bytes().s32(static_cast<int32_t>(zeros)).vec());
    Bytes data;
    data.str("cmpr").s32(static_cast<int32_t>(block0.size())).s32(static_cast<int32_t>(8 + zeros));
    data.s32(static_cast<int32_t>(table.size())).s32(4);
    return Chunk("LIST", data.append(block0).append(table));
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The process's peak memory can only grow; CTest runs each test in a process
// of its own, so the growth measured here is this test's.
TEST(CompressedDocument, ExpandedSizeIsCappedAndMemoryStaysBounded) {
    const int64_t zeros = int64_t(64) << 20;
    Built in = Document({ZeroList(zeros).Tag("cmpr")});
    ASSERT_LT(in.bytes.size(), 100000u);
    const long before = PeakKilobytes();
    {
        // Within the limit the 64 MiB go to the file a piece at a time.
        Result r = ExpandBytes(in.bytes, false);
        ASSERT_TRUE(r.expanded) << r.error;
        EXPECT_TRUE(r.warnings.empty());
        EXPECT_EQ(r.size, in.Offset("cmpr") + 8 + zeros);
        EXPECT_EQ(r.tempFilesLeft, 0u);
    }
    EXPECT_LT(PeakKilobytes() - before, 16 * 1024) << "kilobytes more at the peak";

    const int64_t limit = ExpansionLimit();
    SetExpansionLimit(int64_t(1) << 20);
    Result r = ExpandBytes(in.bytes);
    SetExpansionLimit(limit);
    EXPECT_FALSE(r.expanded);
    EXPECT_EQ(r.tempFileUsed, 0);
    EXPECT_EQ(r.tempFilesLeft, 0u);
    EXPECT_NE(r.error.find("compressed list at offset " + std::to_string(in.Offset("cmpr")) +
                           ": it expands past the limit of 1048576 bytes"),
              std::string::npos)
        << r.error;
}

// A temporary file that cannot be written (here a file size limit, as a
// full disk would) stops the expansion: the host is told why, by the global
// error and errno, and no file is left. It is not damage of the drawing.
TEST(CompressedDocument, AFailedWriteStopsTheExpansion) {
    Built in = Document({ZeroList(int64_t(1) << 20)});
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    VDErrorUtils::ClearGlobalErrorCode();
    size_t before = VDTempDirectory::List().size();
    auto source = MemoryStream(in.bytes);
    VDSysFileRef tempFile;
    int16_t used = 0;
    VDStream* out = nullptr;
    uint32_t thrown = 0;
    WarningRecorder recorder;
    try {
        out = ExpandCompressedDocument(tempFile, used, source.get());
    } catch (CorelException* e) {
        thrown = e->code;
        delete e;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(thrown, kCorelWriteFailed);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), kWriteFailedCode);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorDetail(), uint32_t(EFBIG));
    EXPECT_EQ(used, 0);
    EXPECT_EQ(VDTempDirectory::List().size(), before);
    EXPECT_TRUE(recorder.warnings.empty());
    VDErrorUtils::ClearGlobalErrorCode();
}

TEST(CompressedDocument, BadSizesEndTheExpansionWithoutAFileLeft) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t errorCode; // reported to the host, -1: not checked
    } cases[] = {
        {"first list shorter than 12",
         Document({Chunk("LIST", Bytes().str("cmpr").u32(0)).Size(8)}).bytes, 2},
        {"second list shorter than 12",
         Document({CmprList(DocChunks()), Chunk("LIST", Bytes().str("cmpr").u32(0)).Size(4)}).bytes,
         -1},
        {"a leaf size running past the end",
         Document({Chunk("huge", Bytes().u32(1)).Size(0x7FFFFFF0), CmprList(DocChunks())}).bytes,
         -1},
        {"a leaf size going backwards",
         Document({Chunk("back", Bytes().u32(1)).Size(-40), CmprList(DocChunks())}).bytes, -1},
        {"a list size going backwards",
         Document({List("junk", {}).Size(-20), CmprList(DocChunks())}).bytes, -1},
        {"a list size past the end",
         Document({List("junk", {}).Size(0x40000000), CmprList(DocChunks())}).bytes, -1},
        {"too short for a RIFF header", Bytes().str("RIFF").u32(4).str("CDR7").vec(), -1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) {
        VDErrorUtils::ClearGlobalErrorCode();
        Result r;
        ASSERT_NO_THROW(r = ExpandBytes(c.bytes)) << c.what;
        EXPECT_FALSE(r.expanded) << c.what;
        EXPECT_TRUE(r.error.empty()) << c.what << ": " << r.error;
        EXPECT_EQ(r.tempFileUsed, 0) << c.what;
        EXPECT_EQ(r.tempFilesLeft, 0u) << c.what;
        if (c.errorCode >= 0) {
            EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), c.errorCode) << c.what;
        }
    }
}

TEST(CompressedDocument, OutOfMemoryAnywhereLeavesNoFile) {
    Built in = Document({CmprList(DocChunks()), CmprList(DocChunks())});
    std::vector<uint8_t> expected = ExpandBytes(in.bytes).bytes;
    ASSERT_FALSE(expected.empty());
    bool succeeded = false;
    int thrown = 0;
    for (long n = 1; n < 200 && !succeeded; ++n) {
        auto source = MemoryStream(in.bytes);
        size_t before = VDTempDirectory::List().size();
        VDSysFileRef tempFile;
        int16_t used = 0;
        VDStream* out = nullptr;
        CorelException* e = nullptr;
        VDMemoryService::FailNthAllocation(n);
        try {
            out = ExpandCompressedDocument(tempFile, used, source.get());
        } catch (CorelException* caught) {
            e = caught;
        }
        VDMemoryService::ClearFailure();
        if (e) {
            ++thrown;
            delete e;
            EXPECT_EQ(used, 0) << "allocation " << n;
            EXPECT_EQ(VDTempDirectory::List().size(), before) << "allocation " << n;
            continue;
        }
        // An allocation that zlib could not get fails only the list it was for.
        if (out) {
            succeeded = used && out->Seek(0, kVDSeekEnd) == static_cast<int64_t>(expected.size());
            out->Close();
            delete out;
        }
        if (used)
            WVDFileUtility(tempFile).VDDeleteFile();
        EXPECT_EQ(VDTempDirectory::List().size(), before) << "allocation " << n;
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GT(thrown, 3);
}

// Every compressed drawing of the samples expands to a file whose top-level
// chunks walk from the RIFF header exactly to its end.
TEST(CompressedDocument, SampleDrawingsExpandToAWellFormedFile) {
    namespace fs = std::filesystem;
    fs::path dir = CDR_SAMPLES_DIR;
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no samples at " << dir;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() != ".png" && e.path().extension() != ".md")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // The samples' README lists which drawings hold compressed lists.
    std::set<std::string> listed;
    {
        std::ifstream readme(dir / "README.md");
        std::string line;
        while (std::getline(readme, line))
            if (line.rfind("| ", 0) == 0 && line.find("| yes |") != std::string::npos)
                listed.insert(line.substr(2, line.find(' ', 2) - 2));
    }
    int compressed = 0;
    for (const fs::path& f : files) {
        Result r = ExpandBytes(ReadFile(f.string()));
        EXPECT_EQ(r.tempFilesLeft, 0u) << f;
        EXPECT_TRUE(r.warnings.empty() && r.error.empty()) << f << ": " << r.error;
        if (listed.count(f.filename().string())) {
            EXPECT_TRUE(r.expanded) << f;
        }
        if (!r.expanded)
            continue;
        ++compressed;
        const std::vector<uint8_t>& b = r.bytes;
        ASSERT_GE(b.size(), 12u) << f;
        EXPECT_EQ(0, std::memcmp(b.data(), "RIFF", 4)) << f;
        int64_t p = 12;
        int chunks = 0;
        while (p + 8 <= static_cast<int64_t>(b.size())) {
            int32_t size;
            std::memcpy(&size, &b[p + 4], 4);
            ASSERT_GE(size, 0) << f << " at " << p;
            p += 8 + size + (size & 1);
            ++chunks;
        }
        EXPECT_EQ(p, static_cast<int64_t>(b.size())) << f << " after " << chunks << " chunks";
        // Nothing compressed is left at the top level.
        for (int64_t q = 12; q + 12 <= static_cast<int64_t>(b.size());) {
            int32_t size;
            std::memcpy(&size, &b[q + 4], 4);
            EXPECT_FALSE(std::memcmp(&b[q], "LIST", 4) == 0 &&
                         std::memcmp(&b[q + 8], "cmpr", 4) == 0)
                << f << " at " << q;
            q += 8 + size + (size & 1);
        }
    }
    EXPECT_GT(compressed, 0) << "the samples hold compressed drawings";
    RecordProperty("compressed", compressed);
}

} // namespace
