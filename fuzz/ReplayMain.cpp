// Replays inputs through the fuzz target without the fuzzer: each argument
// is a file, or a folder whose files are all replayed. A fault aborts as it
// does under the fuzzer; an input slower than the fuzzer's limit is named
// and makes the exit status 1.
//
// With --every-allocation first, each file is imported once for every
// allocation of its import, that allocation failing, and (in a sanitized
// build) leaks are looked for after each, naming the allocation. The
// fuzzer picks one such allocation per input by chance; a damaged drawing
// has unwinding paths of its own that only a sweep covers.
#include "fuzz/CheckedImport.h"
#include "host/VDMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define CDR_LEAK_CHECK 1
#endif
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

constexpr double kSlowSeconds = 5.0;

bool gSweep = false;

// Every allocation of the import failing in turn; 1 when one leaked.
int Sweep(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const unsigned long before = VDMemoryService::AllocationCount();
    checkedimport::Run(bytes.data(), bytes.size(), {});
    const long total = long(VDMemoryService::AllocationCount() - before);
    for (long n = 1; n <= total; ++n) {
        wholeimport::Options options;
        options.failAllocation = n;
        checkedimport::Run(bytes.data(), bytes.size(), options);
#ifdef CDR_LEAK_CHECK
        if (__lsan_do_recoverable_leak_check()) {
            std::fprintf(stderr, "%s: leaks when allocation %ld of %ld fails\n", path.c_str(), n,
                         total);
            return 1;
        }
#endif
    }
    return 0;
}

int RunFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (gSweep)
        return Sweep(path, bytes);
    auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > kSlowSeconds) {
        std::fprintf(stderr, "%s: %.1f s, slower than the fuzzer allows\n", path.c_str(), seconds);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--every-allocation") {
        gSweep = true;
        ++first;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--every-allocation] FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    int failures = 0;
    int runs = 0;
    for (int i = first; i < argc; ++i) {
        fs::path p(argv[i]);
        std::error_code error;
        if (fs::is_directory(p, error)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(p))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) {
                failures += RunFile(file);
                ++runs;
            }
        } else {
            failures += RunFile(p);
            ++runs;
        }
    }
    std::printf("replayed %d inputs\n", runs);
    return failures ? 1 : 0;
}
