// GetPublication parses the whole file and hands over the publication with
// its resource lists; GetNextElement then hands over everything else, one
// element per call (plugin/DeliveryWalk.cpp).
#include "elements/PageElements.h"
#include "host/VDElement.h"
#include "host/VDError.h"
#include "io/CorelException.h"
#include "io/HostChannel.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
#include "plugin/DeliveryWalk.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/BitmapWriter.h"
#include "records/PageSetup.h"
#include "records/RecordReading.h"
#include "store/CorelSupport.h"

#include <memory>

namespace {
// After a failure nothing of the file is delivered any more: the store is
// reset and its reference given back, and the file's own objects go.
void Abandon(DrawFileImporter* reader) {
    ReleaseWalkResources(reader);
    if (reader->store) {
        reader->store->Reset();
        CorelSupport::Release();
        reader->store = nullptr;
    }
}

// The parser's reason for failing, for the host to show.
void ReportFailure(DrawFileImporter* reader) {
    if (reader->parser && !reader->parser->failure.empty())
        host_channel::FailureText(reader->parser->failure.c_str());
}

Element* BuildPublication(DrawFileImporter* reader) {
    CorelSupport* store = reader->store;
    if (!reader->parser)
        return nullptr;
    if (reader->parser->ParseDocument() == 0) {
        ReportFailure(reader);
        return nullptr;
    }
    reader->parser->ParsePages();
    ElementUtil::BeginChunk();
    if (!store->paperAttribs)
        return nullptr;

    auto paper = std::make_unique<PaperAttribs>(*store->paperAttribs);
    std::unique_ptr<Element> publication(new CorelPublication(paper.get(), store->pageCount));
    paper.release();
    paper = std::make_unique<PaperAttribs>(*store->paperAttribs);
    std::unique_ptr<Element> grid(new CorelLayoutGridSettings(paper.get()));
    paper.release();
    Adopt(publication.get(), std::move(grid));

    Element* (*const lists[])(DrawFileImporter*) = {
        MakeFontList, MakeArrowList, MakeColorList, MakeGradientList, MakeFillList, MakeStrokeList};
    for (auto make : lists)
        Adopt(publication.get(), make(reader));
    return publication.release();
}
} // namespace

Element* DrawFileImporter::GetPublication() {
    if (!store || walkEnded)
        return nullptr;
    host_channel::SetReader(this);
    // The tiles of pattern fills are written for the publication's fill
    // list; they go with a failure as the pictures of a failing call do.
    bitmap::ForgetNewImageFiles();
    try {
        ResetLinkedFrames();
        Element* publication = BuildPublication(this);
        // Without a publication there is no walk to deliver the rest, so the
        // file goes now (the store reference stays, as after a good import).
        if (!publication)
            ReleaseWalkResources(this);
        return publication;
    } catch (CorelException* failure) {
        delete failure;
        bitmap::DeleteNewImageFiles();
        Abandon(this);
        return nullptr;
    } catch (...) {
        bitmap::DeleteNewImageFiles();
        // The reason goes first: the store that Abandon resets holds the
        // stream the parser stopped in.
        if (parser && parser->failure.empty() && store && store->GetStreamBuffer())
            parser->failure =
                records::Format("the document could not be read at offset 0x%llx",
                                static_cast<unsigned long long>(store->GetStreamBuffer()->Tell()));
        ReportFailure(this);
        Abandon(this);
        VDErrorUtils::VDSetGlobalErrorCode(2, 0);
        return nullptr;
    }
}

Element* DrawFileImporter::GetNextElement() {
    if (!store || walkEnded)
        return nullptr;
    host_channel::SetReader(this);
    // Pictures written during a call that fails never reach the host with
    // their element, so they go with the failure.
    bitmap::ForgetNewImageFiles();
    try {
        return NextWalkElement(this);
    } catch (CorelException* failure) {
        delete failure;
        bitmap::DeleteNewImageFiles();
        Abandon(this);
        return nullptr;
    } catch (...) {
        // A read error reaches the host; the walk cannot go on from a record
        // it cannot read, so the file is given back before it goes.
        bitmap::DeleteNewImageFiles();
        ReleaseWalkResources(this);
        throw;
    }
}
