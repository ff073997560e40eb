#include "convert/import/Probe.h"

#include "convert/import/InputFile.h"
#include "host/VDReader.h"
#include "host/VDStream.h"

ProbeResult ProbeFile(VDReader& reader, const std::string& path) {
    ProbeResult result;
    std::string why = CheckReadableFile(path);
    if (!why.empty()) {
        result.kind = ProbeResult::kUnreadable;
        result.reason = why;
        return result;
    }
    VDFileStreamReadRef stream(VDSysFileRef(path), 1, 0, 0);
    if (!stream.IsOpen()) {
        result.kind = ProbeResult::kUnreadable;
        result.reason = "cannot open";
        return result;
    }
    int16_t accepted = 0;
    try {
        accepted = reader.CanReadStream(&stream);
    } catch (const VDStreamReadFailure& e) {
        stream.Close();
        result.kind = ProbeResult::kUnreadable;
        result.reason = e.what();
        return result;
    } catch (const VDStreamError&) {
        // Too short for the probe's reads: certainly not a drawing.
        accepted = 0;
    }
    stream.Close();
    if (!accepted)
        return result;
    char formType[4];
    if (ReadFileBytes(path, 8, formType, 4) != 4)
        return result;
    result.kind = ProbeResult::kAccepted;
    result.formType.assign(formType, 4);
    return result;
}
