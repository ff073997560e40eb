// Objects and groups: their entries in the document table, the stories of
// text objects, the colours of lenses and the pattern groups they refer to.
#include "parse/C5Parser.h"
#include "store/StoreKeys.h"

#include "host/VDIDGenerator.h"
#include "parse/ParserSupport.h"
#include "records/Color.h"
#include "records/DrawingObject.h"
#include "records/TextModel.h"

#include <memory>

using namespace parse;

namespace {

// FindElementId's rule for "any kind but a layer".
constexpr uint32_t kAnyButLayer = 10;

constexpr uint32_t kObjectTypeBlend = 7;

} // namespace

// Counts how deep the group walk has gone; past the limit the file is taken
// for broken.
class NestingGuard {
  public:
    explicit NestingGuard(C5Parser* parser) : parser(parser) {
        if (parser->nestingDepth >= kMaxNestingDepth)
            ThrowReadError();
        ++parser->nestingDepth;
    }
    ~NestingGuard() { --parser->nestingDepth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

  private:
    C5Parser* parser;
};

namespace {

// A lens colour: the colour structure at `offset` in the lens record, when
// the record is long enough to hold it.
void AddLensColor(CorelSupport* store, std::list<Color*>& colorList, const RawObjectRecord& raw,
                  size_t offset, VDID owner) {
    if (raw.lens.size() < offset + kColorStructureSize)
        return;
    store->AddColor(VDIDGenerator::GetID(), 0, owner);
    auto color = std::make_unique<Color>(raw.lens.data() + offset);
    Append(colorList, color);
}

} // namespace

void C5Parser::RegisterStory(const RawObjectRecord& raw, uint32_t position, uint32_t objectId) {
    StoreRef store;
    VDID story = VDIDGenerator::GetID();
    store->storyTable.AddStory(story, position);
    for (const LinkedFrameStruct& frame : raw.text->frames)
        store->storyTextTable.AddStoryRelation(story, frame.frameId, objectId);
}

void C5Parser::ParsePatternReference(const RawObjectRecord& raw) {
    if (!raw.hasPowerClip)
        return;
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    uint32_t groupId = raw.powerClipId;
    int64_t index = store->FindPatternEntry(groupId, kKindPatternGroup);
    if (index < 0)
        return;
    uint32_t id = 0, kind = 0, position = 0;
    VDID elementId = kNoElementId;
    store->GetPatternEntry(index, &id, &kind, &elementId, &position);
    int64_t found = store->documentTable.FindElementId(groupId, kAnyButLayer);
    VDID translated = store->idMap.TranslateId(static_cast<VDID>(found));
    // A group already in the document has been parsed; one at position 0 was
    // never placed.
    if (translated != kNoElementId || position == 0)
        return;
    int64_t back = s->Tell();
    SeekTo(s, position);
    // The pattern group lies elsewhere in the file: whatever is wrong with it
    // does not end the walk that met the reference.
    bool cut = documentCut;
    ParseMemberOrLeaveOut(position, true);
    documentCut = cut;
    SeekTo(s, back);
}

int32_t C5Parser::ParseObject() {
    StoreRef store;
    const WalkLayout& l = WalkLayoutOf(store->versionIndex);
    RStreamBuffer* s = store.Stream();
    Corel5StructReader* reader = store.Reader();
    uint32_t p = Position(s->Tell());
    RawObjectRecord raw;
    RawRecordGuard release(reader, &raw);
    if (!ReadRecordOrLeaveOut(&raw, p))
        return 1;

    uint32_t id = static_cast<uint32_t>(raw.objectId);
    VDID e = VDIDGenerator::GetID();
    store->AddDocumentEntry(id, kKindObject, e, p);
    if (raw.text)
        RegisterStory(raw, p, id);
    if (raw.hasLens && raw.lensType == kLensTransparency) {
        AddLensColor(store.get(), colorList, raw, l.lensTransparencyColor, e);
    } else if (raw.hasLens && raw.lensType == kLensWireFrame) {
        for (size_t at : l.lensWireFrameColors)
            if (at != 0)
                AddLensColor(store.get(), colorList, raw, at, e);
    }
    ParsePatternReference(raw);
    return 1;
}

int32_t C5Parser::ParseGroup() {
    StoreRef store;
    const bool markBlends = WalkLayoutOf(store->versionIndex).markBlends;
    NestingGuard depth(this);
    RStreamBuffer* s = store.Stream();
    Corel5StructReader* reader = store.Reader();
    int64_t p = s->Tell();
    s->Skip(4);
    int64_t end = p + int64_t(s->S32()) + 8;
    s->Skip(4);
    StepBack(s, 12);

    RawObjectRecord raw;
    RawRecordGuard release(reader, &raw);
    // A group whose own record cannot be read is left out with its members:
    // they would belong to a group that is not there.
    if (!ReadRecordOrLeaveOut(&raw, p))
        return 1;
    uint32_t groupId = static_cast<uint32_t>(raw.objectId);
    VDID e = VDIDGenerator::GetID();
    store->AddDocumentEntry(groupId, kKindGroupStart, e, Position(p));
    ParsePatternReference(raw);
    bool blend = markBlends && raw.objectType == kObjectTypeBlend;
    // Entries inserted later come out earlier: start marker after the
    // members, end marker before them.
    if (blend)
        store->AddDocumentEntry(groupId, kKindBlendStart, e, Position(p));
    // A group ends at its first list that is no object or group.
    int64_t q = WalkMembers(end, false, p, "group");
    if (blend)
        store->AddDocumentEntry(groupId, kKindBlendEnd, e, Position(q));
    store->AddDocumentEntry(groupId, kKindGroupEnd, e, Position(q));
    return 1;
}
