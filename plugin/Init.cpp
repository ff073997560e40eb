// Init: everything the rest of an import reads from — the reset store, the
// version's record reader and parser, the expanded temporary file of a
// compressed document, the stream buffer and the page selection.
#include "host/VDFile.h"
#include "host/VDPreference.h"
#include "host/VDReader.h"
#include "host/VDStream.h"
#include "io/Compressed.h"
#include "io/CorelException.h"
#include "io/HostChannel.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "records/StructReader.h"
#include "store/CorelSupport.h"

namespace {

// The version index the header of `stream` fixes, or -1 when the stream is
// no RIFF file of the six form types.
int32_t ReadVersionIndex(VDStream* stream) {
    stream->SetSwapping(0);
    int64_t length = stream->Seek(0, kVDSeekEnd);
    stream->Seek(0, kVDSeekStart);
    if (length < 12)
        return -1;
    char id[4];
    char formType[4];
    int32_t size = 0;
    stream->XferByte(id, 4);
    stream->XferInt32(&size);
    stream->XferByte(formType, 4);
    if (CompareIgnoreCase4(id, "RIFF", 4) != 0)
        return -1;
    return VersionIndexOfFormType(formType);
}

// The current value of the last preference of the list; all pages when the
// list has none or it is no integer preference.
int32_t PageSelectionOf(VDPreferenceList* prefs) {
    if (!prefs || prefs->GetNumberOfPreferences() < 1)
        return kPagePreferenceAll;
    auto* last = dynamic_cast<VDIntegerPreference*>(
        prefs->GetNthPreference(prefs->GetNumberOfPreferences() - 1));
    return last ? last->GetCurrentValue() : kPagePreferenceAll;
}

void DeleteTemporaryFile(VDSysFileRef& file, int16_t& used) {
    if (!used)
        return;
    WVDFileUtility(file).VDDeleteFile();
    used = 0;
}

// An earlier Init of this reader whose walk did not reach its end left its
// stream buffer in the store and, for a compressed document, the expanded
// stream and its temporary file. They are given back before the next file is
// read. A buffer over anything else belongs to someone else and stays.
void ReleaseLeftovers(DrawFileImporter* reader) {
    if (!reader->walkEnded && CorelSupport::HasInstance()) {
        CorelSupport* instance = CorelSupport::GetInstance();
        RStreamBuffer* buffer = instance->streamBuffer;
        if (buffer) {
            VDStream* source = buffer->GetSource();
            bool overExpanded = reader->expandedStream && source == reader->expandedStream;
            if (overExpanded || (reader->input && source == reader->input)) {
                instance->streamBuffer = nullptr;
                if (overExpanded)
                    buffer->CloseSource();
                delete buffer;
            }
        }
        CorelSupport::Release();
    }
    if (reader->expandedStream) {
        reader->expandedStream->Close();
        delete reader->expandedStream;
        reader->expandedStream = nullptr;
    }
    if (!reader->walkEnded)
        DeleteTemporaryFile(reader->tempFile, reader->tempFileUsed);
}

} // namespace

// Leaves the reader as one whose Init failed: no store, no parser, no
// buffer, no expanded file; the publication and the walk deliver nothing.
void DrawFileImporter::AbandonInit(RStreamBuffer* buffer) {
    if (store) {
        if (buffer && store->streamBuffer == buffer)
            store->streamBuffer = nullptr;
        store->Reset();
        CorelSupport::Release();
        store = nullptr;
    }
    delete buffer;
    // With no store the parser will never run; it goes now rather than
    // with the reader, which leaves it alone.
    delete parser;
    parser = nullptr;
    if (expandedStream) {
        expandedStream->Close();
        delete expandedStream;
        expandedStream = nullptr;
    }
    DeleteTemporaryFile(tempFile, tempFileUsed);
    // Nothing of this file is left to release at the end of a walk.
    walkEnded = 1;
}

void DrawFileImporter::Init(VDStream* stream, VDPreferenceList* prefs) {
    host_channel::SetReader(this);
    VDReader::Init(stream, prefs);
    store = nullptr;

    RStreamBuffer* buffer = nullptr;
    try {
        ReleaseLeftovers(this);
        input = stream;

        // The reference is kept for the rest of the process: the store lives on
        // and the next Init resets it.
        store = CorelSupport::GetInstance();
        store->Reset();

        storyIndex = 0;
        layerIndex = 0;
        objectIndex = 0;
        linkIndex = 0;
        pageLayerCounter = 0;
        pageNumber = 0;
        currentLayerId = -1;
        masterSpreadListSent = 0;
        regularSpreadListSent = 0;
        tempFileUsed = 0;
        blendPending = 0;
        guidesSent = 0;
        textFlowSent = 0;
        walkEnded = 0;

        // The parser of the previous file goes, and the records it still held.
        if (parser) {
            parser->ReleaseResources();
            parser->ReleaseStyles();
            delete parser;
            parser = nullptr;
        }

        int32_t versionIndex = ReadVersionIndex(stream);
        if (versionIndex < 0) {
            // Nothing to read: no parser, and with no store the publication
            // and the walk deliver nothing.
            CorelSupport::Release();
            store = nullptr;
            return;
        }
        store->versionIndex = static_cast<uint32_t>(versionIndex);
        store->GetRecordReader() = CreateStructReader(store->versionIndex);
        parser = CreateParser(store->versionIndex);

        expandedStream = ExpandCompressedDocument(tempFile, tempFileUsed, stream);
        buffer = new RStreamBuffer(expandedStream ? expandedStream : stream);
        store->streamBuffer = buffer;
        store->pageSelection = PageSelectionOf(prefs);
    } catch (CorelException* failure) {
        delete failure;
        AbandonInit(buffer);
    } catch (...) {
        // Whatever else stops Init (a document that cannot be expanded, a
        // read error of the host's stream) is the host's to hear; the reader
        // it leaves behind is one whose Init failed, safe to ask again.
        AbandonInit(buffer);
        throw;
    }
}
