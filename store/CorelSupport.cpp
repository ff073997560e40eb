/*
 * Holds the process-wide, reference-counted store and passes adds and reads on to its tables.
 * Element ids go in as given; the getters of document, pattern, layer, resource, colour, gradient
 * and story text entries translate them through idMap at the moment of reading, so a mapping added
 * after an entry still applies to it. Links and story owners come back untranslated. Each
 * GetInstance needs one Release, since the last Release deletes the store with all it holds.
 */
#include "store/CorelSupport.h"

#include "records/PageSetup.h"
#include "records/StructReader.h"

#include <cctype>

namespace {
CorelSupport* gInstance = nullptr;
uint32_t gReferences = 0;

// An entry of a document or pattern table, its element id as the walk's ids
// map it.
bool GetEntry(CObjectTable& table, const CVDIdUnqIdMapTable& idMap, int64_t index, uint32_t* id,
              uint32_t* kind, VDID* elementId, uint32_t* position) {
    // The raw id goes to a local first, so the caller's elementId may be null and is written only
    // after the lookup has succeeded.
    VDID e;
    if (!table.Get(index, id, kind, &e, position))
        return false;
    if (elementId)
        *elementId = idMap.TranslateId(e);
    return true;
}
} // namespace

CorelSupport::CorelSupport() = default;

CorelSupport::~CorelSupport() {
    // The store's header only forward-declares these two classes; their full types are needed here
    // for delete to run the destructors. Either pointer may be null.
    delete recordReader;
    delete paperAttribs;
}

CorelSupport* CorelSupport::GetInstance() {
    // A failed construction leaves no instance behind: new destroys the
    // partly built object and the exception goes on to the caller.
    if (!gInstance)
        gInstance = new CorelSupport();
    // Counted only once the instance exists, so a construction that throws leaves the count
    // unchanged.
    ++gReferences;
    return gInstance;
}

void CorelSupport::Release() {
    // An unbalanced Release would wrap the count and keep the instance
    // forever.
    if (gReferences == 0)
        return;
    --gReferences;
    if (gInstance && gReferences == 0) {
        delete gInstance;
        // Without this the next GetInstance would hand out the deleted object instead of building
        // a new, empty one.
        gInstance = nullptr;
    }
}

uint32_t CorelSupport::ReferenceCount() {
    return gReferences;
}
bool CorelSupport::HasInstance() {
    return gInstance != nullptr;
}

// The instance and its reference count stay, so a pointer from GetInstance outlives a reset;
// pointers to the record reader or the page setup do not.
void CorelSupport::Reset() {
    documentTable.Clear();
    patternTable.Clear();
    layerTable.Clear();
    resourceTable.Clear();
    colorTable.Clear();
    gradientTable.Clear();
    storyTable.Clear();
    storyTextTable.Clear();
    linkTable.Clear();
    storyObjectTable.Clear();
    idMap.Clear();
    transformTable.Clear();
    delete recordReader;
    // The store lives on after a reset, and a pointer left standing would be deleted a second time
    // by the next Reset or the destructor.
    recordReader = nullptr;
    delete paperAttribs;
    paperAttribs = nullptr;
}

void CorelSupport::AddDocumentEntry(uint32_t id, uint32_t kind, VDID elementId, uint32_t position) {
    documentTable.Add(id, kind, elementId, position);
}

bool CorelSupport::GetDocumentEntry(int64_t index, uint32_t* id, uint32_t* kind, VDID* elementId,
                                    uint32_t* position) {
    return GetEntry(documentTable, idMap, index, id, kind, elementId, position);
}

void CorelSupport::ConsumeDocumentObject(uint32_t position, uint32_t kind) {
    if (kind == 3)
        documentTable.ConsumeObjectAt(position);
}

void CorelSupport::AddPatternEntry(uint32_t id, uint32_t kind, VDID elementId, uint32_t position) {
    patternTable.Add(id, kind, elementId, position);
}

int64_t CorelSupport::FindPatternEntry(uint32_t id, uint32_t kind) {
    return patternTable.FindKey(id, kind);
}

bool CorelSupport::GetPatternEntry(int64_t index, uint32_t* id, uint32_t* kind, VDID* elementId,
                                   uint32_t* position) {
    return GetEntry(patternTable, idMap, index, id, kind, elementId, position);
}

void CorelSupport::AddLink(uint32_t type, uint32_t value1, uint32_t value2, uint32_t value3,
                           uint32_t value4, const CBlendAttribs& blend) {
    linkTable.Add(type, value1, value2, value3, value4, blend);
}

bool CorelSupport::GetLink(int64_t index, uint32_t* type, uint32_t* value1, uint32_t* value2,
                           uint32_t* value3, uint32_t* value4, CBlendAttribs* blend) {
    return linkTable.Get(index, type, value1, value2, value3, value4, blend);
}

bool CorelSupport::GetLinkHead(int64_t index, uint32_t* type, uint32_t* value1) {
    return linkTable.GetHead(index, type, value1);
}

bool CorelSupport::SetLinkBlend(int64_t index, const CBlendAttribs& blend) {
    return linkTable.SetBlend(index, blend);
}

bool CorelSupport::NextBlendLink(int64_t from, BlendLink* out) {
    const int64_t count = linkTable.Count();
    // A negative start means the first link. To visit all blends, pass the returned index plus
    // one: after a hit at 4 the next call starts at 5, while passing 4 again would give the same
    // link.
    for (int64_t i = from < 0 ? 0 : from; i < count; ++i) {
        uint32_t type = 0, value1 = 0;
        BlendLink l;
        // The link keeps the second end in value2, the first in value3 and the path in value4,
        // hence second before first.
        if (!linkTable.Get(i, &type, &value1, &l.second, &l.first, &l.path, &l.attribs))
            continue;
        if ((type != kLinkBlend && type != kLinkBlendAlt) || l.attribs.blendSteps == 0)
            continue;
        // The caller's struct is written only on a hit; when the answer is false it keeps its old
        // contents.
        l.index = i;
        *out = l;
        return true;
    }
    return false;
}

void CorelSupport::AddLayer(uint32_t layerIndex, uint32_t position, VDID elementId) {
    layerTable.Add(layerIndex, position, elementId);
}

bool CorelSupport::GetLayer(int64_t index, VDID* elementId, uint32_t* layerIndex,
                            uint32_t* position) {
    VDID e;
    if (!layerTable.Get(index, &e, layerIndex, position))
        return false;
    if (elementId)
        *elementId = idMap.TranslateId(e);
    return true;
}

bool CorelSupport::GetLayerBrief(int64_t index, VDID* elementId, uint32_t* layerIndex) {
    return GetLayer(index, elementId, layerIndex, nullptr);
}

void CorelSupport::AddResource(uint32_t id, uint32_t type, VDID elementId, uint32_t position,
                               uint16_t flag) {
    resourceTable.Add(id, type, elementId, position, flag);
}

bool CorelSupport::GetResource(int64_t index, uint32_t* id, uint32_t* type, VDID* elementId,
                               uint32_t* position) {
    return GetResourceWithFlag(index, id, type, elementId, position, nullptr);
}

bool CorelSupport::GetResourceWithFlag(int64_t index, uint32_t* id, uint32_t* type, VDID* elementId,
                                       uint32_t* position, uint16_t* flag) {
    VDID e;
    if (!resourceTable.Get(index, id, type, &e, position, flag))
        return false;
    if (elementId)
        *elementId = idMap.TranslateId(e);
    return true;
}

// An id set here still passes through idMap when it is read with GetResource, so one that is
// itself a mapped parse id comes back as its mapping.
bool CorelSupport::SetResourceElementId(int64_t index, VDID elementId) {
    return resourceTable.SetElementId(index, elementId);
}

void CorelSupport::AddColor(VDID colorId, uint32_t type, VDID ownerId) {
    colorTable.Add(colorId, type, ownerId);
}

bool CorelSupport::GetColor(int64_t index, VDID* colorId, uint32_t* type, VDID* ownerId) {
    VDID c, o;
    if (!colorTable.Get(index, &c, type, &o))
        return false;
    if (colorId)
        *colorId = idMap.TranslateId(c);
    if (ownerId)
        *ownerId = idMap.TranslateId(o);
    return true;
}

void CorelSupport::AddGradient(VDID gradientId, VDID fillId) {
    gradientTable.Add(gradientId, fillId);
}

bool CorelSupport::GetGradient(int64_t index, VDID* gradientId, VDID* fillId) {
    VDID g, f;
    if (!gradientTable.Get(index, &g, &f))
        return false;
    if (gradientId)
        *gradientId = idMap.TranslateId(g);
    if (fillId)
        *fillId = idMap.TranslateId(f);
    return true;
}

int64_t CorelSupport::FindStoryOwner(uint32_t b) {
    int64_t i = storyObjectTable.FindStoryRelation(b);
    uint32_t a = 0;
    if (i < 0 || !storyObjectTable.GetStoryRelation(i, &a, nullptr, nullptr))
        return -1;
    // Widened from 32 unsigned bits to 64 signed ones, so even an a of 0xFFFFFFFF comes back as
    // 4294967295 and stays distinct from −1.
    return a;
}

bool CorelSupport::GetStoryText(int64_t index, uint32_t* a, uint32_t* b, uint32_t* c) {
    uint32_t storyId;
    // b and c go out as stored; only a takes the way through a local, to be translated.
    if (!storyTextTable.GetStoryRelation(index, &storyId, b, c))
        return false;
    if (a)
        *a = idMap.TranslateId(storyId);
    return true;
}

// Looks at n characters whatever the 4 in the name says, and unlike strncmp does not stop at a
// zero byte, so up to n characters of both buffers must be readable. "RIFF" and "riff" give 0;
// "abcd" and "abXd" give -1, since c comes before x. An n of 0 or less gives 0.
int32_t CompareIgnoreCase4(const char* a, const char* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed; tolower is
        // undefined for negative values other than EOF.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}
