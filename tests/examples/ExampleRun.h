#pragma once
// Running the built programs (cdrexamples, cdrconv) as `make demo` runs them,
// in a scratch folder of their own.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace exampletest {

struct Outcome {
    int exitCode = -1; // -1: it did not exit normally
    std::string out, err;
};

// The program of that name in the build's bin folder.
std::string BuiltProgram(const std::string& name);

// A fresh folder, removed with what it holds when the object goes.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string operator/(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& Dir() const { return dir_; }

    // Runs the program with its output caught in files of this folder.
    Outcome Start(const std::string& program, const std::vector<std::string>& args) const;

  private:
    std::string dir_;
};

std::string ReadAll(const std::string& path);

using Json = nlohmann::ordered_json;
// Adds the element and every element below it to the count of its "type".
void CountTypes(const Json& element, std::map<std::string, int>& counts);

} // namespace exampletest
