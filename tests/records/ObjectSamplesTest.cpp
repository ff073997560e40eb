// Every object and group list of every sample drawing reads without an
// error, and what it yields is plausible.
#include "support/ObjectRecords.h"
#include "support/Samples.h"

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

// Positions of every "obj " and "grp " list, found by the chunk sizes.
void FindLists(const std::vector<uint8_t>& b, size_t pos, size_t end, std::vector<size_t>* found,
               int depth = 0) {
    while (depth < 64 && pos + 8 <= end) {
        int32_t size = static_cast<int32_t>(samples::Le32(b, pos + 4));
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
    CDR_SKIP_WITHOUT_SAMPLES();
    fs::path dir(samples::Dir());
    int files = 0;
    int allTexts = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::vector<uint8_t> original = riff::ReadFile(entry.path().string());
        int version = samples::Version(original);
        if (version == 0)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<uint8_t> bytes = samples::Expanded(original);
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
