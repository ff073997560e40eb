#pragma once
// The sample drawings, which tests read to catch what fixtures cannot: where
// they are, the version a file names, and the document as the import reads
// it. A test that finds none skips with a text that starts "no sample"; `make
// test` counts those (SampleSkips.cmake).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace samples {

// The samples folder (CDR_SAMPLES_DIR) when it exists, else "".
std::string Dir();

// The drawings of the folder (".cdr", ".cdt", ".pat"), sorted; none when it
// is absent.
std::vector<std::filesystem::path> Drawings();

// The version a drawing's RIFF form names, "CDR5" to "CDRA" in either case
// (5 to 10); 0 for anything else.
int Version(const std::vector<uint8_t>& bytes);

// The document with its compressed lists expanded, as the import reads it;
// the bytes themselves when there is nothing to expand.
std::vector<uint8_t> Expanded(const std::vector<uint8_t>& bytes);

// The little-endian 32-bit word at `at`.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at);

} // namespace samples

// Ends the test as skipped when there is no samples folder.
#define CDR_SKIP_WITHOUT_SAMPLES()                                                                 \
    do {                                                                                           \
        if (samples::Dir().empty())                                                                \
            GTEST_SKIP() << "no sample drawings in " << CDR_SAMPLES_DIR;                           \
    } while (false)
