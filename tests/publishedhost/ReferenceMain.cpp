// publishedhost_reference PLUGIN FILE...: the same walk as the test host's, made
// by our own host, one line per file, for the test host to compare with.
#include "HostWalk.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PLUGIN FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        HostWalkResult result = HostWalk(argv[1], argv[i]);
        if (!result.loaded) {
            std::fprintf(stderr, "%s\n", result.loadError.c_str());
            return 1;
        }
        std::printf("%s %s\n", argv[i], Describe(result).c_str());
    }
    return 0;
}
