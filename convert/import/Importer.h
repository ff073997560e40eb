#pragma once
// A whole import as the host sees it: probe, Init, the publication, then
// every further element until the reader has none, turned into one JSON
// document.
#include "convert/import/ExceptionText.h"
#include "convert/json/ElementJson.h"

#include <functional>
#include <memory>
#include <string>

class PluginModule;
class VDReader;

// Makes the reader an import drives (a module's entry point, or a test's).
using ReaderFactory = std::function<std::unique_ptr<VDReader>()>;

struct ImportOptions {
    // The page preference (5001): 0 leaves the reader's default, 1 imports
    // the first page, -1 all pages.
    int pages = 0;
    ValueJsonOptions values;
};

// {"source", "format", "publication", "elements"}. The chunk brackets and
// referral marks the reader makes appear in "elements" where they happened:
// before the element whose call made them. Every element is deleted once it
// is written. Throws ImportError ("STEP: REASON") when a step fails, and
// NotADrawing when the reader does not take the file.
Json ImportToJson(const ReaderFactory& newReader, const std::string& path,
                  const ImportOptions& options);
Json ImportToJson(const PluginModule& module, const std::string& path,
                  const ImportOptions& options);

class NotADrawing : public ImportError {
  public:
    NotADrawing();
};
