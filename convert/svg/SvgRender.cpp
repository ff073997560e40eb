// From the import to the pages: what the import delivers goes into the
// scene (a large drawing's first into the delivery log while the scout makes
// the plan), and each page is drawn (draw/SvgPage.cpp) once its content is
// complete.
#include "convert/svg/SvgRender.h"

#include "convert/import/PluginModule.h"
#include "convert/svg/draw/SvgPage.h"
#include "convert/svg/model/SvgElementReader.h"
#include "convert/svg/scene/SvgDeliveryLog.h"
#include "convert/svg/scene/SvgScout.h"
#include "convert/svg/scene/SvgStoryKeeper.h"
#include "host/VDReader.h"

#include <memory>
#include <set>
#include <sys/stat.h>

namespace convert {

namespace {
// Draws the pages whose content is complete, in order, and frees what they
// alone needed.
class PageStream {
  public:
    PageStream(SvgScene& scene, const SvgOptions& options, const SvgPageSink& onPage)
        : scene_(scene), options_(options), onPage_(onPage) {}

    void Pump() {
        for (size_t complete = scene_.CompletePages(); next_ < complete;) {
            if (options_.onlyPage != 0 && next_ + 1 != options_.onlyPage) {
                scene_.Release(next_);
                ++next_;
                onPage_(next_, std::string());
                continue;
            }
            // A page that asks for an element still to come waits for it;
            // what drawing it said is said again when it is drawn.
            SvgWarnings attempt = said_;
            scene_.TakeMissedLater();
            std::string page = std::move(buffer_);
            SvgDrawPage(scene_, scene_.Spreads()[next_], options_, attempt, page);
            if (scene_.TakeMissedLater()) {
                buffer_ = std::move(page);
                return;
            }
            said_ = std::move(attempt);
            scene_.Release(next_);
            ++next_;
            onPage_(next_, std::move(page));
            // What the sink did not take serves the next page.
            buffer_ = std::move(page);
        }
    }
    const SvgWarnings& Said() const { return said_; }

  private:
    SvgScene& scene_;
    const SvgOptions& options_;
    const SvgPageSink& onPage_;
    SvgWarnings said_;
    std::string buffer_;
    size_t next_ = 0;
};

// Keeps each delivered element in the scene while it still lives; the
// import's warnings each once.
class SceneSink : public ImportSink {
  public:
    SceneSink(SvgScene& scene, const std::string& charset, PageStream& pages)
        : scene_(scene), charset_(charset), pages_(pages) {}
    void OnStart(const std::string& source, const std::string& format) override {
        scene_.source = source;
        scene_.format = format;
    }
    void OnPublication(Element& publication) override {
        scene_.SetPublication(SvgReadElement(publication, charset_));
    }
    void OnMark(const ImportMark&) override {}
    void OnElement(Element& element) override { Add(SvgReadElement(element, charset_)); }
    void OnWarning(const std::string& text) override {
        if (said_.insert(text).second)
            warnings.push_back(text);
    }
    void OnEnd() override {
        scene_.Finish();
        pages_.Pump();
    }

    void Add(SvgElement&& element) {
        scene_.Add(std::move(element));
        pages_.Pump();
    }

    std::vector<std::string> warnings;

  protected:
    std::set<std::string> said_;
    SvgScene& scene_;
    const std::string& charset_;
    PageStream& pages_;
};

// A large drawing, read once: while the scout makes the plan, what arrives
// waits in the delivery log; the scene then takes it back with the plan, so
// that each page is drawn and let go as soon as it is complete. A drawing
// of one page needs no plan and goes straight into the scene.
class PlanningSink : public SceneSink {
  public:
    using SceneSink::SceneSink;

    void OnPublication(Element& publication) override {
        direct_ = !SvgWorthPlanning(publication);
        if (direct_)
            return SceneSink::OnPublication(publication);
        publication_ = SvgReadElement(publication, charset_);
        scout_.Publication(publication_);
        log_ = std::make_unique<SvgDeliveryLog>();
        havePublication_ = true;
    }
    void OnElement(Element& element) override {
        if (direct_)
            return SceneSink::OnElement(element);
        SvgElement e;
        try {
            e = SvgReadElement(element, charset_);
        } catch (...) {
            ownFailure_ = true;
            throw;
        }
        scout_.Add(e);
        log_->Append(e);
    }
    void OnEnd() override {
        if (direct_)
            return SceneSink::OnEnd();
        ended_ = true;
    }

    // After the reading, whether it ended or failed: draws what the plan
    // allows. A failure of the import in strict mode draws nothing, as it
    // refuses the whole drawing; any other failure leaves the pages that were
    // complete before it.
    void Draw(bool failed, bool strict) {
        if (direct_ || !havePublication_ || (failed && strict && !ownFailure_))
            return;
        scout_.Settle();
        stories_ = std::make_unique<SvgLoggedStories>(*log_);
        scene_.UsePlan(std::move(plan_), *stories_);
        scene_.SetPublication(std::move(publication_));
        log_->Replay([&](const char* packed) {
            scene_.AddPacked(packed);
            pages_.Pump();
        });
        if (ended_)
            SceneSink::OnEnd();
    }

  private:
    SvgScenePlan plan_;
    SvgScout scout_{plan_};
    std::unique_ptr<SvgDeliveryLog> log_;
    std::unique_ptr<SvgLoggedStories> stories_;
    SvgElement publication_;
    bool direct_ = false, havePublication_ = false, ended_ = false, ownFailure_ = false;
};
} // namespace

std::vector<std::string> RenderSvgPages(const SvgScene& scene, const SvgOptions& options,
                                        std::vector<std::string>* warnings) {
    SvgWarnings said;
    std::vector<std::string> pages;
    for (const SvgSpread& spread : scene.Spreads()) {
        pages.push_back(SvgDrawPage(scene, spread, options, said));
        pages.back().shrink_to_fit(); // kept: without the room it was drawn in
    }
    if (warnings)
        *warnings = said.Texts();
    return pages;
}

namespace {
// A leak checker would count what is left to the exit, so under one the
// scene is taken apart as usual.
#if defined(__SANITIZE_ADDRESS__)
#define CDR_SVG_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CDR_SVG_LEAK_CHECKED 1
#endif
#endif

void LeaveToExit(std::unique_ptr<SvgScene> scene, const SvgOptions& options) {
#ifndef CDR_SVG_LEAK_CHECKED
    if (options.leaveSceneToExit)
        (void)scene.release();
#else
    // Freed here, so that the leak checker sees every scene given back.
    scene.reset();
    (void)options;
#endif
}

bool WorthPlanning(const std::string& path, int64_t fromBytes) {
    struct stat st;
    return ::stat(path.c_str(), &st) != 0 || st.st_size >= fromBytes;
}
} // namespace

void RenderDrawing(const PluginModule& module, const std::string& path, const ImportOptions& import,
                   const SvgOptions& options, const SvgPageSink& onPage,
                   std::vector<std::string>* warnings) {
    RenderDrawing(ReaderFactory([&] { return module.NewReader(); }), path, import, options, onPage,
                  warnings);
}

void RenderDrawing(const ReaderFactory& newReader, const std::string& path,
                   const ImportOptions& import, const SvgOptions& options,
                   const SvgPageSink& onPage, std::vector<std::string>* warnings) {
    // A small drawing is kept whole and drawn at the end, which costs a few
    // megabytes; a large one is planned so that its pages go as they are
    // drawn.
    auto owned = std::make_unique<SvgScene>();
    SvgScene& scene = *owned;
    scene.spotPalette = options.spotPalette;
    PageStream pages(scene, options, onPage);
    auto report = [&](const SceneSink& sink) {
        if (!warnings)
            return;
        *warnings = sink.warnings;
        for (const std::string& w : pages.Said().Texts())
            warnings->push_back(w);
    };
    if (!WorthPlanning(path, options.streamPagesFromBytes)) {
        SceneSink sink(scene, import.values.charset, pages);
        RunImport(newReader, path, import, sink);
        report(sink);
        LeaveToExit(std::move(owned), options);
        return;
    }
    PlanningSink sink(scene, import.values.charset, pages);
    try {
        RunImport(newReader, path, import, sink);
    } catch (...) {
        sink.Draw(true, import.strict);
        throw;
    }
    sink.Draw(false, import.strict);
    report(sink);
    LeaveToExit(std::move(owned), options);
}

SvgDrawing RenderDrawing(const PluginModule& module, const std::string& path,
                         const ImportOptions& import, const SvgOptions& options) {
    SvgDrawing drawing;
    RenderDrawing(
        module, path, import, options,
        [&](size_t, std::string&& svg) {
            // Kept with the others: without the room it was drawn in.
            svg.shrink_to_fit();
            drawing.pages.push_back(std::move(svg));
        },
        &drawing.warnings);
    return drawing;
}

} // namespace convert
