// The plug-in's entry point and the parts of the reader that need no file:
// construction, the probe and the format list.
#include "plugin/DrawFileImporter.h"

#include "plugin/DeliveryWalk.h"

#include "io/HostChannel.h"

#include "host/VDPreference.h"
#include "host/VDStream.h"

#include <cctype>
#include <cstdio>
#include <cstring>

const char* const kFormTypes[6] = {"CDR5", "CDR6", "CDR7", "CDR8", "CDR9", "CDRA"};

namespace {
bool SameIgnoreCase4(const char* a, const char* b) {
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

int32_t VersionIndexOfFormType(const char formType[4]) {
    for (int32_t k = 0; k < 6; ++k)
        if (SameIgnoreCase4(formType, kFormTypes[k]))
            return k;
    return -1;
}

extern "C" __attribute__((visibility("default"))) VDReader* GetReader() {
    return new DrawFileImporter();
}

DrawFileImporter::DrawFileImporter() {
    readerKind = 2;
    prefList = new VDPreferenceList();
    auto* pages = new VDIntegerPreference(kPagePreferenceAll, kPagePreferenceId);
    pages->SetCurrentValue(kPagePreferenceAll);
    prefList->Add(pages);
}

DrawFileImporter::~DrawFileImporter() {
    // A reader dropped before its walk ended still holds the stream buffer,
    // the expanded file and the parser with its records; none may outlive it.
    ReleaseUnfinishedWalk(this);
    host_channel::ForgetReader(this);
    delete prefList;
    prefList = nullptr;
}

int16_t DrawFileImporter::CanReadStream(VDStream* stream) {
    char id[4];
    char formType[4];
    int32_t size = 0;
    int16_t word = 0;
    stream->SetSwapping(0);
    stream->Seek(0, kVDSeekStart);
    stream->XferByte(id, 4);
    stream->XferInt32(&size);
    stream->XferByte(formType, 4);
    stream->Seek(8, kVDSeekCurrent);
    stream->XferInt16(&word);
    if (!SameIgnoreCase4(id, "RIFF"))
        return 0;
    int32_t index = VersionIndexOfFormType(formType);
    if (index < 0)
        return 0;
    // A version-8 file with this word at offset 20 is of a kind we cannot read.
    if (index == 3 && word == 801)
        return 0;
    return 1;
}

void DrawFileImporter::Reserved() {}

void DrawFileImporter::Reset() {
    VDReader::Reset();
}

void DrawFileImporter::GetFormats(Format** formats, int16_t* value) {
    Format* list = new Format[6];
    for (int k = 0; k < 6; ++k) {
        const char* t = kFormTypes[k];
        list[k].typeCode = uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
                           uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
        list[k].creatorCode = 0x63647277; // "cdrw"
        char name[16];
        std::snprintf(name, sizeof name, "CDR ver%d", 5 + k);
        VDStrlcpy(list[k].name, name, 11);
    }
    *formats = list;
    *value = 4;
}
