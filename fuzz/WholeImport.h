#pragma once
// One whole import of a byte string, driven as a host drives the reader:
// probe, Init, the publication, every element of the walk, and every getter
// of every element and child. The fuzz target and the regression tests of
// the inputs it found share it, so a reduced case runs exactly as it crashed.
//
// What a well-behaved host may see is caught and told in the outcome: the
// read-error texts, a host-stream error, an out-of-memory exception that the
// reader lets through. Anything else the reader throws is a fault and is left
// to escape to the caller.
#include "host/VDElement.h"
#include "host/VDError.h"
#include "host/VDFile.h"
#include "host/VDMemory.h"
#include "host/VDPreference.h"
#include "host/VDReader.h"
#include "host/VDStream.h"
#include "host/VDValue.h"
#include "io/CorelException.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" VDReader* GetReader();

namespace wholeimport {

struct Outcome {
    bool accepted = false;  // the probe took the stream
    bool published = false; // GetPublication gave an element
    long elements = 0;      // elements the walk handed over
    bool walkEnded = false; // GetNextElement answered null
    bool runaway = false;   // the walk went past the element limit
    // The text of a read error (or host-stream error) that reached the host;
    // empty when none did.
    std::string readError;
    bool outOfMemory = false; // a CorelException reached the host
    // The host's global error code after the publication was asked for (the
    // reader reports a failed parse there).
    int32_t publicationError = 0;
    // Picture files the host received through getters. This host deletes
    // each as soon as it has it (without allocating, so that an armed
    // allocation failure stays the reader's).
    long pictures = 0;
    // Files left in the temporary directory once the import is over.
    std::vector<std::string> leftovers;
    // Getter calls made (over every element and child).
    long getterCalls = 0;
    // Implementation class names of every element and child, in delivery
    // order (only when asked for).
    std::vector<std::string> classes;
    // Warnings the reader reported (damage it passed over), and whether one
    // of them was empty or more than one line, which a host cannot show as
    // one message.
    long warnings = 0;
    bool badWarning = false;
};

struct Options {
    // The walk never legitimately needs more calls than this on a fuzz-sized
    // input; more means a loop that does not advance.
    long maxElements = 200000;
    // The page preference (-1 every page, 1 the first only).
    int32_t pageSelection = -1;
    bool collectClasses = false;
    // When above 0, the n-th allocation from Init on fails (once), so that
    // the reader's out-of-memory paths run; the exception may then reach the
    // host from a getter, which is allowed.
    long failAllocation = 0;
};

namespace detail {

// Element trees handed over are shallow; a deeper one is itself a fault the
// caller sees as a missing getter count, not a stack overflow here.
constexpr int kMaxDepth = 256;

inline void Inspect(Value* value, Outcome& outcome) {
    if (!value)
        return;
    if (auto* file = dynamic_cast<ValueSysFile*>(value)) {
        ::unlink(file->GetFile().GetPath().c_str());
        ++outcome.pictures;
    }
    // A string the reader made must be terminated where its length says.
    if (auto* text = dynamic_cast<ValueString*>(value)) {
        const char* chars = text->GetText();
        if (chars)
            (void)std::strlen(chars);
    }
}

// Counts the warnings as a host that shows them would receive them, and
// passes everything on to the recorder it stands in front of. It allocates
// nothing, so that an armed allocation failure stays the reader's.
class WarningCounter : public ElementRecorder {
  public:
    explicit WarningCounter(Outcome& outcome)
        : outcome(outcome), previous(ElementUtil::SetRecorder(this)) {}
    ~WarningCounter() override { ElementUtil::SetRecorder(previous); }
    WarningCounter(const WarningCounter&) = delete;
    WarningCounter& operator=(const WarningCounter&) = delete;

    void OnBeginChunk() override {
        if (previous)
            previous->OnBeginChunk();
    }
    void OnEndChunk() override {
        if (previous)
            previous->OnEndChunk();
    }
    void OnReferral(VDID elementId) override {
        if (previous)
            previous->OnReferral(elementId);
    }
    void OnWarning(const char* text) override {
        ++outcome.warnings;
        if (!text || !*text || std::strchr(text, '\n'))
            outcome.badWarning = true;
        if (previous)
            previous->OnWarning(text);
    }

  private:
    Outcome& outcome;
    ElementRecorder* previous;
};

inline void ReadEveryGetter(Element* element, int depth, const Options& options, Outcome& outcome) {
    if (!element || depth > kMaxDepth)
        return;
    if (options.collectClasses)
        outcome.classes.push_back(ElementUtil::GetImplementationClassName(element));
    for (const VDGetter& getter : element->Getters()) {
        std::unique_ptr<Value> value(getter.call(element));
        ++outcome.getterCalls;
        Inspect(value.get(), outcome);
    }
    for (Element* child : element->GetChildren())
        ReadEveryGetter(child, depth + 1, options, outcome);
}

inline void SetPageSelection(VDReader* reader, int32_t pages) {
    VDPreferenceList* prefs = reader->GetMEPrefs();
    if (!prefs || prefs->GetNumberOfPreferences() < 1)
        return;
    auto* last = dynamic_cast<VDIntegerPreference*>(
        prefs->GetNthPreference(prefs->GetNumberOfPreferences() - 1));
    if (last)
        last->SetCurrentValue(pages);
}

inline void Walk(VDReader* reader, VDStream* stream, const Options& options, Outcome& outcome) {
    if (!reader->CanReadStream(stream))
        return;
    outcome.accepted = true;
    SetPageSelection(reader, options.pageSelection);
    stream->Seek(0, kVDSeekStart);
    if (options.failAllocation > 0)
        VDMemoryService::FailNthAllocation(options.failAllocation);
    reader->Init(stream, reader->GetMEPrefs());
    VDErrorUtils::ClearGlobalErrorCode();
    Element* publication = reader->GetPublication();
    outcome.publicationError = VDErrorUtils::GetGlobalErrorCode();
    if (!publication)
        return;
    outcome.published = true;
    std::unique_ptr<Element> owned(publication);
    ReadEveryGetter(publication, 0, options, outcome);
    owned.reset();
    for (;;) {
        Element* element = reader->GetNextElement();
        if (!element) {
            outcome.walkEnded = true;
            return;
        }
        ++outcome.elements;
        std::unique_ptr<Element> delivered(element);
        ReadEveryGetter(element, 0, options, outcome);
        delivered.reset();
        if (outcome.elements >= options.maxElements) {
            outcome.runaway = true;
            return;
        }
    }
}

} // namespace detail

inline Outcome Run(const uint8_t* data, size_t size, const Options& options = {}) {
    Outcome outcome;
    VDMemoryStreamRead stream(data, static_cast<int64_t>(size));
    VDReader* reader = nullptr;
    detail::WarningCounter warnings(outcome);
    try {
        reader = GetReader();
        // Disarmed before any handler below runs (they allocate).
        struct Disarm {
            bool armed;
            ~Disarm() {
                if (armed)
                    VDMemoryService::ClearFailure();
            }
        } disarm{options.failAllocation > 0};
        detail::Walk(reader, &stream, options, outcome);
    } catch (CorelException* failure) {
        delete failure;
        outcome.outOfMemory = true;
    } catch (VDPluginException* failure) {
        // A document refused with a reason: a compressed list that could
        // not be expanded.
        outcome.readError = failure->Describe();
        delete failure;
    } catch (const char* text) {
        outcome.readError = text ? text : "(null)";
    } catch (const VDStreamError& error) {
        outcome.readError = error.what();
    }
    delete reader;
    // Whatever is left in the temporary directory the reader forgot.
    outcome.leftovers = VDTempDirectory::List();
    return outcome;
}

inline Outcome Run(const std::vector<uint8_t>& bytes, const Options& options = {}) {
    return Run(bytes.data(), bytes.size(), options);
}

} // namespace wholeimport
