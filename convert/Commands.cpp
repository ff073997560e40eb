/*
 * Runs each command as a straight line from input to one finished string, which goes out in a
 * single write at the end. Probing and listing formats share a helper that loads the module and
 * makes a reader, the JSON command hands the module itself to the import, and the thumbnail needs
 * no module because it reads the preview from the file's own chunk. Exceptions caught on the way
 * become a diagnostic and a failure code.
 */
#include "convert/Commands.h"

#include "convert/Diagnostics.h"
#include "convert/Dib.h"
#include "convert/ExceptionText.h"
#include "convert/FormatList.h"
#include "convert/InputFile.h"
#include "convert/OutputFile.h"
#include "convert/PluginModule.h"
#include "convert/PngEncoder.h"
#include "convert/Probe.h"
#include "convert/RiffPreview.h"
#include "host/VDReader.h"

#include <memory>
#include <unistd.h>

namespace {
// Loads the module and makes a reader, or says why not.
bool OpenReader(const std::string& plugin, std::unique_ptr<PluginModule>& module,
                std::unique_ptr<VDReader>& reader) {
    // The module is stored before the reader is made, so the last handler can tell how far it got:
    // it names the loaded module's path if there is one, else the path asked for.
    try {
        module = PluginModule::Load(plugin);
        reader = module->NewReader();
        return true;
    } catch (const PluginError& e) {
        Diagnose("", e.what());
    } catch (...) {
        Diagnose(module ? module->Path() : plugin, "GetReader: " + DescribeCurrentException());
    }
    return false;
}

// An empty string from the write means success; anything else is the reason, reported under the
// output's name.
int Emit(const std::string& out, const std::string& data) {
    std::string why = WriteOutputFile(out, data);
    if (why.empty())
        return kExitOk;
    Diagnose(IsStandardOutput(out) ? std::string("standard output") : out, "cannot write: " + why);
    return kExitFailed;
}
} // namespace

int RunProbe(const std::string& plugin, const std::vector<std::string>& files,
             const std::string& out) {
    // Declared before the reader so that it is destroyed after it on every return path; the reader
    // comes from this module.
    std::unique_ptr<PluginModule> module;
    std::unique_ptr<VDReader> reader;
    if (!OpenReader(plugin, module, reader))
        return kExitFailed;
    std::string lines;
    bool all = true;
    for (const std::string& file : files) {
        ProbeResult r;
        try {
            // An exception is turned into an unreadable result, so one bad file does not stop the
            // rest from being probed.
            r = ProbeFile(*reader, file);
        } catch (...) {
            r.kind = ProbeResult::kUnreadable;
            r.reason = "CanReadStream: " + DescribeCurrentException();
        }
        switch (r.kind) {
        case ProbeResult::kAccepted:
            lines += file + ": " + r.formType + "\n";
            break;
        case ProbeResult::kRejected:
            // A rejected file is an answer and gets its line in the output, while an unreadable
            // one is only diagnosed; both make the exit code a failure.
            lines += file + ": " + kNotADrawing + "\n";
            all = false;
            break;
        case ProbeResult::kUnreadable:
            Diagnose(file, r.reason);
            all = false;
            break;
        }
    }
    reader.reset();
    int written = Emit(out, lines);
    // A failed write takes precedence; otherwise the code is a success only if every file was
    // accepted.
    return written != kExitOk ? written : all ? kExitOk : kExitFailed;
}

int RunFormats(const std::string& plugin, const std::string& out) {
    std::unique_ptr<PluginModule> module;
    std::unique_ptr<VDReader> reader;
    if (!OpenReader(plugin, module, reader))
        return kExitFailed;
    std::vector<FormatInfo> formats;
    try {
        formats = ListFormats(*reader);
    } catch (...) {
        Diagnose(module->Path(), "GetFormats: " + DescribeCurrentException());
        return kExitFailed;
    }
    reader.reset();
    std::string lines;
    for (const FormatInfo& f : formats)
        lines +=
            FourCharacters(f.typeCode) + " " + FourCharacters(f.creatorCode) + " " + f.name + "\n";
    return Emit(out, lines);
}

int RunJson(const std::string& plugin, const std::string& file, const std::string& out,
            const ImportOptions& options, bool compact) {
    std::unique_ptr<PluginModule> module;
    try {
        module = PluginModule::Load(plugin);
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return kExitFailed;
    }
    std::string text;
    try {
        Json doc = ImportToJson(*module, file, options);
        // An indent of -1 puts the document on one line, 1 indents by one space. The replace
        // handler substitutes invalid UTF-8, where the default would throw and lose the whole
        // document.
        text = doc.dump(compact ? -1 : 1, ' ', false, Json::error_handler_t::replace);
        text += "\n";
    } catch (...) {
        Diagnose(file, DescribeCurrentException());
        return kExitFailed;
    }
    return Emit(out, text);
}

std::string PreviewPng(const std::string& path) {
    std::vector<uint8_t> disp = ReadTopLevelChunk(path, "DISP");
    // The bitmap follows a 4-byte word.
    if (disp.size() < 4)
        throw ContainerError("the \"DISP\" chunk is too short for a preview");
    // The length check above keeps this subtraction from wrapping; a chunk of exactly 4 bytes
    // passes it and gives the decoder a length of 0.
    return EncodePng(DecodePackedDib(disp.data() + 4, disp.size() - 4));
}

int RunThumbnail(const std::string& file, const std::string& out) {
    // Checked first so that a file that cannot be read is reported with that reason, not as a
    // preview problem.
    std::string why = CheckReadableFile(file);
    if (!why.empty()) {
        Diagnose(file, why);
        return kExitFailed;
    }
    std::string png;
    try {
        // A drawing without a preview gets its own message, container errors speak for themselves,
        // and whatever else is thrown is marked as coming from the preview.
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
