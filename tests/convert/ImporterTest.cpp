// The import driver, on a scripted reader made here: what it calls in which
// order, where the marks go, what becomes of the elements, and how each step
// fails.
#include "convert/import/Importer.h"
#include "ProgramRun.h"
#include "convert/json/JsonDocumentSink.h"
#include "host/VDError.h"
#include "host/VDException.h"
#include "host/VDGElements.h"
#include "host/VDPreference.h"
#include "host/VDReader.h"
#include "host/VDStream.h"
#include "host/VDValueUtil.h"
#include "support/RiffBuilder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace convert;

// Stands in for the out-of-memory exception of a plug-in, which the host
// knows only by its run-time name.
namespace plugin_side {
// What a plug-in throws when memory runs out; the host knows only its base.
class CorelException : public VDPluginException {
  public:
    const char* Describe() const override { return "out of memory"; }
};
} // namespace plugin_side

// The element classes sit outside the anonymous namespace so that their
// names read plainly in the JSON.
int gLiveElements = 0;

// Counts itself in and out, so a gLiveElements of 0 after an import shows that the layers handed
// to the importer were deleted, also when a later step failed.
class CountedLayer : public VDGLayer {
  public:
    CountedLayer() { ++gLiveElements; }
    ~CountedLayer() override { --gLiveElements; }
    Value* GetName() override { return ValueUtil::CreateValueString("L", 32, nullptr); }
};

class CountedPublication : public VDGPublication {
  public:
    CountedPublication() { ++gLiveElements; }
    ~CountedPublication() override { --gLiveElements; }
    Value* GetNumTotalPages() override { return ValueUtil::CreateValueInteger32(2, nullptr); }
};

namespace {
// Each call of GetNextElement runs the next step of the script; past the
// end it answers null.
class ScriptedReader : public VDReader {
  public:
    using Step = std::function<Element*()>;
    // Preference 5001 starts at -1. The importer gets its chance to change it between this
    // constructor and Init, which is where the value is read back.
    ScriptedReader() {
        prefList = new VDPreferenceList();
        prefList->Add(new VDIntegerPreference(-1, 5001));
    }
    ~ScriptedReader() override { delete prefList; }

    int16_t CanReadStream(VDStream*) override { return accept; }
    void Reserved() override {}
    // The call and the page preference are recorded before the possible throw, so a failing Init
    // still leaves its trace. The base class gets the stream and preferences first in either case.
    void Init(VDStream* stream, VDPreferenceList* prefs) override {
        calls += "Init;";
        VDReader::Init(stream, prefs);
        auto* p = static_cast<VDIntegerPreference*>(prefs->FindPreference(5001));
        pagesAtInit = p->GetCurrentValue();
        if (initFails)
            throw "File Read Exception...";
    }
    // With no publication set the answer is null, which the "no publication" case relies on.
    Element* GetPublication() override {
        calls += "GetPublication;";
        return publication ? publication() : nullptr;
    }
    // The index moves on before the step runs, so a step that throws would not be run a second
    // time. Null past the end is what finishes a normal walk.
    Element* GetNextElement() override {
        calls += "GetNextElement;";
        return next < script.size() ? script[next++]() : nullptr;
    }
    void GetFormats(Format** formats, int16_t* value) override {
        *formats = nullptr;
        *value = 0;
    }

    int16_t accept = 1;
    bool initFails = false;
    Step publication;
    std::vector<Step> script;
    size_t next = 0;
    std::string calls;
    int32_t pagesAtInit = 0;
};

// Writes a minimal drawing: a RIFF file of type CDR7 with nothing but a version chunk. The
// importer takes the format name from it, while the elements come from the script and not from
// this file.
std::string DrawingFile(const ScratchDir& dir) {
    std::string path = dir / "d.cdr";
    WriteBytes(
        path, riff::Build(riff::Riff("CDR7", {riff::Chunk("vrsn", riff::Bytes().u16(700))})).bytes);
    return path;
}

// A factory for the importer: a fresh scripted reader set up by setup.
ReaderFactory Scripted(std::function<void(ScriptedReader&)> setup) {
    // The setup is captured by value, so the factory stays usable after the argument is gone, and
    // each call starts a new reader at the first step. The conversion to the base pointer is
    // spelled out to give the lambda the return type the factory needs.
    return [setup] {
        auto r = std::make_unique<ScriptedReader>();
        setup(*r);
        return std::unique_ptr<VDReader>(std::move(r));
    };
}

TEST(Importer, WritesTheWholeWalkWithMarksWhereTheyHappened) {
    ScratchDir dir;
    std::string path = DrawingFile(dir);
    VDID pubId = 0, layerId = 0, childId = 0;
    // The ids are known only once the elements exist, and the elements are gone when the checks
    // run, so the steps store them in the test's variables. The steps run after this lambda has
    // returned and must not refer to r.
    auto setup = [&](ScriptedReader& r) {
        r.publication = [&] {
            // This mark is made while the publication is being built, yet it is expected as the
            // first entry of "elements", ahead of the first layer.
            ElementUtil::BeginChunk();
            auto* pub = new CountedPublication();
            auto* fonts = new VDGFontList();
            pub->AddChild(fonts);
            pubId = pub->GetId();
            return pub;
        };
        r.script = {
            [&] {
                auto* layer = new CountedLayer();
                layerId = layer->GetId();
                return layer;
            },
            [&] {
                // Marks made during a call go before the element that call returns: end, begin and
                // referral all come between the first layer and the second.
                ElementUtil::EndChunk();
                ElementUtil::BeginChunk();
                ElementUtil::MakeReferralElement(layerId);
                auto* layer = new CountedLayer();
                childId = layer->GetId();
                return layer;
            },
            [&]() -> Element* {
                // The last call returns no element, but its mark must still be written, as the
                // final entry.
                ElementUtil::EndChunk();
                return nullptr;
            },
        };
    };
    Json doc = ImportToJson(Scripted(setup), path, {});
    EXPECT_EQ(gLiveElements, 0) << "every element is deleted once written";

    std::vector<std::string> keys;
    for (const auto& [k, v] : doc.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"source", "format", "publication", "elements"}));
    EXPECT_EQ(doc["source"], "d.cdr");
    EXPECT_EQ(doc["format"], "CDR7");
    EXPECT_EQ(doc["publication"]["id"], pubId);
    EXPECT_EQ(doc["publication"]["type"], "Publication");
    EXPECT_EQ(doc["publication"]["properties"]["NumTotalPages"], (Json{{"int32", 2}}));
    EXPECT_EQ(doc["publication"]["children"][0]["type"], "FontList");

    Json layer = {{"id", layerId},
                  {"type", "Layer"},
                  {"class", "CountedLayer"},
                  {"properties", {{"Name", "L"}}},
                  {"children", Json::array()}};
    Json second = layer;
    second["id"] = childId;
    Json expected = Json::array({{{"chunk", "begin"}},
                                 layer,
                                 {{"chunk", "end"}},
                                 {{"chunk", "begin"}},
                                 {{"referral", layerId}},
                                 second,
                                 {{"chunk", "end"}}});
    EXPECT_EQ(doc["elements"], expected) << doc["elements"].dump(1);
}

TEST(Importer, PassesThePagePreferenceToInit) {
    ScratchDir dir;
    std::string path = DrawingFile(dir);
    // 0 leaves the reader's own -1 in place, while 1 and -1 are passed on as they are.
    for (int pages : {0, 1, -1}) {
        SCOPED_TRACE(pages);
        // No case expects 99, so it would show that the reader never reported a value.
        int32_t seen = 99;
        std::string calls;
        ImportOptions options;
        options.pages = pages;
        ImportToJson(
            [&] {
                // Reports what it saw when the importer is done with it.
                struct Spy : ScriptedReader {
                    // The importer owns the reader and destroys it before the test can look, so
                    // the destructor copies the results out through these pointers, while the
                    // members are still alive.
                    int32_t* seenOut = nullptr;
                    std::string* callsOut = nullptr;
                    ~Spy() override {
                        *seenOut = pagesAtInit;
                        *callsOut = calls;
                    }
                };
                auto r = std::make_unique<Spy>();
                r->seenOut = &seen;
                r->callsOut = &calls;
                r->publication = [] { return new CountedPublication(); };
                return std::unique_ptr<VDReader>(std::move(r));
            },
            path, options);
        EXPECT_EQ(seen, pages == 0 ? -1 : pages);
        // The empty script answers the first GetNextElement with null, so one call ends the walk.
        // CanReadStream is missing from the trace because it does not record itself.
        EXPECT_EQ(calls, "Init;GetPublication;GetNextElement;");
    }
}

TEST(Importer, EachFailingStepIsNamedAndNothingIsLeftAlive) {
    ScratchDir dir;
    std::string path = DrawingFile(dir);
    struct Case {
        const char* name;
        std::function<void(ScriptedReader&)> setup;
        const char* message;
    };
    auto layer = []() -> Element* { return new CountedLayer(); };
    auto publication = [] { return new CountedPublication(); };
    std::vector<Case> cases = {
        {"rejected", [](ScriptedReader& r) { r.accept = 0; }, "not a CorelDRAW 5-10 drawing"},
        {"init throws", [](ScriptedReader& r) { r.initFails = true; },
         "Init: read error: File Read Exception..."},
        {"no publication", [](ScriptedReader&) {},
         "GetPublication: no publication (the drawing is damaged or incomplete)"},
        {"publication failed",
         [](ScriptedReader& r) {
             // The same null answer as in the case before, but with error code 2 set the message
             // reports a failed read instead of a missing publication.
             r.publication = []() -> Element* {
                 VDErrorUtils::VDSetGlobalErrorCode(2, 0);
                 return nullptr;
             };
         },
         "GetPublication: the document could not be read (error 2)"},
        {"read error in the walk",
         [=](ScriptedReader& r) {
             r.publication = publication;
             // Two layers are handed over before the third call throws, which gives the "call 3"
             // in the message and lets the live count show whether both were deleted.
             r.script = {layer, layer, []() -> Element* { throw "OutOfBounds"; }};
         },
         "GetNextElement (call 3): read error: OutOfBounds"},
        {"out of memory in the walk",
         [=](ScriptedReader& r) {
             r.publication = publication;
             // The exception is thrown as a pointer, unlike the stream error below. Its
             // description is the whole message, without the name of the step that the other
             // failures in the walk carry.
             r.script = {[]() -> Element* { throw new plugin_side::CorelException(); }};
         },
         "out of memory"},
        {"stream error",
         [=](ScriptedReader& r) {
             r.publication = publication;
             r.script = {
                 []() -> Element* { throw VDStreamError("read past the end of the stream"); }};
         },
         "GetNextElement (call 1): stream error: read past the end of the stream"},
        {"anything else",
         [=](ScriptedReader& r) {
             r.publication = publication;
             r.script = {[]() -> Element* { throw 42; }};
         },
         "GetNextElement (call 1): unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error code is global and outlasts an import: the code 2 set by one case would
        // otherwise still be there when the next one starts.
        VDErrorUtils::ClearGlobalErrorCode();
        try {
            ImportToJson(Scripted(c.setup), path, {});
            ADD_FAILURE() << "no error";
        } catch (const ImportError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(gLiveElements, 0);
    }
    VDErrorUtils::ClearGlobalErrorCode();
}
} // namespace

TEST(Importer, WarningsReachTheHostAfterTheCallAndStrictRefusesAtTheFirst) {
    ScratchDir dir;
    std::string path = DrawingFile(dir);
    auto setup = [](ScriptedReader& r) {
        r.publication = [] { return new CountedPublication(); };
        r.script = {
            [] {
                // The warning is raised inside the call that also returns a layer. In the normal
                // run both arrive; in the strict run the warning wins and the layer still has to
                // be deleted.
                ElementUtil::ReportWarning("object record at 0x40: left out");
                return new CountedLayer();
            },
            []() -> Element* {
                ElementUtil::ReportWarning("the document ends inside page 2");
                return nullptr;
            },
        };
    };
    std::vector<std::string> said;
    ImportOptions options;
    options.onWarning = [&](const std::string& w) { said.push_back(w); };
    Json doc = ImportToJson(Scripted(setup), path, options);
    EXPECT_EQ(said, (std::vector<std::string>{"object record at 0x40: left out",
                                              "the document ends inside page 2"}));
    EXPECT_EQ(doc["elements"].size(), 1u) << "what was sound is still delivered";

    // Both runs share this list through the callback, so it is emptied here. That it stays empty
    // shows that a strict run puts the warning in the error and does not call onWarning.
    said.clear();
    options.strict = true;
    try {
        ImportToJson(Scripted(setup), path, options);
        ADD_FAILURE() << "a damaged drawing passed --strict";
    } catch (const ImportError& e) {
        EXPECT_STREQ(e.what(), "damaged, refused with --strict: object record at 0x40: left out");
    }
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(gLiveElements, 0);
}

TEST(Importer, RunningOutOfMemoryIsSaidAloneWhereverItHappens) {
    ScratchDir dir;
    std::string path = DrawingFile(dir);
    struct Case {
        const char* name;
        std::function<void(ScriptedReader&)> setup;
    };
    std::vector<Case> cases = {
        {"the plug-in answers null and reports it",
         [](ScriptedReader& r) {
             r.publication = [] { return new CountedPublication(); };
             r.script = {[]() -> Element* {
                 // Null from GetNextElement usually means the end of the walk; error code 1 is
                 // what sets this apart from a drawing that simply ended, and must turn it into a
                 // failure.
                 VDErrorUtils::VDSetGlobalErrorCode(1, 0xFFFFFFFFu);
                 return nullptr;
             }};
         }},
        {"the publication fails for it",
         [](ScriptedReader& r) {
             r.publication = []() -> Element* {
                 // Code 1 is reported as lack of memory, where code 2 from the same step gives the
                 // message that the document could not be read.
                 VDErrorUtils::VDSetGlobalErrorCode(1, 0xFFFFFFFFu);
                 return nullptr;
             };
         }},
        {"an allocation throws",
         [](ScriptedReader& r) {
             r.publication = [] { return new CountedPublication(); };
             r.script = {[]() -> Element* { throw std::bad_alloc(); }};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ImportToJson(Scripted(c.setup), path, {});
            ADD_FAILURE() << "the import passed";
        } catch (const ImportError& e) {
            // The whole text is compared, so a step name or call number in front would fail the
            // test.
            EXPECT_STREQ(e.what(), "out of memory");
        }
        EXPECT_EQ(gLiveElements, 0);
    }
}
