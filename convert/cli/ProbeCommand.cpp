/*
 * Puts each file to the plug-in through one shared reader and gathers the answers, which are
 * written in one go at the end. Unreadable files are reported as diagnostics instead, and one file
 * that is not accepted is enough to make the exit code a failure.
 */
#include "convert/cli/ProbeCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"
#include "convert/import/Probe.h"
#include "host/VDReader.h"

namespace convert {

int RunProbe(const std::string& plugin, const std::vector<std::string>& files,
             const std::string& out) {
    // Declared before the reader so that it is destroyed after it.
    std::unique_ptr<PluginModule> module;
    std::unique_ptr<VDReader> reader;
    if (!OpenReader(plugin, module, reader))
        return kExitFailed;
    std::string lines;
    bool all = true;
    for (const std::string& file : files) {
        ProbeResult r;
        try {
            r = ProbeFile(*reader, file);
        } catch (...) {
            // An exception counts against this file alone; the remaining files are still probed.
            r.kind = ProbeResult::kUnreadable;
            r.reason = "CanReadStream: " + DescribeCurrentException();
        }
        switch (r.kind) {
        case ProbeResult::kAccepted:
            lines += EscapeControls(SubjectName(file)) + ": " + EscapeControls(r.formType) + "\n";
            break;
        case ProbeResult::kRejected:
            lines += EscapeControls(SubjectName(file)) + ": " + EscapeControls(r.reason) + "\n";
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
    // A failed write decides the exit code ahead of any rejected file.
    return written != kExitOk ? written : all ? kExitOk : kExitFailed;
}

} // namespace convert
