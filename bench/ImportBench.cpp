// cdr_bench_import: the whole import of each drawing named, as a host drives
// it: probe, Init, the publication, every further element, and every getter
// of every element and child. Prints per file the time of each step, what
// was delivered and the process's peak memory so far.
//   cdr_bench_import FILE...
#include "host/VDElement.h"
#include "host/VDException.h"
#include "host/VDFile.h"
#include "host/VDReader.h"
#include "host/VDStream.h"
#include "host/VDValue.h"
#include "io/CorelException.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <sys/resource.h>

extern "C" VDReader* GetReader();

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Counts {
    int64_t elements = 0; // handed over by the reader
    int64_t nodes = 0;    // elements and their children
    int64_t values = 0;   // getters that answered
};

void ReadEveryGetter(Element* element, Counts& counts, int depth) {
    if (!element || depth > 256)
        return;
    ++counts.nodes;
    for (const VDGetter& getter : element->Getters()) {
        Value* value = getter.call(element);
        if (value)
            ++counts.values;
        delete value;
    }
    for (Element* child : element->GetChildren())
        ReadEveryGetter(child, counts, depth + 1);
}

// Returns false, after saying why, when the import fails.
bool Import(const std::string& path) {
    std::unique_ptr<VDReader> reader(GetReader());
    VDFileStreamReadRef stream(VDSysFileRef(path), 1, 0, 0);
    if (!stream.IsOpen()) {
        std::fprintf(stderr, "cdr_bench_import: %s: cannot open\n", path.c_str());
        return false;
    }
    Counts counts;
    const Clock::time_point start = Clock::now();
    if (!reader->CanReadStream(&stream)) {
        std::fprintf(stderr, "cdr_bench_import: %s: not a drawing\n", path.c_str());
        return false;
    }
    stream.Seek(0, kVDSeekStart);
    reader->Init(&stream, reader->GetMEPrefs());
    const Clock::time_point initDone = Clock::now();

    Element* publication = reader->GetPublication();
    const Clock::time_point parsed = Clock::now();
    if (!publication) {
        std::fprintf(stderr, "cdr_bench_import: %s: no publication\n", path.c_str());
        return false;
    }
    ++counts.elements;
    ReadEveryGetter(publication, counts, 0);
    delete publication;
    while (Element* element = reader->GetNextElement()) {
        ++counts.elements;
        ReadEveryGetter(element, counts, 0);
        delete element;
    }
    const Clock::time_point done = Clock::now();
    stream.Close();

    std::printf("%s elements %lld nodes %lld values %lld init_s %.4f publication_s %.4f "
                "walk_s %.4f total_s %.4f peak_kb %ld\n",
                path.c_str(), static_cast<long long>(counts.elements),
                static_cast<long long>(counts.nodes), static_cast<long long>(counts.values),
                Seconds(start, initDone), Seconds(initDone, parsed), Seconds(parsed, done),
                Seconds(start, done), PeakKilobytes());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cdr_bench_import FILE...\n");
        return 2;
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            if (!Import(argv[i]))
                ++failed;
        } catch (CorelException* e) {
            std::fprintf(stderr, "cdr_bench_import: %s: out of memory\n", argv[i]);
            delete e;
            ++failed;
        } catch (VDPluginException* e) {
            // A refusal with its reason: a compressed drawing too damaged
            // to expand.
            std::fprintf(stderr, "cdr_bench_import: %s: %s\n", argv[i], e->Describe());
            delete e;
            ++failed;
        } catch (const char* text) {
            std::fprintf(stderr, "cdr_bench_import: %s: %s\n", argv[i], text);
            ++failed;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cdr_bench_import: %s: %s\n", argv[i], e.what());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
