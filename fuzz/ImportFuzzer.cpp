// Runs the whole import on one input: probe, Init, the publication, every
// element of the walk and every getter of every element and child. Built as
// a libFuzzer target, and (with ReplayMain.cpp) as a plain program that
// replays files, so a crash case can be run without the fuzzer.
#include "host/VDElement.h"
#include "host/VDFile.h"
#include "host/VDPreference.h"
#include "host/VDReader.h"
#include "host/VDStream.h"
#include "host/VDValue.h"
#include "io/CorelException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" VDReader* GetReader();

namespace {

// The walk never legitimately needs more calls than this on a fuzz-sized
// input; more means a loop that does not advance.
constexpr int kMaxElements = 200000;

void ReadEveryGetter(Element* element, int depth) {
    if (!element || depth > 64)
        return;
    for (const VDGetter& getter : element->Getters()) {
        Value* value = getter.call(element);
        delete value;
    }
    for (Element* child : element->GetChildren())
        ReadEveryGetter(child, depth + 1);
}

void RunImport(const uint8_t* data, size_t size) {
    VDMemoryStreamRead stream(data, static_cast<int64_t>(size));
    VDReader* reader = nullptr;
    try {
        reader = GetReader();
        if (!reader->CanReadStream(&stream)) {
            delete reader;
            return;
        }
        stream.Seek(0, kVDSeekStart);
        reader->Init(&stream, reader->GetMEPrefs());
        Element* publication = reader->GetPublication();
        ReadEveryGetter(publication, 0);
        delete publication;
        for (int n = 0; n < kMaxElements; ++n) {
            Element* element = reader->GetNextElement();
            if (!element)
                break;
            ReadEveryGetter(element, 0);
            delete element;
            if (n + 1 == kMaxElements) {
                std::fprintf(stderr, "the element walk does not end\n");
                std::abort();
            }
        }
    } catch (CorelException* e) {
        delete e;
    } catch (const char*) {
    } catch (const VDStreamError&) {
    }
    delete reader;
    // An import, failed or not, leaves no temporary file behind.
    if (!VDTempDirectory::List().empty()) {
        std::fprintf(stderr, "a temporary file outlived its import\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunImport(data, size);
    return 0;
}
