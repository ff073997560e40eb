#include "convert/import/Importer.h"

#include "convert/import/ExceptionText.h"
#include "convert/import/InputFile.h"
#include "convert/import/PluginModule.h"
#include "convert/import/Probe.h"
#include "host/VDElement.h"
#include "host/VDError.h"
#include "host/VDPreference.h"
#include "host/VDReader.h"
#include "host/VDStream.h"

#include <memory>

NotADrawing::NotADrawing() : ImportError(kNotADrawing) {}

namespace {
// Collects what the reader marks between two elements.
class MarkRecorder : public ElementRecorder {
  public:
    void OnBeginChunk() override { marks_.push_back(Json{{"chunk", "begin"}}); }
    void OnEndChunk() override { marks_.push_back(Json{{"chunk", "end"}}); }
    void OnReferral(VDID elementId) override { marks_.push_back(Json{{"referral", elementId}}); }

    void MoveTo(Json& elements) {
        for (Json& mark : marks_)
            elements.push_back(std::move(mark));
        marks_.clear();
    }

  private:
    std::vector<Json> marks_;
};

// Installs the recorder for one import and puts the previous one back.
class RecorderScope {
  public:
    explicit RecorderScope(ElementRecorder* recorder)
        : previous_(ElementUtil::SetRecorder(recorder)) {}
    ~RecorderScope() { ElementUtil::SetRecorder(previous_); }

  private:
    ElementRecorder* previous_;
};

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SetPagePreference(VDReader& reader, int pages) {
    VDPreferenceList* prefs = reader.GetMEPrefs();
    VDPreference* pref = prefs ? prefs->FindPreference(5001) : nullptr;
    auto* pagePref = dynamic_cast<VDIntegerPreference*>(pref);
    if (!pagePref)
        throw ImportError("preferences: the reader offers no page preference");
    pagePref->SetCurrentValue(pages);
}

// Runs one step of the import; whatever it throws becomes an ImportError
// naming the step (one that already names its step passes unchanged).
template <typename F> auto Step(const std::string& name, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const ImportError&) {
        throw;
    } catch (...) {
        throw ImportError(name + ": " + DescribeCurrentException());
    }
}

struct ElementDeleter {
    void operator()(Element* e) const { delete e; }
};
using OwnedElement = std::unique_ptr<Element, ElementDeleter>;
} // namespace

Json ImportToJson(const PluginModule& module, const std::string& path,
                  const ImportOptions& options) {
    return ImportToJson([&] { return module.NewReader(); }, path, options);
}

Json ImportToJson(const ReaderFactory& newReader, const std::string& path,
                  const ImportOptions& options) {
    std::string why = CheckReadableFile(path);
    if (!why.empty())
        throw ImportError(why);
    std::unique_ptr<VDReader> reader = Step("GetReader", [&] { return newReader(); });

    ProbeResult probe = Step("CanReadStream", [&] { return ProbeFile(*reader, path); });
    if (probe.kind == ProbeResult::kUnreadable)
        throw ImportError(probe.reason);
    if (probe.kind != ProbeResult::kAccepted)
        throw NotADrawing();

    if (options.pages != 0)
        SetPagePreference(*reader, options.pages);

    // The stream must outlive every call: the reader reads through it until
    // the walk is over.
    VDFileStreamReadRef stream(VDSysFileRef(path), 1, 0, 0);
    if (!stream.IsOpen())
        throw ImportError("cannot open");

    MarkRecorder recorder;
    RecorderScope scope(&recorder);
    VDErrorUtils::ClearGlobalErrorCode();

    Json doc;
    doc["source"] = BaseName(path);
    doc["format"] = probe.formType;

    Step("Init", [&] {
        stream.Seek(0, kVDSeekStart);
        reader->Init(&stream, reader->GetMEPrefs());
    });

    Json elements = Json::array();
    {
        OwnedElement publication(Step("GetPublication", [&] { return reader->GetPublication(); }));
        if (!publication) {
            int32_t code = VDErrorUtils::GetGlobalErrorCode();
            throw ImportError(code != 0 ? "GetPublication: the document could not be read (error " +
                                              std::to_string(code) + ")"
                                        : "GetPublication: no publication (the drawing is "
                                          "damaged or incomplete)");
        }
        recorder.MoveTo(elements);
        doc["publication"] = Step("writing the publication",
                                  [&] { return ElementToJson(publication.get(), options.values); });
    }

    for (size_t n = 1;; ++n) {
        std::string step = "GetNextElement (call " + std::to_string(n) + ")";
        OwnedElement element(Step(step, [&] { return reader->GetNextElement(); }));
        recorder.MoveTo(elements);
        if (!element)
            break;
        elements.push_back(Step("writing element " + std::to_string(element->GetId()),
                                [&] { return ElementToJson(element.get(), options.values); }));
    }
    doc["elements"] = std::move(elements);
    stream.Close();
    return doc;
}
