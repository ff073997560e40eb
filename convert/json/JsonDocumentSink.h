#pragma once
// The import written as the JSON document while it arrives:
// {"source", "format", "publication", "elements": [...]}, each element as
// soon as the reader hands it over, so that memory does not grow with the
// document.
#include "convert/import/Importer.h"
#include "convert/json/ElementJsonWriter.h"

#include <vector>

class JsonWriter;

class JsonDocumentSink : public ImportSink {
  public:
    // Writes the document into out, which the caller finishes.
    JsonDocumentSink(JsonWriter& out, const ValueJsonOptions& values);

    void OnStart(const std::string& source, const std::string& format) override;
    void OnPublication(Element& publication) override;
    void OnMark(const ImportMark& mark) override;
    void OnElement(Element& element) override;
    void OnEnd() override;

  private:
    void WriteMark(const ImportMark& mark);
    // Opens "elements" and writes the marks held back until then.
    void OpenElements();

    JsonWriter& out_;
    ElementJsonWriter elements_;
    // Marks made before the publication belong in "elements", which the
    // document opens after the publication: they wait here (there are few).
    std::vector<ImportMark> early_;
    bool elementsOpen_ = false;
};
