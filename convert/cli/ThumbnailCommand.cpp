#include "convert/cli/ThumbnailCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/InputFile.h"
#include "convert/picture/Dib.h"
#include "convert/picture/PngEncoder.h"
#include "convert/picture/RiffPreview.h"

std::string PreviewPng(const std::string& path) {
    std::vector<uint8_t> disp = ReadTopLevelChunk(path, "DISP");
    // The bitmap follows a 4-byte word.
    if (disp.size() < 4)
        throw ContainerError("the \"DISP\" chunk is too short for a preview");
    return EncodePng(DecodePackedDib(disp.data() + 4, disp.size() - 4));
}

int RunThumbnail(const std::string& file, const std::string& out) {
    std::string why = CheckReadableFile(file);
    if (!why.empty()) {
        Diagnose(file, why);
        return kExitFailed;
    }
    std::string png;
    try {
        png = PreviewPng(file);
    } catch (const MissingChunk&) {
        Diagnose(file, "no preview (no \"DISP\" chunk)");
        return kExitFailed;
    } catch (const ContainerError& e) {
        Diagnose(file, e.what());
        return kExitFailed;
    } catch (...) {
        Diagnose(file, "preview: " + DescribeCurrentException());
        return kExitFailed;
    }
    return Emit(out, png);
}
