#include "convert/json/JsonDocumentSink.h"

#include "convert/json/JsonWriter.h"

JsonDocumentSink::JsonDocumentSink(JsonWriter& out, const ValueJsonOptions& values)
    : out_(out), elements_(out, values) {}

void JsonDocumentSink::OnStart(const std::string& source, const std::string& format) {
    out_.BeginObject();
    out_.KeyLiteral("source");
    out_.String(source);
    out_.KeyLiteral("format");
    out_.String(format);
}

void JsonDocumentSink::OnPublication(Element& publication) {
    out_.KeyLiteral("publication");
    elements_.Write(&publication);
    OpenElements();
}

void JsonDocumentSink::OpenElements() {
    out_.KeyLiteral("elements");
    out_.BeginArray();
    elementsOpen_ = true;
    for (const ImportMark& mark : early_)
        WriteMark(mark);
    early_.clear();
}

void JsonDocumentSink::OnMark(const ImportMark& mark) {
    if (elementsOpen_)
        WriteMark(mark);
    else
        early_.push_back(mark);
}

void JsonDocumentSink::WriteMark(const ImportMark& mark) {
    out_.BeginObject();
    switch (mark.kind) {
    case ImportMark::kBeginChunk:
        out_.KeyLiteral("chunk");
        out_.String("begin");
        break;
    case ImportMark::kEndChunk:
        out_.KeyLiteral("chunk");
        out_.String("end");
        break;
    case ImportMark::kReferral:
        out_.KeyLiteral("referral");
        out_.UInt(mark.elementId);
        break;
    }
    out_.EndObject();
}

void JsonDocumentSink::OnElement(Element& element) {
    elements_.Write(&element);
}

void JsonDocumentSink::OnEnd() {
    out_.EndArray();
    out_.EndObject();
}
