#pragma once
// A host that drives the plug-in through the published reader interface
// alone, as any framework would: load the module, probe, Init, the
// publication, every further element, every getter of each. Built twice: into
// the test host that has only the published API, and against our own host,
// so the two can be compared.
#include <cstdint>
#include <string>
#include <vector>

struct HostWalkResult {
    bool loaded = false;    // the module loaded with every symbol bound
    std::string loadError;  // dlerror() when it did not
    bool accepted = false;  // CanReadStream
    bool initThrew = false; // Init let an exception out
    bool published = false; // GetPublication gave an element
    bool walkThrew = false; // GetPublication or GetNextElement let one out
    int64_t elements = 0;   // delivered, with all their children
    int64_t values = 0;     // getter values answered
    std::vector<int32_t> warningCodes;
    // After the walk: both calls answer null however often they are made.
    bool quietAfterwards = false;
};

// Imports `file` with the module at `pluginPath`, in this process.
HostWalkResult HostWalk(const std::string& pluginPath, const std::string& file);

// One line that two hosts must agree on.
std::string Describe(const HostWalkResult& result);
