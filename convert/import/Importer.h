#pragma once
// A whole import as the host sees it: probe, Init, the publication, then
// every further element until the reader has none, turned into one JSON
// document.
#include "convert/import/ExceptionText.h"
#include "convert/import/ValueOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Element;
class VDReader;

namespace convert {

class PluginModule;

// Makes the reader an import drives (a module's entry point, or a test's).
using ReaderFactory = std::function<std::unique_ptr<VDReader>()>;

struct ImportOptions {
    // The page preference (5001): 0 leaves the reader's default, 1 imports
    // the first page, -1 all pages.
    int pages = 0;
    ValueJsonOptions values;
    // What the plug-in could not read is told here (and to the sink), once
    // each, after the call that met it.
    std::function<void(const std::string&)> onWarning;
    // A drawing with any damage is refused: the import ends with an
    // ImportError at the first warning.
    bool strict = false;
};

// A chunk bracket or a referral, made by a call of the walk.
struct ImportMark {
    enum Kind { kBeginChunk, kEndChunk, kReferral } kind = kBeginChunk;
    uint64_t elementId = 0; // of a referral
};

// What a host does with an import as it arrives. Each element is deleted as
// soon as the call that received it returns, so a sink keeps what it needs
// and memory does not grow with the document.
class ImportSink {
  public:
    virtual ~ImportSink() = default;
    // source: the file's name without its folder; format: its form type.
    virtual void OnStart(const std::string& source, const std::string& format) {
        (void)source, (void)format;
    }
    virtual void OnPublication(Element& publication) = 0;
    // The marks a call made come before the element that call delivered
    // (or before OnEnd, for the call that ended the walk).
    virtual void OnMark(const ImportMark& mark) = 0;
    virtual void OnElement(Element& element) = 0;
    // What the plug-in could not read and left out.
    virtual void OnWarning(const std::string& text) { (void)text; }
    virtual void OnEnd() {}
};

// Drives the whole import into the sink. Throws ImportError ("STEP: REASON")
// when a step fails (what the sink throws passes unchanged when it is an
// ImportError, else it names the step), and NotADrawing when the reader does
// not take the file.
void RunImport(const ReaderFactory& newReader, const std::string& path,
               const ImportOptions& options, ImportSink& sink);
void RunImport(const PluginModule& module, const std::string& path, const ImportOptions& options,
               ImportSink& sink);

class NotADrawing : public ImportError {
  public:
    NotADrawing();
};

} // namespace convert
