#pragma once
#include "host/VDTypes.h"

#include <vector>

class Element;
class VDPreferenceList;
class VDStream;

// The host's format record.
class VD_EXPORT Format {
  public:
    Format();
    ~Format();
    uint32_t typeCode = 0;
    uint32_t creatorCode = 0;
    char name[12] = {};
};

// Bounded copy with terminator; returns the length of src.
VD_EXPORT size_t VDStrlcpy(char* dst, const char* src, size_t size);

// The reader interface the host drives a plug-in through.
class VD_EXPORT VDReader {
  public:
    VDReader();
    virtual ~VDReader();
    VDReader(const VDReader&) = delete;
    VDReader& operator=(const VDReader&) = delete;

    virtual int16_t CanReadStream(VDStream* stream) = 0;
    virtual void Reserved() = 0;
    virtual void Init(VDStream* stream, VDPreferenceList* prefs);
    virtual void Reset();
    // The root element, or null. The caller owns what it gets.
    virtual Element* GetPublication() = 0;
    // The next element, or null when the walk is over.
    virtual Element* GetNextElement() = 0;
    // A new[] array of formats (the caller frees it with delete[]) and a count
    // word whose meaning belongs to the plug-in.
    virtual void GetFormats(Format** formats, int16_t* value) = 0;
    virtual VDPreferenceList* GetMEPrefs();
    virtual int32_t GetFileVersion();
    virtual void SetPosAsBytePos(int16_t flag);
    virtual int32_t GetNoOfWarnings();
    virtual int32_t GetNthWarningCode(int32_t n);
    virtual void AddWarning(int32_t code);

  protected:
    VDPreferenceList* prefList = nullptr; // set and deleted by the derived class
    int32_t readerKind = 0;
    int16_t posAsBytePos = 0;
    std::vector<int32_t> warnings;
};

// The plug-in entry point's type: extern "C" VDReader* GetReader().
using VDGetReaderFn = VDReader* (*)();
