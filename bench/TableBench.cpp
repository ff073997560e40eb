// cdr_bench_tables: the store's big tables on their own, filled and read the
// way an import of a drawing of N objects uses them, for N = 10^4 … 10^6
// (or the sizes given). Prints nanoseconds per object for each use, so a
// cost that grows faster than the table shows as a growing column.
//   cdr_bench_tables [N...]
#include "store/CObjectTable.h"
#include "store/CVDIdUnqIdMapTable.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double NanosPer(Clock::time_point from, int64_t n) {
    return std::chrono::duration<double, std::nano>(Clock::now() - from).count() /
           static_cast<double>(n);
}

// What the lookups answered, printed at the end so that the optimiser keeps
// every lookup.
uint64_t sink = 0;

void Run(int64_t n) {
    CObjectTable table;
    CVDIdUnqIdMapTable idMap;
    VDID nextElement = 1;
    const int64_t pages = 2 + n / 20000;
    const int64_t perLayer = n / (pages * 3) + 1;

    // Registration: pages of three layers; every eighth object opens a group
    // of four members, which takes a start and an end entry with one id.
    Clock::time_point t = Clock::now();
    uint32_t id = 1;
    uint32_t position = 100;
    int64_t objects = 0;
    for (int64_t p = 0; p < pages; ++p) {
        table.Add(uint32_t(p), 1, nextElement++, position += 40);
        for (uint32_t l = 0; l < 3; ++l) {
            table.Add(l, 2, nextElement++, position += 40);
            for (int64_t k = 0; k < perLayer && objects < n; ++k) {
                if (k % 8 == 0 && k + 5 < perLayer) {
                    uint32_t group = id++;
                    VDID e = nextElement++;
                    table.Add(group, 5, e, position += 40);
                    for (int m = 0; m < 4; ++m)
                        table.Add(id++, 3, nextElement++, position += 400);
                    table.Add(group, 4, e, position);
                    objects += 5;
                    k += 4;
                } else {
                    table.Add(id++, 3, nextElement++, position += 400);
                    ++objects;
                }
            }
        }
    }
    const int64_t entries = table.Count();
    const double add = NanosPer(t, entries);

    // The walk: every entry in table order, each object converted once.
    t = Clock::now();
    for (int64_t i = 0; i < entries; ++i) {
        uint32_t fileId = 0, kind = 0, pos = 0;
        VDID e = 0;
        table.Get(i, &fileId, &kind, &e, &pos);
        idMap.AddIdMapping(e, e + 0x1000000);
        sink += fileId + kind + pos;
    }
    const double walk = NanosPer(t, entries);

    // Lookups by file id, position and element id, in a scattered order.
    t = Clock::now();
    uint64_t x = 12345;
    for (int64_t i = 0; i < entries; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        uint32_t probe = uint32_t((x >> 33) % uint64_t(id)) + 1;
        sink += uint64_t(table.FindElementId(probe, 10));
        sink += table.FindPosition(probe, 3);
        sink += uint64_t(table.FindByElementId(VDID(probe)));
        sink += idMap.TranslateId(VDID(probe));
    }
    const double find = NanosPer(t, entries);

    // Consumption of half the objects by position.
    t = Clock::now();
    int64_t consumed = 0;
    for (int64_t i = 0; i < entries; i += 2) {
        uint32_t pos = 0, kind = 0;
        table.Get(i, nullptr, &kind, nullptr, &pos);
        if (kind == 3 && table.ConsumeObjectAt(pos) >= 0)
            ++consumed;
    }
    const double consume = NanosPer(t, entries / 2);

    std::printf("%9lld %9lld %8.1f %8.1f %8.1f %8.1f\n", static_cast<long long>(n),
                static_cast<long long>(entries), add, walk, find, consume);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int64_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoll(argv[i]));
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};
    std::printf("ns per entry\n%9s %9s %8s %8s %8s %8s\n", "objects", "entries", "add", "walk",
                "find", "consume");
    for (int64_t n : sizes)
        if (n > 0)
            Run(n);
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(sink));
    return 0;
}
