/*
 * Opens a drawing from bytes in memory, parses it and frees what that made, with helpers that read
 * the document table back. InitReader fills the reader; Parse then runs the two parse steps on the
 * parser left there. The destructor goes from parser to store to stream buffer, because store and
 * harness both point to that buffer.
 */
#include "parse/ImportHarness.h"

#include "host/VDFile.h"
#include "io/RStreamBuffer.h"
#include "support/ReaderInit.h"

namespace parsetest {

Import::Import(const std::vector<uint8_t>& bytes, int32_t pageSelection)
    : stream(std::make_unique<VDMemoryStreamRead>(bytes.data(), int64_t(bytes.size()))) {
    InitReader(reader, stream.get(), pageSelection);
    if (reader.store)
        buffer = reader.store->streamBuffer;
}

Import::~Import() {
    // What the end of the element walk releases.
    if (reader.parser) {
        reader.parser->ReleaseResources();
        reader.parser->ReleaseStyles();
        delete reader.parser;
        reader.parser = nullptr;
    }
    // Clearing the pointer before Reset keeps the store from holding a buffer that is deleted just
    // below.
    if (reader.store && reader.store->streamBuffer == buffer) {
        reader.store->streamBuffer = nullptr;
        reader.store->Reset();
    }
    if (buffer && buffer->GetSource() != stream.get()) {
        // A source other than our own stream is the expanded one. No unique_ptr owns it, and its
        // pointer must be taken before CloseSource.
        VDStream* expanded = buffer->GetSource();
        buffer->CloseSource();
        delete buffer;
        delete expanded;
        reader.expandedStream = nullptr;
    } else {
        delete buffer;
    }
    if (reader.tempFileUsed) {
        WVDFileUtility(reader.tempFile).VDDeleteFile();
        reader.tempFileUsed = 0;
    }
}

int16_t Import::Parse() {
    if (!reader.parser)
        return 0;
    if (!reader.parser->ParseDocument())
        return 0;
    return static_cast<int16_t>(reader.parser->ParsePages());
}

std::vector<Entry> DocumentEntries(CorelSupport* store) {
    std::vector<Entry> entries;
    for (int64_t i = 0; i < store->documentTable.Count(); ++i) {
        Entry e{};
        store->documentTable.Get(i, &e.id, &e.kind, &e.elementId, &e.position);
        entries.push_back(e);
    }
    return entries;
}

std::vector<uint32_t> DocumentKinds(CorelSupport* store) {
    std::vector<uint32_t> kinds;
    for (const Entry& e : DocumentEntries(store))
        kinds.push_back(e.kind);
    return kinds;
}

} // namespace parsetest
