#pragma once
// The import written as the JSON document while it arrives:
// {"source", "format", "publication", "elements": [...]}, each element as
// soon as the reader hands it over, so that memory does not grow with the
// document.
#include "convert/import/Importer.h"
#include "convert/json/ElementJson.h"
#include "convert/json/ElementJsonWriter.h"

#include <vector>

namespace convert {

// {"chunk": "begin"}, {"chunk": "end"}, {"referral": ID}.
template <typename Out> void WriteMarkJson(Out& out, const ImportMark& mark);

// Out: JsonWriter (the text, which the caller finishes) or JsonTreeBuilder.
template <typename Out> class JsonDocumentSink : public ImportSink {
  public:
    JsonDocumentSink(Out& out, const ValueJsonOptions& values);

    void OnStart(const std::string& source, const std::string& format) override;
    void OnPublication(Element& publication) override;
    void OnMark(const ImportMark& mark) override;
    void OnElement(Element& element) override;
    void OnEnd() override;

  private:
    // Opens "elements" and writes the marks held back until then.
    void OpenElements();

    Out& out_;
    ElementJsonWriter<Out> elements_;
    // Marks made before the publication belong in "elements", which the
    // document opens after the publication: they wait here (there are few).
    std::vector<ImportMark> early_;
    bool elementsOpen_ = false;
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

} // namespace convert
