#pragma once
// Running the built cdrconv as a user would, and scratch folders for what it
// writes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace convert {

struct ProgramResult {
    int exitCode = -1; // -1 when it did not exit normally
    int signal = 0;    // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// Runs CDR_BUILD_DIR/bin/cdrconv with args; env entries are set (or, with an
// empty value, removed) for the child only.
ProgramResult RunCdrconvProgram(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env = {});

std::string CdrconvPath();

// A fresh folder, removed with its contents when the object goes.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Names of the entries in the folder (recursively, relative), sorted.
    std::vector<std::string> List() const;

  private:
    std::string path_;
};

bool FileExists(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The samples folder, or "" when it is not there (tests then skip).
std::string SamplesDir();

} // namespace convert
