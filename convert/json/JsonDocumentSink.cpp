/*
 * Streams an import into one JSON document as the callbacks arrive, and ImportToJson collects the
 * same stream as a tree. OnStart opens the document object, OnPublication writes the publication
 * and opens "elements", and OnEnd closes both. The containers stay open between calls, so the
 * callbacks have to come in that order; only marks may come before the publication, and they wait
 * in early_.
 */
#include "convert/json/JsonDocumentSink.h"

#include "convert/import/PluginModule.h"
#include "convert/json/JsonTreeBuilder.h"
#include "convert/json/JsonWriter.h"
#include "host/VDReader.h"

namespace convert {

template <typename Out>
JsonDocumentSink<Out>::JsonDocumentSink(Out& out, const ValueJsonOptions& values)
    : out_(out), elements_(out, values) {}

template <typename Out>
void JsonDocumentSink<Out>::OnStart(const std::string& source, const std::string& format) {
    out_.BeginObject();
    out_.KeyLiteral("source");
    out_.String(source);
    out_.KeyLiteral("format");
    out_.String(format);
}

template <typename Out> void JsonDocumentSink<Out>::OnPublication(Element& publication) {
    out_.KeyLiteral("publication");
    elements_.Write(&publication);
    OpenElements();
}

template <typename Out> void JsonDocumentSink<Out>::OpenElements() {
    out_.KeyLiteral("elements");
    out_.BeginArray();
    elementsOpen_ = true;
    // Held marks go out in arrival order, ahead of any element or later mark.
    for (const ImportMark& mark : early_)
        WriteMarkJson(out_, mark);
    early_.clear();
}

template <typename Out> void JsonDocumentSink<Out>::OnMark(const ImportMark& mark) {
    // Before the array is open, a mark written here would land in the document object without a
    // key.
    if (elementsOpen_)
        WriteMarkJson(out_, mark);
    else
        early_.push_back(mark);
}

template <typename Out> void WriteMarkJson(Out& out, const ImportMark& mark) {
    out.BeginObject();
    switch (mark.kind) {
    case ImportMark::kBeginChunk:
        out.KeyLiteral("chunk");
        out.String("begin");
        break;
    case ImportMark::kEndChunk:
        out.KeyLiteral("chunk");
        out.String("end");
        break;
    case ImportMark::kReferral:
        out.KeyLiteral("referral");
        out.UInt(mark.elementId);
        break;
    }
    out.EndObject();
}

template <typename Out> void JsonDocumentSink<Out>::OnElement(Element& element) {
    elements_.Write(&element);
}

template <typename Out> void JsonDocumentSink<Out>::OnEnd() {
    // Closes the array OpenElements began, then the object from OnStart.
    out_.EndArray();
    out_.EndObject();
}

template class JsonDocumentSink<JsonWriter>;
template class JsonDocumentSink<JsonTreeBuilder>;

Json ImportToJson(const PluginModule& module, const std::string& path,
                  const ImportOptions& options) {
    // The lambda holds module by reference, which suffices as it is used only during this call.
    return ImportToJson([&] { return module.NewReader(); }, path, options);
}

Json ImportToJson(const ReaderFactory& newReader, const std::string& path,
                  const ImportOptions& options) {
    JsonTreeBuilder out;
    JsonDocumentSink<JsonTreeBuilder> sink(out, options.values);
    RunImport(newReader, path, options, sink);
    return out.Take();
}

} // namespace convert
