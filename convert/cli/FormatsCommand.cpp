/*
 * Lists the plug-in's formats: OpenReader supplies the module and reader, ListFormats asks the
 * reader, and Emit writes all lines in one go, so a failed query writes no output.
 */
#include "convert/cli/FormatsCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/FormatList.h"
#include "convert/import/PluginModule.h"
#include "host/VDReader.h"

namespace convert {

int RunFormats(const std::string& plugin, const std::string& out) {
    // Declared before the reader, so that on an early return the reader is destroyed first.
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

} // namespace convert
