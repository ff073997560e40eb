#pragma once
// The drawings the fuzzer starts from, written with the fixture builder:
// for every version, one drawing holding every kind of object, resource and
// page structure the import knows (stored plain and compressed), and small
// drawings of one object kind each, whose few bytes the fuzzer can mutate
// to the point quickly.
#include <cstdint>
#include <string>
#include <vector>

namespace seeds {

struct Seed {
    std::string name; // a file name: "v7-everything-cmpr.cdr"
    int version = 5;
    bool compressed = false;
    std::vector<uint8_t> bytes;
    // Implementation classes the import of the seed must deliver (a seed
    // that lost its objects to a builder change would fuzz nothing).
    std::vector<std::string> delivers;
};

std::vector<Seed> AllSeeds();

} // namespace seeds
