/*
 * Drives an import over bytes in memory and turns what arrives into text that tests can compare.
 * The constructor connects the stream to the reader, and Run then fetches the publication and the
 * elements one by one. Snapshot stores the getter answers of each element and its children on
 * arrival, so Answer reads stored text instead of asking the element again. The lookups hand out
 * plain pointers that stay valid only as long as the Delivery that owns the elements.
 */
#include "plugin/DeliveryHarness.h"

#include "host/VDFile.h"
#include "host/VDValue.h"
#include "plugin/DeliveryWalk.h"
#include "support/ReaderInit.h"

#include <gtest/gtest.h>

#include <sstream>

namespace deliverytest {

namespace {

// Writes through pointers into the vectors of the running Delivery. Run appends class names to the
// same log, which is how chunk marks and elements end up in one sequence.
class Recorder : public ElementRecorder {
  public:
    Recorder(std::vector<std::string>* log, std::vector<std::string>* warnings)
        : log(log), warnings(warnings) {}
    void OnBeginChunk() override { log->push_back("begin"); }
    void OnEndChunk() override { log->push_back("end"); }
    void OnReferral(VDID id) override { log->push_back("ref:" + std::to_string(id)); }
    void OnWarning(const char* text) override { warnings->push_back(text); }

  private:
    std::vector<std::string>* log;
    std::vector<std::string>* warnings;
};

// Default stream formatting keeps six significant digits: 12.5 gives "12.5", but 1234567 gives
// "1.23457e+06". Expected texts have to be written in that form.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Pt(const VDPoint& p) {
    return Num(p.x) + "," + Num(p.y);
}

} // namespace

std::string Describe(Value* value) {
    // Takes ownership, so every return below frees the value; the caller must not use it
    // afterwards.
    std::unique_ptr<Value> owned(value);
    if (!value)
        return "null";
    // The first cast that succeeds decides the text. A type derived from another one tested here
    // must therefore come before its base.
    if (auto* v = dynamic_cast<ValueLength*>(value))
        return "len:" + Num(v->GetValue());
    if (auto* v = dynamic_cast<ValueVDID*>(value))
        return "id:" + std::to_string(v->GetValue());
    if (auto* v = dynamic_cast<ValueUnInteger32*>(value))
        return "u32:" + std::to_string(v->GetValue());
    if (auto* v = dynamic_cast<ValueInteger32*>(value))
        return "i32:" + std::to_string(v->GetValue());
    if (auto* v = dynamic_cast<ValueInteger16*>(value))
        return "i16:" + std::to_string(v->GetValue());
    if (auto* v = dynamic_cast<ValueBool16*>(value))
        return "b:" + std::to_string(v->GetValue());
    if (auto* v = dynamic_cast<ValueEnum*>(value))
        return "enum:" + std::to_string(v->GetCode());
    if (auto* v = dynamic_cast<ValueString*>(value))
        return "str:" + std::string(v->GetText());
    if (auto* v = dynamic_cast<ValuePercent*>(value))
        return v->IsInteger() ? "pct:" + std::to_string(v->GetInteger()) + "/" +
                                    std::to_string(v->GetFullScale())
                              : "pct:" + Num(v->GetReal());
    if (auto* v = dynamic_cast<ValuePoint*>(value))
        return "pt:" + Pt(v->GetPoint());
    if (auto* v = dynamic_cast<ValueRectangle*>(value))
        return "rect:" + Pt(v->GetCorner1()) + "," + Pt(v->GetCorner2());
    if (auto* v = dynamic_cast<ValueMatrix*>(value)) {
        std::string s = "mat:";
        for (int i = 0; i < 6; ++i)
            s += (i ? "," : "") + Num(v->GetMatrix()[i]);
        return s;
    }
    if (auto* v = dynamic_cast<ValueAngle*>(value))
        return "deg:" + Num(v->GetValue());
    if (auto* v = dynamic_cast<ValueIdRefList*>(value)) {
        std::string s = "ids:";
        for (int32_t i = 0; i < v->Count(); ++i)
            s += (i ? "," : "") + std::to_string(v->Get(i));
        return s;
    }
    if (auto* v = dynamic_cast<ValuePathPointList*>(value))
        return "path:" + std::to_string(v->Count());
    if (auto* v = dynamic_cast<ValueVertexList*>(value)) {
        std::string s = "verts:";
        // Points are split by semicolons because Pt already puts a comma inside each one. An empty
        // list leaves just "verts:".
        for (int32_t i = 0; i < v->Count(); ++i)
            s += (i ? ";" : "") + Pt(v->Get(i));
        return s;
    }
    if (auto* v = dynamic_cast<ValueBool16List*>(value)) {
        std::string s = "flags:";
        for (int32_t i = 0; i < v->Count(); ++i)
            s += (i ? "," : "") + std::to_string(v->Get(i));
        return s;
    }
    if (auto* v = dynamic_cast<ValueGradientStopList*>(value))
        return "stops:" + std::to_string(v->Count());
    if (auto* v = dynamic_cast<ValueStream*>(value))
        return "stream:" + std::string(v->GetBytes().begin(), v->GetBytes().end());
    if (auto* v = dynamic_cast<ValueSysFile*>(value))
        return "file:" + v->GetFile().GetPath();
    // A type without a branch above shows its type name but not its value.
    return std::string("other:") + value->GetTypeName();
}

Delivery::Delivery(const std::vector<uint8_t>& bytes, int32_t pageSelection)
    : stream(std::make_unique<VDMemoryStreamRead>(bytes.data(), int64_t(bytes.size()))) {
    // The stream stays owned by the Delivery; the reader only gets a plain pointer to it.
    InitReader(reader, stream.get(), pageSelection);
}

Delivery::~Delivery() {
    // Elements go first, then the publication, then whatever a walk stopped midway still holds.
    // The reader and stream are members, so they still exist during all of this.
    elements.clear();
    publication.reset();
    ReleaseUnfinishedWalk(&reader);
    // Pictures are the host's; a test host throws them away with the elements.
    for (const std::string& name : TemporaryFiles("Image"))
        WVDFileUtility(VDSysFileRef(VDTempDirectory::Path() + "/" + name)).VDDeleteFile();
}

bool Delivery::Run(int limit) {
    Recorder recorder(&log, &warnings);
    ElementRecorder* previous = ElementUtil::SetRecorder(&recorder);
    // Puts the previous recorder back on every way out, exceptions included. Being declared after
    // the recorder, it is destroyed first, so the global setting never points at a dead object.
    struct Restore {
        ElementRecorder* previous;
        ~Restore() { ElementUtil::SetRecorder(previous); }
    } restore{previous};

    publication.reset(reader.GetPublication());
    // False here looks the same as reaching the limit; a null publication tells the two apart.
    if (!publication)
        return false;
    Snapshot(publication.get());
    // The call that answers null counts too: 12 elements need a limit of at least 13.
    for (int i = 0; i < limit; ++i) {
        Element* next = reader.GetNextElement();
        if (!next)
            return true;
        elements.emplace_back(next);
        // Logged after GetNextElement returns, so a chunk opened during that call stands before
        // its element.
        log.push_back(ClassOf(next));
        Snapshot(next);
    }
    return false;
}

void Delivery::Snapshot(Element* element) {
    order.push_back(element);
    std::map<std::string, std::string>& mine = answers[element];
    for (const VDGetter& getter : element->Getters())
        mine[getter.name] = Describe(getter.call(element));
    for (Element* child : element->GetChildren())
        Snapshot(child);
}

std::string Delivery::ClassOf(const Element* element) {
    return ElementUtil::GetImplementationClassName(element);
}

std::vector<Element*> Delivery::All(const std::string& className) const {
    std::vector<Element*> found;
    for (Element* e : order)
        if (ClassOf(e) == className)
            found.push_back(e);
    return found;
}

// A wrong count fails the test without stopping it. With no match the result is null, which Answer
// and ChildClasses both accept; with several it is the first delivered.
Element* Delivery::One(const std::string& className) const {
    std::vector<Element*> found = All(className);
    EXPECT_EQ(found.size(), 1u) << className;
    return found.empty() ? nullptr : found.front();
}

std::string Delivery::Answer(const Element* element, const std::string& getter) const {
    auto e = answers.find(element);
    if (e == answers.end())
        return "<not delivered>";
    auto g = e->second.find(getter);
    return g == e->second.end() ? "<no such getter>" : g->second;
}

std::vector<std::string> Delivery::ChildClasses(const Element* element) {
    std::vector<std::string> names;
    if (element)
        for (const Element* child : element->GetChildren())
            names.push_back(ClassOf(child));
    return names;
}

std::vector<std::string> TemporaryFiles(const std::string& prefix) {
    std::vector<std::string> names;
    for (const std::string& name : VDTempDirectory::List())
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    return names;
}

} // namespace deliverytest
