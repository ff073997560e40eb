#pragma once
// The one document store of the process. The chunk parsers and record readers
// fill it while the file is walked; the element converters and element
// getters read it while the host pulls elements. Everyone who consults it
// brackets the work with GetInstance and Release.
//
// Not thread-safe: one process imports one document at a time.
#include "host/VDTypes.h"
#include "store/CColorTable.h"
#include "store/CDropShadowTable.h"
#include "store/CGradientTable.h"
#include "store/CLayerTable.h"
#include "store/CLinkTable.h"
#include "store/CObjectTable.h"
#include "store/CResourceTable.h"
#include "store/CStoryObjMapTable.h"
#include "store/CStoryTable.h"
#include "store/CVDIdUnqIdMapTable.h"
#include "store/StoreKeys.h"

#include <cstdint>

class Corel5StructReader;
class RStreamBuffer;
class PaperAttribs;

class CorelSupport {
  public:
    // Creates the instance on first use; every call adds one reference.
    static CorelSupport* GetInstance();
    // Gives one reference back; the last one destroys the instance.
    static void Release();
    // The current reference count (0 when there is no instance).
    static uint32_t ReferenceCount();
    // True while an instance exists (does not create one).
    static bool HasInstance();

    virtual ~CorelSupport();
    CorelSupport(const CorelSupport&) = delete;
    CorelSupport& operator=(const CorelSupport&) = delete;

    // Empties every table and destroys the record reader and the page setup.
    // The stream buffer, version index, page count, page selection and the
    // document table's insertion positions stay.
    void Reset();

    RStreamBuffer* GetStreamBuffer() { return streamBuffer; }
    Corel5StructReader*& GetRecordReader() { return recordReader; }

    // --- documentTable -------------------------------------------------------
    void AddDocumentEntry(uint32_t id, uint32_t kind, VDID elementId, uint32_t position);
    // Element id translated. False, outputs untouched, when there is no entry.
    bool GetDocumentEntry(int64_t index, uint32_t* id, uint32_t* kind, VDID* elementId,
                          uint32_t* position);
    // Only for kind 3: the first kind-3 entry at that position becomes kind 10.
    void ConsumeDocumentObject(uint32_t position, uint32_t kind);

    // --- patternTable --------------------------------------------------------
    void AddPatternEntry(uint32_t id, uint32_t kind, VDID elementId, uint32_t position);
    int64_t FindPatternEntry(uint32_t id, uint32_t kind);
    bool GetPatternEntry(int64_t index, uint32_t* id, uint32_t* kind, VDID* elementId,
                         uint32_t* position);

    // --- linkTable (untranslated) --------------------------------------------
    void AddLink(uint32_t type, uint32_t value1, uint32_t value2, uint32_t value3, uint32_t value4,
                 const CBlendAttribs& blend);
    bool GetLink(int64_t index, uint32_t* type, uint32_t* value1, uint32_t* value2,
                 uint32_t* value3, uint32_t* value4, CBlendAttribs* blend);
    bool GetLinkHead(int64_t index, uint32_t* type, uint32_t* value1);
    bool SetLinkBlend(int64_t index, const CBlendAttribs& blend);
    // A blend of at least one step, as its link stores it: its ends and
    // path are file ids (path 0 when it has none).
    struct BlendLink {
        int64_t index = -1;
        uint32_t second = 0, first = 0, path = 0;
        CBlendAttribs attribs;
    };
    // The first such link at index from or after it; false when none is left.
    bool NextBlendLink(int64_t from, BlendLink* out);

    // --- layerTable: newest layer first; element ids translated -------------
    void AddLayer(uint32_t layerIndex, uint32_t position, VDID elementId);
    bool GetLayer(int64_t index, VDID* elementId, uint32_t* layerIndex, uint32_t* position);
    bool GetLayerBrief(int64_t index, VDID* elementId, uint32_t* layerIndex);

    // --- resourceTable: element ids translated -------------------------------
    void AddResource(uint32_t id, uint32_t type, VDID elementId, uint32_t position, uint16_t flag);
    bool GetResource(int64_t index, uint32_t* id, uint32_t* type, VDID* elementId,
                     uint32_t* position);
    bool GetResourceWithFlag(int64_t index, uint32_t* id, uint32_t* type, VDID* elementId,
                             uint32_t* position, uint16_t* flag);
    bool SetResourceElementId(int64_t index, VDID elementId);

    // --- colorTable, gradientTable: both ids translated ----------------------
    void AddColor(VDID colorId, uint32_t type, VDID ownerId);
    bool GetColor(int64_t index, VDID* colorId, uint32_t* type, VDID* ownerId);
    void AddGradient(VDID gradientId, VDID fillId);
    bool GetGradient(int64_t index, VDID* gradientId, VDID* fillId);

    // --- stories ---------------------------------------------------------------
    // a of the first storyObjectTable entry whose b equals; −1 when none.
    int64_t FindStoryOwner(uint32_t b);
    // storyTextTable entry, a translated.
    bool GetStoryText(int64_t index, uint32_t* a, uint32_t* b, uint32_t* c);

    // Fields, in the order the store has always kept them.
    Corel5StructReader* recordReader = nullptr; // owned
    CObjectTable documentTable;
    CObjectTable patternTable;
    CLinkTable linkTable;
    CLayerTable layerTable;
    CResourceTable resourceTable;
    CColorTable colorTable;
    CGradientTable gradientTable;
    CStoryTable storyTable;
    CStoryObjMapTable storyObjectTable;
    CStoryObjMapTable storyTextTable;
    CVDIdUnqIdMapTable idMap;
    CDropShadowTable transformTable;
    RStreamBuffer* streamBuffer = nullptr; // not owned
    uint32_t versionIndex = 0;
    PaperAttribs* paperAttribs = nullptr; // owned; null until "mcfg" is read
    uint32_t pageCount = 0;
    int32_t pageSelection = -1;

  private:
    CorelSupport();
};

// Case-insensitive comparison of n characters (ASCII letters only); 0 when
// equal, otherwise negative or positive like strncmp.
int32_t CompareIgnoreCase4(const char* a, const char* b, int32_t n);
