#pragma once
// The reader object the host drives: probe, formats, Init, then the
// publication and the element walk.
#include "host/VDFile.h"
#include "host/VDReader.h"

#include <cstdint>

class C5Parser;
class RStreamBuffer;
class CorelSupport;
class Element;
class VDStream;
class VDPreferenceList;

// The page-selection preference: -1 imports every page, 1 only the first.
constexpr int32_t kPagePreferenceId = 5001;
constexpr int32_t kPagePreferenceAll = -1;

// The six form types by version index (0 = "CDR5" … 5 = "CDRA").
extern const char* const kFormTypes[6];

class DrawFileImporter : public VDReader {
  public:
    DrawFileImporter();
    ~DrawFileImporter() override;                                  // slot 0
    int16_t CanReadStream(VDStream* stream) override;              // slot 1
    void Reserved() override;                                      // slot 2: no effect
    void Init(VDStream* stream, VDPreferenceList* prefs) override; // slot 3
    void Reset() override;                                         // slot 4
    Element* GetPublication() override;                            // slot 5
    Element* GetNextElement() override;                            // slot 6
    void GetFormats(Format** formats, int16_t* value) override;    // slot 7

    // Undoes what a failing Init had set up (see Init.cpp).
    void AbandonInit(RStreamBuffer* buffer);

    // The walk state (read by the delivery walk and the converters).
    CorelSupport* store = nullptr;
    int64_t storyIndex = 0;
    int64_t layerIndex = 0;
    int64_t objectIndex = 0;
    int64_t currentLayerId = -1;
    uint32_t currentPageId = 0;
    uint32_t pageLayerCounter = 0;
    int64_t linkIndex = 0;
    uint32_t pageNumber = 0;
    C5Parser* parser = nullptr;
    int16_t masterSpreadListSent = 0;
    int16_t regularSpreadListSent = 0;
    VDSysFileRef tempFile;
    int16_t tempFileUsed = 0;
    int16_t blendPending = 0;
    int16_t guidesSent = 0;
    int16_t textFlowSent = 0;
    // Set once the end of the walk has run, so that it runs only once.
    int16_t walkEnded = 0;
    // The host stream of the last Init, and the stream over the expanded
    // temporary file that Init made (ours to close and delete), if any. Kept
    // here rather than asked of the host: its base class and its stream
    // classes are the framework's, not ours.
    VDStream* input = nullptr;
    VDStream* expandedStream = nullptr;
};

// Index 0..5 of a form type (compared case-insensitively over 4 bytes), or -1.
int32_t VersionIndexOfFormType(const char formType[4]);
