// cdr_bench_gen: writes one large drawing for the benchmark.
//   cdr_bench_gen --version 7 --objects 100000 [--seed 1] -o FILE
#include "bench/DrawingGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Hands back 2 so that main can return it directly, which keeps a bad command line apart from a
// failed write, where main returns 1.
int Usage() {
    std::fprintf(stderr, "usage: cdr_bench_gen --version 5..10 --objects N [--seed S] -o FILE\n");
    return 2;
}

// Takes the text only if strtoll consumed all of it: "12x" stops at the x and is refused, and
// empty text leaves end at the start and is refused too.
bool ParseNumber(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    bench::DrawingPlan plan;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        long long n = 0;
        // Every option takes a value, so a last argument standing alone is an error; this test
        // must come before the argv[++i] below.
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        // The range tests sit in the conditions, so a bad value ends in the last branch like an
        // unknown option: "--version 11" fails n <= 10, matches no other name and prints the
        // usage.
        if (arg == "-o") {
            path = value;
        } else if (arg == "--version" && ParseNumber(value, n) && n >= 5 && n <= 10) {
            plan.version = static_cast<int>(n);
        } else if (arg == "--objects" && ParseNumber(value, n) && n > 0) {
            plan.objects = n;
        } else if (arg == "--seed" && ParseNumber(value, n)) {
            // A negative seed is accepted and wraps, so -1 becomes the largest 64-bit value.
            plan.seed = static_cast<uint64_t>(n);
        } else {
            return Usage();
        }
    }
    // Only -o is required; without the other options the plan keeps its defaults of version 7,
    // 1000 objects and seed 1.
    if (path.empty())
        return Usage();
    try {
        bench::DrawingStats s = bench::WriteDrawing(plan, path);
        std::printf("%s: version %d, %lld objects (%lld groups, %lld curves of %lld segments, "
                    "%lld lines, %lld polygons, %lld texts, %lld blends), %lld pages of %lld "
                    "layers, %lld fills, %lld outlines, %llu bytes\n",
                    path.c_str(), plan.version, static_cast<long long>(s.objects),
                    static_cast<long long>(s.groups), static_cast<long long>(s.curves),
                    static_cast<long long>(s.segments), static_cast<long long>(s.lines),
                    static_cast<long long>(s.polygons), static_cast<long long>(s.texts),
                    static_cast<long long>(s.blends), static_cast<long long>(s.pages),
                    static_cast<long long>(s.layersPerPage), static_cast<long long>(s.fills),
                    static_cast<long long>(s.outlines), static_cast<unsigned long long>(s.bytes));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cdr_bench_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
