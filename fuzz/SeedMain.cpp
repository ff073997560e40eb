// cdr_fuzz_seeds OUTDIR: writes the seed drawings (tests/fuzz/SeedDocuments.h)
// and their damaged twins (tests/fuzz/DamagedSeeds.h) into OUTDIR, one file
// each, for the fuzzer to start from.
#include "tests/fuzz/DamagedSeeds.h"
#include "tests/fuzz/SeedDocuments.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::error_code error;
    // The error_code overload reports failure through the variable instead of throwing; an OUTDIR
    // that already exists is no error.
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    int written = 0;
    std::vector<seeds::Seed> all = seeds::AllSeeds();
    // Plain seeds come first, so a damaged seed with the same name would overwrite the earlier
    // file, and both would be counted.
    for (seeds::Seed& seed : seeds::DamagedSeeds())
        all.push_back(std::move(seed));
    for (const seeds::Seed& seed : all) {
        std::filesystem::path path = out / seed.name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(seed.bytes.data()),
                   static_cast<std::streamsize>(seed.bytes.size()));
        // A file that could not be opened ends up here too, since write on a failed stream does
        // nothing and leaves it failed. Seeds written before it stay in OUTDIR.
        if (!file) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d seeds in %s\n", written, out.c_str());
    return 0;
}
