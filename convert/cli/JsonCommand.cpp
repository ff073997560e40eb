/*
 * Streams an import into a JSON file. RunImport drives the sink, the sink feeds the writer, and
 * the writer's text goes through FileOutput to the StreamedOutputFile. A named regular file
 * appears only at Commit, after Finish has closed the document.
 */
#include "convert/cli/JsonCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/cli/OutputFile.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"
#include "convert/json/JsonDocumentSink.h"
#include "convert/json/JsonWriter.h"

namespace convert {

namespace {
// The writer's pieces go to the output file; the first that cannot be
// written stops the import, and the reason is kept for the message.
class FileOutput : public JsonOutput {
  public:
    explicit FileOutput(StreamedOutputFile& file) : file_(file) {}
    void Write(const char* data, size_t size) override {
        // Kept apart from the exception, so RunJson can tell a write failure from an import
        // failure whatever type reaches its handler.
        failure = file_.Write(data, size);
        if (!failure.empty())
            throw std::runtime_error("cannot write: " + failure);
    }
    std::string failure;

  private:
    StreamedOutputFile& file_;
};
} // namespace

int RunJson(const std::string& plugin, const std::string& file, const std::string& out,
            const ImportOptions& options, bool compact) {
    std::unique_ptr<PluginModule> module;
    try {
        module = PluginModule::Load(plugin);
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return kExitFailed;
    }
    StreamedOutputFile target(out);
    FileOutput output(target);
    std::string outName = IsStandardOutput(out) ? std::string("standard output") : out;
    try {
        JsonWriter writer(&output, !compact);
        JsonDocumentSink<JsonWriter> sink(writer, options.values);
        RunImport(*module, file, options, sink);
        writer.Finish();
    } catch (...) {
        // Worked out inside the handler, since DescribeImportFailure rethrows the current
        // exception.
        std::string why = DescribeImportFailure(file);
        target.Abort();
        // A failed write is what stopped the import, so it is reported against the output and not
        // against the drawing.
        if (!output.failure.empty())
            Diagnose(outName, "cannot write: " + output.failure);
        else
            Diagnose(file, why);
        return kExitFailed;
    }
    // Closing or renaming can still fail here, after the whole import went well.
    std::string why = target.Commit();
    if (!why.empty()) {
        Diagnose(outName, "cannot write: " + why);
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace convert
