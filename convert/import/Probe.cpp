/*
 * Asks the reader whether it takes a file and, when it doesn't, works out a reason from the file's
 * first bytes. ProbeFile checks the path, lets the reader look through a stream, then reads the
 * form type from the file itself. RejectedFileKind runs only after a refusal, so it never decides
 * what is accepted.
 */
#include "convert/import/Probe.h"

#include "convert/import/InputFile.h"
#include "host/VDReader.h"
#include "host/VDStream.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace convert {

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
        // A failed read counts as an unreadable file, any other stream error as a refusal. Other
        // exceptions pass to the caller, where RunImport's Step names the step.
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
    if (!accepted) {
        result.reason = RejectedFileKind(path);
        return result;
    }
    char formType[4];
    // A RIFF file holds a 4-byte tag, a 4-byte size and then the form type, hence offset 8.
    if (ReadFileBytes(path, 8, formType, 4) != 4)
        return result;
    result.kind = ProbeResult::kAccepted;
    result.formType.assign(formType, 4);
    return result;
}

std::string RejectedFileKind(const std::string& path) {
    char head[4096];
    // Only these first 4096 bytes are searched, also for the folder names of a zip archive.
    size_t n = ReadFileBytes(path, 0, head, sizeof head);
    if (n == 0)
        return "empty file";
    std::string_view bytes(head, n);
    if (n >= 12 && bytes.substr(0, 4) == "RIFF") {
        std::string form(bytes.substr(8, 4));
        // Letter case is ignored, so "cdrb" is judged like "CDRB".
        for (char& c : form)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (form.compare(0, 3, "CDR") == 0) {
            char v = form[3];
            // The form type's last character is the version: 5 to 9, then A
            // for 10, B for 11 and on; versions 3 and 4 wrote a digit too.
            if (v >= 'B' && v <= 'Z')
                return "CorelDRAW 11 or later drawing (not supported)";
            if ((v >= '0' && v <= '4') || v == ' ')
                return "CorelDRAW 4 or earlier drawing (not supported)";
            // Reached by "CDR5" to "CDR9" and "CDRA", among others: the version alone doesn't
            // explain the refusal, so the general text is given.
            return kNotADrawing;
        }
        return "not a CorelDRAW drawing";
    }
    // Versions 1 and 2 start with "WL".
    if (n >= 2 && bytes.substr(0, 2) == "WL")
        return "CorelDRAW 4 or earlier drawing (not supported)";
    // Later versions keep the document in a zip archive, under content/.
    if (n >= 30 && bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) &&
        (bytes.find("content/") != std::string_view::npos ||
         bytes.find("metadata/") != std::string_view::npos))
        return "zip-based drawing of CorelDRAW X4 or later (not supported)";
    // Also the answer for a zip archive with neither folder name in the bytes read.
    return "not a CorelDRAW drawing";
}

} // namespace convert
