#pragma once
// Modules the converter loads at run time: the reader plug-in, and the
// drawing module that turns SVG pages into pixels and PDF. Both are found the
// same way and stay mapped until the process ends.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class VDReader;

namespace convert {

// A module that cannot be loaded or is not what it should be: "PATH: REASON".
class PluginError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One shared module and one entry point of it.
class SharedModule {
  public:
    // Loads the module at path and finds entry in it; kind says what the
    // module should be ("a reader plug-in") when it has no such entry.
    // Throws PluginError.
    SharedModule(const std::string& path, const char* entry, const char* kind);
    ~SharedModule();
    SharedModule(const SharedModule&) = delete;
    SharedModule& operator=(const SharedModule&) = delete;

    void* Entry() const { return entry_; }
    const std::string& Path() const { return path_; }

    // Where the converter looks for a module of its own named fileName:
    // beside the program (../lib), the install's library folder, then the
    // loader's search path, which after an install holds the library folder.
    static std::vector<std::string> Candidates(const std::string& fileName);
    // The first of candidates that loads. Otherwise PluginError: the first
    // candidate's reason, and where else it looked.
    static std::unique_ptr<SharedModule> LoadFirst(const std::vector<std::string>& candidates,
                                                   const char* entry, const char* kind);

  private:
    void* handle_ = nullptr;
    void* entry_ = nullptr;
    std::string path_;
};

// The reader plug-in: the module stays loaded for as long as this object
// lives, so every reader and element it made must be gone first.
class PluginModule {
  public:
    // Loads the module at path and finds its entry point; throws PluginError
    // ("PATH: REASON").
    explicit PluginModule(const std::string& path);

    // SharedModule::Candidates of the converter's own plug-in.
    static std::vector<std::string> DefaultCandidates();
    // The first default candidate that loads; throws PluginError otherwise.
    static std::unique_ptr<PluginModule> LoadDefault();
    // path when given, else LoadDefault().
    static std::unique_ptr<PluginModule> Load(const std::string& path);

    // A new reader from the module's entry point. Whatever the entry point
    // throws passes through.
    std::unique_ptr<VDReader> NewReader() const;
    const std::string& Path() const { return module_->Path(); }

  private:
    explicit PluginModule(std::unique_ptr<SharedModule> module);

    std::unique_ptr<SharedModule> module_;
};

// The directory of the running program (resolved through /proc/self/exe).
std::string ProgramDirectory();
// The running program's own path.
std::string ProgramPath();
// A path named by the user: a name without a slash would send the loader to
// its search path, where the user means the file in the current directory.
std::string UserModulePath(const std::string& path);

} // namespace convert
