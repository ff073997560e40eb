#pragma once
// A reader plug-in loaded by path: the module stays loaded for as long as
// this object lives, so every reader and element it made must be gone first.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class VDReader;

class PluginError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class PluginModule {
  public:
    // Loads the module at path and finds its entry point; throws PluginError
    // ("PATH: REASON").
    explicit PluginModule(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // Where the converter looks for its own module when none is named: beside
    // the program (../lib), then the loader's search path, which after an
    // install holds the library folder.
    static std::vector<std::string> DefaultCandidates();
    // The first default candidate that loads; throws PluginError otherwise.
    static std::unique_ptr<PluginModule> LoadDefault();
    // path when given, else LoadDefault().
    static std::unique_ptr<PluginModule> Load(const std::string& path);

    // A new reader from the module's entry point. Whatever the entry point
    // throws passes through.
    std::unique_ptr<VDReader> NewReader() const;
    const std::string& Path() const { return path_; }

  private:
    void* handle_ = nullptr;
    void* entry_ = nullptr;
    std::string path_;
};

// The directory of the running program (resolved through /proc/self/exe).
std::string ProgramDirectory();
// The running program's own path.
std::string ProgramPath();
