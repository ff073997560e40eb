// Init: the version a header fixes, the store it resets, the stream the rest
// of the import reads, and what a failure or a second Init leaves behind.
#include "support/DocumentBuilder.h"

#include "fuzz/CmprLayout.h"
#include "host/VDElement.h"
#include "host/VDException.h"

#include "host/VDFile.h"
#include "host/VDMemory.h"
#include "host/VDPreference.h"
#include "host/VDStream.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "records/PageSetup.h"
#include "records/StructReader.h"
#include "store/CorelSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

using namespace docbuild;

namespace {

std::unique_ptr<VDMemoryStreamRead> StreamOf(const riff::Built& file) {
    return riff::MemoryStream(file);
}

riff::Built SmallDocument(int version, bool compressed = false, int pages = 1) {
    DocumentSpec d;
    d.version = version;
    d.compressed = compressed;
    for (int i = 0; i < pages; ++i)
        d.pages.push_back({Layer(version, {Rect(version, i + 1)})});
    return riff::Build(Document(d));
}

bool InTempDirectory(const std::string& path) {
    std::vector<std::string> files = VDTempDirectory::List();
    std::string name = path.substr(path.find_last_of('/') + 1);
    return std::find(files.begin(), files.end(), name) != files.end() ||
           std::find(files.begin(), files.end(), path) != files.end();
}

// What the end of the element walk gives back, for readers whose walk the
// test does not run.
void EndImport(DrawFileImporter& reader, VDStream* host) {
    if (reader.parser) {
        reader.parser->ReleaseResources();
        reader.parser->ReleaseStyles();
        delete reader.parser;
        reader.parser = nullptr;
    }
    if (reader.store) {
        RStreamBuffer* buffer = reader.store->streamBuffer;
        reader.store->streamBuffer = nullptr;
        VDStream* source = buffer ? buffer->GetSource() : nullptr;
        if (buffer && source != host)
            buffer->CloseSource();
        delete buffer;
        if (source != host) {
            delete source;
            reader.expandedStream = nullptr;
        }
        reader.store->Reset();
    }
    if (reader.tempFileUsed) {
        WVDFileUtility(reader.tempFile).VDDeleteFile();
        reader.tempFileUsed = 0;
    }
}

} // namespace

// The form type fixes version, record reader and parser, whatever its case; a
// header that is no RIFF of the six form types gets no parser and no store.
TEST(Init, FormTypeChoosesVersion) {
    struct Case {
        const char* id;
        const char* formType;
        int32_t index; // -1: not accepted
        uint16_t word20 = 0;
    };
    const std::vector<Case> cases = {
        {"RIFF", "CDR5", 0},
        {"RIFF", "CDR6", 1},
        {"riff", "cdr7", 2},
        {"RIFF", "CDR8", 3},
        {"RiFf", "cdr9", 4},
        {"RIFF", "cdrA", 5},
        // The probe turns this one away; Init still reads it as version 8.
        {"RIFF", "CDR8", 3, 801},
        {"RIFF", "CDR4", -1},
        {"RIFF", "CDRB", -1},
        {"RIFX", "CDR7", -1},
        {"LIST", "CDR5", -1},
    };
    const std::vector<const std::type_info*> parsers = {&typeid(C5Parser), &typeid(C6Parser),
                                                        &typeid(C7Parser), &typeid(C8Parser),
                                                        &typeid(C9Parser), &typeid(CAParser)};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.formType);
        DocumentSpec d;
        d.version = 7;
        d.before = {riff::Chunk("vrsn", Bytes().u16(c.word20))};
        riff::Built file = riff::Build(Document(d));
        std::memcpy(file.bytes.data(), c.id, 4);
        std::memcpy(file.bytes.data() + 8, c.formType, 4);
        auto stream = StreamOf(file);

        uint32_t referencesBefore = CorelSupport::ReferenceCount();
        DrawFileImporter reader;
        reader.Init(stream.get(), reader.GetMEPrefs());
        if (c.index < 0) {
            EXPECT_EQ(reader.store, nullptr);
            EXPECT_EQ(reader.parser, nullptr);
            EXPECT_EQ(CorelSupport::ReferenceCount(), referencesBefore);
            continue;
        }
        ASSERT_NE(reader.store, nullptr);
        EXPECT_EQ(reader.store->versionIndex, uint32_t(c.index));
        ASSERT_NE(reader.store->GetRecordReader(), nullptr);
        EXPECT_EQ(reader.store->GetRecordReader()->VersionIndex(), uint32_t(c.index));
        ASSERT_NE(reader.parser, nullptr);
        const C5Parser& parser = *reader.parser;
        EXPECT_EQ(typeid(parser), *parsers[c.index]);
        EXPECT_EQ(reader.store->pageSelection, -1);
        EndImport(reader, stream.get());
    }
}

TEST(Init, ShortStreamIsNotAccepted) {
    auto stream = riff::MemoryStream(std::vector<uint8_t>{'R', 'I', 'F', 'F', 0});
    DrawFileImporter reader;
    reader.Init(stream.get(), reader.GetMEPrefs());
    EXPECT_EQ(reader.store, nullptr);
    EXPECT_EQ(reader.parser, nullptr);
}

// A compressed document is read from its expanded temporary file, any other
// from the host stream itself.
TEST(Init, StreamBufferReadsExpandedOrHostStream) {
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        riff::Built file = SmallDocument(7, compressed, 2);
        auto stream = StreamOf(file);
        DrawFileImporter reader;
        reader.Init(stream.get(), reader.GetMEPrefs());
        ASSERT_NE(reader.store, nullptr);
        RStreamBuffer* buffer = reader.store->GetStreamBuffer();
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(reader.tempFileUsed, compressed ? 1 : 0);
        if (compressed) {
            EXPECT_NE(buffer->GetSource(), stream.get());
            EXPECT_TRUE(InTempDirectory(reader.tempFile.GetPath()));
        } else {
            EXPECT_EQ(buffer->GetSource(), stream.get());
        }
        ASSERT_EQ(reader.parser->ParseDocument(), 1);
        ASSERT_EQ(reader.parser->ParsePages(), 1);
        EXPECT_EQ(reader.store->pageCount, 2u);
        EXPECT_NE(reader.store->paperAttribs, nullptr);
        std::string temp = reader.tempFile.GetPath();
        EndImport(reader, stream.get());
        if (compressed) {
            EXPECT_FALSE(InTempDirectory(temp));
        }
    }
}

// The page selection is the current value of the last preference handed in.
TEST(Init, PageSelectionFromTheLastPreference) {
    riff::Built file = SmallDocument(6);
    auto stream = StreamOf(file);

    VDPreferenceList twoInts;
    auto* ignored = new VDIntegerPreference(-1, 17);
    ignored->SetCurrentValue(9);
    twoInts.Add(ignored);
    auto* pages = new VDIntegerPreference(-1, kPagePreferenceId);
    pages->SetCurrentValue(1);
    twoInts.Add(pages);
    VDPreferenceList notAnInteger;
    notAnInteger.Add(new VDPreference(kPagePreferenceId));
    VDPreferenceList empty;

    const std::vector<std::pair<VDPreferenceList*, int32_t>> cases = {
        {&twoInts, 1}, {&notAnInteger, -1}, {&empty, -1}, {nullptr, -1}};
    for (const auto& [prefs, expected] : cases) {
        DrawFileImporter reader;
        reader.Init(stream.get(), prefs);
        ASSERT_NE(reader.store, nullptr);
        EXPECT_EQ(reader.store->pageSelection, expected);
        EndImport(reader, stream.get());
    }
}

// A second Init starts from scratch: store, walk state and parser are those
// of the new file; what the first file's unfinished walk held is given back.
TEST(Init, SecondInitOnOneReaderStartsAfresh) {
    riff::Built first = SmallDocument(7, true, 2);
    riff::Built second = SmallDocument(5);
    auto firstStream = StreamOf(first);
    auto secondStream = StreamOf(second);

    DrawFileImporter reader;
    reader.Init(firstStream.get(), reader.GetMEPrefs());
    ASSERT_NE(reader.store, nullptr);
    ASSERT_EQ(reader.parser->ParseDocument(), 1);
    ASSERT_EQ(reader.parser->ParsePages(), 1);
    ASSERT_GT(reader.store->documentTable.Count(), 0);
    ASSERT_FALSE(reader.parser->fillList.empty() && reader.parser->colorList.empty() &&
                 reader.store->paperAttribs == nullptr);
    const std::string firstTemp = reader.tempFile.GetPath();
    ASSERT_TRUE(InTempDirectory(firstTemp));
    // As if the walk had gone part of the way.
    reader.objectIndex = 4;
    reader.layerIndex = 2;
    reader.currentLayerId = 9;
    reader.guidesSent = 1;
    reader.masterSpreadListSent = 1;

    reader.Init(secondStream.get(), reader.GetMEPrefs());
    ASSERT_NE(reader.store, nullptr);
    EXPECT_EQ(reader.store->documentTable.Count(), 0);
    EXPECT_EQ(reader.store->resourceTable.Count(), 0);
    EXPECT_EQ(reader.store->layerTable.Count(), 0);
    EXPECT_EQ(reader.store->paperAttribs, nullptr);
    EXPECT_EQ(reader.store->versionIndex, 0u);
    EXPECT_EQ(reader.objectIndex, 0);
    EXPECT_EQ(reader.layerIndex, 0);
    EXPECT_EQ(reader.currentLayerId, -1);
    EXPECT_EQ(reader.guidesSent, 0);
    EXPECT_EQ(reader.masterSpreadListSent, 0);
    ASSERT_NE(reader.parser, nullptr);
    const C5Parser& parser = *reader.parser;
    EXPECT_EQ(typeid(parser), typeid(C5Parser));
    EXPECT_EQ(reader.tempFileUsed, 0);
    EXPECT_FALSE(InTempDirectory(firstTemp));
    ASSERT_NE(reader.store->GetStreamBuffer(), nullptr);
    EXPECT_EQ(reader.store->GetStreamBuffer()->GetSource(), secondStream.get());

    ASSERT_EQ(reader.parser->ParseDocument(), 1);
    ASSERT_EQ(reader.parser->ParsePages(), 1);
    EXPECT_EQ(reader.store->pageCount, 1u);
    EndImport(reader, secondStream.get());
}

// Whichever allocation of Init fails, Init returns, the reader has no store,
// the store's reference count is as before and no temporary file is left.
TEST(Init, AllocationFailureAtEveryStep) {
    riff::Built file = SmallDocument(8, true);
    auto stream = StreamOf(file);

    unsigned long total = 0;
    {
        DrawFileImporter reader;
        unsigned long start = VDMemoryService::AllocationCount();
        reader.Init(stream.get(), reader.GetMEPrefs());
        total = VDMemoryService::AllocationCount() - start;
        ASSERT_NE(reader.store, nullptr);
        EndImport(reader, stream.get());
    }
    ASSERT_GT(total, 0u);
    const std::vector<std::string> filesBefore = VDTempDirectory::List();

    int failures = 0;
    for (unsigned long n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        DrawFileImporter reader;
        uint32_t referencesBefore = CorelSupport::ReferenceCount();
        VDMemoryService::FailNthAllocation(long(n));
        reader.Init(stream.get(), reader.GetMEPrefs());
        VDMemoryService::ClearFailure();
        if (reader.store == nullptr) {
            ++failures;
            EXPECT_EQ(CorelSupport::ReferenceCount(), referencesBefore);
            EXPECT_EQ(reader.tempFileUsed, 0);
            EXPECT_EQ(VDTempDirectory::List(), filesBefore);
        } else {
            // An allocation whose failure the expansion absorbs: the reader
            // is ready all the same.
            EXPECT_NE(reader.parser, nullptr);
            EXPECT_NE(reader.store->GetStreamBuffer(), nullptr);
            EndImport(reader, stream.get());
        }
    }
    EXPECT_GT(failures, 0);
}

// A compressed document whose first block cannot be expanded at all stops
// Init with an exception for the host. The reader it leaves behind is one
// whose Init failed, however often it is asked, and it reads the next file.
TEST(Init, AFailedExpansionLeavesAReaderWhoseInitFailed) {
    riff::Built good = SmallDocument(7, true, 2);
    std::vector<uint8_t> broken = good.bytes;
    std::optional<cmprlayout::Layout> layout = cmprlayout::Find(broken.data(), broken.size());
    ASSERT_TRUE(layout);
    // The first deflate block header of block 0 asks for the reserved block
    // type: zlib refuses the stream before it gives a byte.
    broken[layout->block0 + cmprlayout::Layout::kStreamStart + 2] |= 0x06;
    auto stream = riff::MemoryStream(broken);

    DrawFileImporter reader;
    EXPECT_ANY_THROW({
        try {
            reader.Init(stream.get(), reader.GetMEPrefs());
        } catch (VDPluginException* failure) {
            delete failure;
            throw;
        }
    });
    EXPECT_EQ(reader.store, nullptr);
    EXPECT_EQ(reader.parser, nullptr);
    EXPECT_EQ(reader.tempFileUsed, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.GetPublication(), nullptr);
        EXPECT_EQ(reader.GetNextElement(), nullptr);
    }
    reader.Reset();

    auto again = StreamOf(good);
    reader.Init(again.get(), reader.GetMEPrefs());
    std::unique_ptr<Element> publication(reader.GetPublication());
    ASSERT_NE(publication, nullptr);
    int delivered = 0;
    while (std::unique_ptr<Element> element{reader.GetNextElement()})
        ++delivered;
    EXPECT_GT(delivered, 2);
}
