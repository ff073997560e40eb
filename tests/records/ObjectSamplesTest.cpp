// Every object and group list of every sample drawing reads without an
// error, and what it yields is plausible.
#include "support/ObjectRecords.h"

#include "host/VDFile.h"
#include "host/VDStream.h"
#include "io/Compressed.h"
#include "io/CorelException.h"
#include "records/DrawingObject.h"
#include "records/RawObjectRecord.h"
#include "records/StructReader.h"
#include "records/TextModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// The form type's version (5 to 10), 0 for anything else.
int VersionOf(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return 0;
    char form[4];
    for (int i = 0; i < 4; ++i)
        form[i] = static_cast<char>(std::toupper(bytes[8 + i]));
    if (std::memcmp(form, "CDR", 3) != 0)
        return 0;
    if (form[3] >= '5' && form[3] <= '9')
        return form[3] - '0';
    return form[3] == 'A' ? 10 : 0;
}

// The document as the import reads it: compressed lists expanded.
std::vector<uint8_t> Expanded(const std::vector<uint8_t>& bytes) {
    VDMemoryStreamRead source(bytes.data(), static_cast<int64_t>(bytes.size()));
    VDSysFileRef file;
    int16_t used = 0;
    VDStream* expanded = ExpandCompressedDocument(file, used, &source);
    if (!expanded)
        return bytes;
    int64_t length = expanded->Seek(0, kVDSeekEnd);
    expanded->Seek(0, kVDSeekStart);
    std::vector<uint8_t> out(static_cast<size_t>(length));
    expanded->XferByte(out.data(), static_cast<int32_t>(length));
    expanded->Close();
    delete expanded;
    WVDFileUtility(file).VDDeleteFile();
    return out;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Positions of every "obj " and "grp " list, found by the chunk sizes.
void FindLists(const std::vector<uint8_t>& b, size_t pos, size_t end, std::vector<size_t>* found,
               int depth = 0) {
    while (depth < 64 && pos + 8 <= end) {
        int32_t size = static_cast<int32_t>(Le32(b, pos + 4));
        if (size < 0)
            return;
        size_t next = pos + 8 + static_cast<size_t>(size) + (size & 1);
        bool list = std::memcmp(&b[pos], "LIST", 4) == 0 || std::memcmp(&b[pos], "RIFF", 4) == 0;
        if (list && pos + 12 <= end) {
            if (std::memcmp(&b[pos + 8], "obj ", 4) == 0 ||
                std::memcmp(&b[pos + 8], "grp ", 4) == 0)
                found->push_back(pos);
            FindLists(b, pos + 12, std::min(end, pos + 8 + static_cast<size_t>(size)), found,
                      depth + 1);
        }
        pos = next;
    }
}

TEST(ObjectSamples, EveryObjectAndGroupListReads) {
    fs::path dir(CDR_SAMPLES_DIR);
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no samples folder";
    int files = 0;
    int allTexts = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::vector<uint8_t> original = ReadAll(entry.path());
        int version = VersionOf(original);
        if (version == 0)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<uint8_t> bytes = Expanded(original);
        std::vector<size_t> lists;
        // The RIFF size of an expanded document is stale: its chunks run to
        // the end of the file.
        FindLists(bytes, 12, bytes.size(), &lists);
        ASSERT_FALSE(lists.empty());
        ++files;
        int texts = 0;
        int badIndexes = 0;
        objrec::ObjectHarness h(version, bytes);
        for (size_t at : lists) {
            SCOPED_TRACE("list at " + std::to_string(at));
            std::unique_ptr<DrawingObjectclass> object;
            try {
                object = h.ReadObject(static_cast<int64_t>(at));
            } catch (const char* text) {
                ADD_FAILURE() << text;
                continue;
            } catch (CorelException* e) {
                ADD_FAILURE() << "CorelException";
                delete e;
                continue;
            }
            ASSERT_NE(object, nullptr);
            ASSERT_NE(object->transform, nullptr);
            if (object->textBox) {
                ++texts;
                // A text read out of step would show characters pointing at
                // attribute sets the paragraph does not have.
                for (const ParagraphStruct& p : object->textBox->paragraphs)
                    for (int32_t i = 0; i < p.charCount; ++i)
                        if (p.charData[i].attrIndex < -1 ||
                            p.charData[i].attrIndex >= std::max(p.attrSetCount, 1))
                            ++badIndexes;
            }
            bool isObject = std::memcmp(&bytes[at + 8], "obj ", 4) == 0;
            // An object list names its kind; geometry comes with the kinds that have one.
            if (isObject) {
                EXPECT_NE(object->objectType, kObjectTypeUnset);
            }
            if (object->objectType == kObjectRectangle || object->objectType == kObjectEllipse ||
                object->objectType == kObjectCurve) {
                EXPECT_NE(object->position, nullptr);
            }
            // The walk stops inside the list.
            RawObjectRecord raw;
            h.ReadList(static_cast<int64_t>(at), &raw);
            EXPECT_LE(raw.endPosition, static_cast<int64_t>(at) + 8 + raw.listSize);
            h.reader()->ReleaseObjectRecord(&raw);
        }
        EXPECT_EQ(badIndexes, 0);
        allTexts += texts;
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(allTexts, 100); // the samples hold a few hundred texts
}

} // namespace
