#include "convert/import/Importer.h"

#include "convert/import/ExceptionText.h"
#include "convert/import/InputFile.h"
#include "convert/import/PluginModule.h"
#include "convert/import/Probe.h"
#include "host/VDElement.h"
#include "host/VDError.h"
#include "host/VDFile.h"
#include "host/VDPreference.h"
#include "host/VDReader.h"
#include "host/VDStream.h"

#include <memory>
#include <type_traits>

namespace convert {

NotADrawing::NotADrawing() : ImportError(kNotADrawing) {}

namespace {
// Collects what the reader marks and warns of between two elements. Both
// reach the host only after the plug-in's call has returned: nothing the
// host does may throw through the plug-in's frames.
class MarkRecorder : public ElementRecorder {
  public:
    MarkRecorder(ImportSink& sink, const ImportOptions& options) : sink_(sink), options_(options) {}
    void OnBeginChunk() override { marks_.push_back({ImportMark::kBeginChunk, 0}); }
    void OnEndChunk() override { marks_.push_back({ImportMark::kEndChunk, 0}); }
    void OnReferral(VDID elementId) override {
        marks_.push_back({ImportMark::kReferral, elementId});
    }
    void OnWarning(const char* text) override { warnings_.emplace_back(text); }

    void Flush() {
        Warn();
        for (const ImportMark& mark : marks_)
            sink_.OnMark(mark);
        marks_.clear();
    }

    void Warn() {
        std::vector<std::string> warnings;
        warnings.swap(warnings_);
        for (const std::string& w : warnings) {
            if (options_.strict)
                throw ImportError("damaged, refused with --strict: " + w);
            sink_.OnWarning(w);
            if (options_.onWarning)
                options_.onWarning(w);
        }
    }

  private:
    ImportSink& sink_;
    const ImportOptions& options_;
    std::vector<ImportMark> marks_;
    std::vector<std::string> warnings_;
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
// Running out of memory is said the same wherever it happens: no step of
// ours is to blame for it.
// A write of a temporary file that failed (a full disk, a quota) is said
// as such whatever the plug-in did next: it is no fault of the drawing.
void ThrowIfWriteFailed() {
    if (VDErrorUtils::GetGlobalErrorCode() == kWriteFailedError)
        throw ImportError(
            CannotWriteTemporaryFile(static_cast<int>(VDErrorUtils::GetGlobalErrorDetail())));
}

template <typename F> auto Step(const std::string& name, F&& f) -> decltype(f()) {
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            ThrowIfWriteFailed();
        } else {
            auto result = f();
            ThrowIfWriteFailed();
            return result;
        }
    } catch (const ImportError&) {
        throw;
    } catch (...) {
        std::string why = DescribeCurrentException();
        ThrowIfWriteFailed();
        throw ImportError(why == kOutOfMemory ? why : name + ": " + why);
    }
}

// The plug-in reports running out of memory as code 1 with this detail,
// also when its call then just answers null.
bool PluginRanOutOfMemory() {
    return VDErrorUtils::GetGlobalErrorCode() == 1 &&
           VDErrorUtils::GetGlobalErrorDetail() == 0xFFFFFFFFu;
}

struct ElementDeleter {
    void operator()(Element* e) const { delete e; }
};
using OwnedElement = std::unique_ptr<Element, ElementDeleter>;
} // namespace

void RunImport(const PluginModule& module, const std::string& path, const ImportOptions& options,
               ImportSink& sink) {
    RunImport([&] { return module.NewReader(); }, path, options, sink);
}

void RunImport(const ReaderFactory& newReader, const std::string& path,
               const ImportOptions& options, ImportSink& sink) {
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

    MarkRecorder recorder(sink, options);
    RecorderScope scope(&recorder);
    VDErrorUtils::ClearGlobalErrorCode();
    // The pictures' file names are part of the JSON: the same drawing gives
    // the same names however many imports the process made before.
    VDTempDirectory::NumberNamesAfresh();

    sink.OnStart(BaseName(path), probe.formType);
    Step("Init", [&] {
        stream.Seek(0, kVDSeekStart);
        reader->Init(&stream, reader->GetMEPrefs());
    });
    recorder.Warn();

    {
        OwnedElement publication(Step("GetPublication", [&] { return reader->GetPublication(); }));
        if (!publication) {
            if (PluginRanOutOfMemory())
                throw ImportError(kOutOfMemory);
            int32_t code = VDErrorUtils::GetGlobalErrorCode();
            std::string text = VDErrorUtils::GetGlobalErrorText();
            if (!text.empty())
                throw ImportError("GetPublication: " + text);
            throw ImportError(code != 0 ? "GetPublication: the document could not be read (error " +
                                              std::to_string(code) + ")"
                                        : "GetPublication: no publication (the drawing is "
                                          "damaged or incomplete)");
        }
        recorder.Flush();
        Step("writing the publication", [&] { sink.OnPublication(*publication); });
    }

    for (size_t n = 1;; ++n) {
        OwnedElement element(Step("GetNextElement (call " + std::to_string(n) + ")",
                                  [&] { return reader->GetNextElement(); }));
        recorder.Flush();
        if (!element) {
            // A walk that ends for want of memory has not delivered it all.
            if (PluginRanOutOfMemory())
                throw ImportError(kOutOfMemory);
            break;
        }
        Step("writing element " + std::to_string(element->GetId()),
             [&] { sink.OnElement(*element); });
    }
    sink.OnEnd();
    stream.Close();
}

} // namespace convert
