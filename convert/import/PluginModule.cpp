#include "convert/import/PluginModule.h"

#include "host/VDReader.h"

#include <dlfcn.h>
#include <filesystem>
#include <limits.h>
#include <unistd.h>

namespace convert {

#ifndef CDR_PLUGIN_NAME
#define CDR_PLUGIN_NAME "cdrimport.so"
#endif

std::string ProgramPath() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

std::string ProgramDirectory() {
    std::string exe = ProgramPath();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string UserModulePath(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

SharedModule::SharedModule(const std::string& path, const char* entry, const char* kind)
    : path_(path) {
    ::dlerror();
    // The module stays mapped until the process ends: objects it made may
    // outlive the handle, and the libraries it pulls in keep state of their
    // own for the whole process.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* said = ::dlerror();
        std::string why = said ? said : "cannot load the module";
        // The loader usually starts its message with the path already.
        if (why.compare(0, path.size() + 1, path + ":") != 0)
            why = path + ": " + why;
        throw PluginError(why);
    }
    entry_ = ::dlsym(handle_, entry);
    if (!entry_) {
        ::dlclose(handle_);
        handle_ = nullptr;
        throw PluginError(path + ": not " + kind + " (no " + entry + " entry point)");
    }
}

SharedModule::~SharedModule() {
    if (handle_)
        ::dlclose(handle_);
}

std::vector<std::string> SharedModule::Candidates(const std::string& fileName) {
    std::vector<std::string> out;
    // /proc/self/exe has no links left in it, so ".." can go by itself.
    out.push_back(
        std::filesystem::path(ProgramDirectory() + "/../lib/" + fileName).lexically_normal());
#ifdef CDR_INSTALL_LIBDIR
    out.push_back(std::string(CDR_INSTALL_LIBDIR) + "/" + fileName);
#endif
    // A bare name makes the loader search the program's run path, which an
    // installed program points at its library folder.
    out.push_back(fileName);
    return out;
}

std::unique_ptr<SharedModule> SharedModule::LoadFirst(const std::vector<std::string>& candidates,
                                                      const char* entry, const char* kind) {
    std::string first, present;
    for (const std::string& candidate : candidates) {
        try {
            return std::make_unique<SharedModule>(candidate, entry, kind);
        } catch (const PluginError& e) {
            if (first.empty())
                first = e.what();
            // A file that is there but does not load says more than one
            // that is missing.
            std::error_code ec;
            if (present.empty() && candidate.find('/') != std::string::npos &&
                std::filesystem::exists(candidate, ec))
                present = e.what();
        }
    }
    if (!present.empty())
        throw PluginError(present);
    std::string looked;
    for (size_t i = 1; i < candidates.size(); ++i) {
        const std::string& c = candidates[i];
        size_t slash = c.rfind('/');
        std::string where = slash == std::string::npos ? "the loader's search path"
                                                       : c.substr(0, slash == 0 ? 1 : slash);
        looked += (i == 1 ? "" : i + 1 == candidates.size() ? " and " : ", ") + where;
    }
    if (first.empty())
        first = "no module to load";
    throw PluginError(looked.empty() ? first : first + " (also looked in " + looked + ")");
}

PluginModule::PluginModule(const std::string& path)
    : module_(std::make_unique<SharedModule>(path, "GetReader", "a reader plug-in")) {}

PluginModule::PluginModule(std::unique_ptr<SharedModule> module) : module_(std::move(module)) {}

std::vector<std::string> PluginModule::DefaultCandidates() {
    return SharedModule::Candidates(CDR_PLUGIN_NAME);
}

std::unique_ptr<PluginModule> PluginModule::LoadDefault() {
    return std::unique_ptr<PluginModule>(new PluginModule(
        SharedModule::LoadFirst(DefaultCandidates(), "GetReader", "a reader plug-in")));
}

std::unique_ptr<PluginModule> PluginModule::Load(const std::string& path) {
    if (path.empty())
        return LoadDefault();
    return std::make_unique<PluginModule>(UserModulePath(path));
}

std::unique_ptr<VDReader> PluginModule::NewReader() const {
    auto fn = reinterpret_cast<VDGetReaderFn>(module_->Entry());
    VDReader* reader = fn();
    if (!reader)
        throw PluginError(Path() + ": GetReader made no reader");
    return std::unique_ptr<VDReader>(reader);
}

} // namespace convert
