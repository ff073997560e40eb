#pragma once
// Damaged twins of the seed drawings: compressed drawings with a flipped
// byte in either block, a wrong checksum, or cut inside a block; plain
// drawings cut inside their last page; objects whose point count runs far
// past their record. Mutations seldom reach these states by chance (a
// flipped byte in deflate data is nearly always refused at once), so the
// fuzzer starts from them.
#include "SeedDocuments.h"

#include <vector>

namespace seeds {

std::vector<Seed> DamagedSeeds();

} // namespace seeds
