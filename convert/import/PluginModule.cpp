#include "convert/import/PluginModule.h"

#include "host/VDReader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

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

PluginModule::PluginModule(const std::string& path) : path_(path) {
    ::dlerror();
    // The module stays mapped until the process ends: its document store
    // lives as long as the process, and objects it made may outlive the
    // handle.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* said = ::dlerror();
        std::string why = said ? said : "cannot load the plug-in";
        // The loader usually starts its message with the path already.
        if (why.compare(0, path.size() + 1, path + ":") != 0)
            why = path + ": " + why;
        throw PluginError(why);
    }
    entry_ = ::dlsym(handle_, "GetReader");
    if (!entry_) {
        ::dlclose(handle_);
        handle_ = nullptr;
        throw PluginError(path + ": not a reader plug-in (no GetReader entry point)");
    }
}

PluginModule::~PluginModule() {
    if (handle_)
        ::dlclose(handle_);
}

std::vector<std::string> PluginModule::DefaultCandidates() {
    std::vector<std::string> out;
    out.push_back(ProgramDirectory() + "/../lib/" CDR_PLUGIN_NAME);
#ifdef CDR_INSTALL_LIBDIR
    out.push_back(std::string(CDR_INSTALL_LIBDIR) + "/" CDR_PLUGIN_NAME);
#endif
    // A bare name makes the loader search the program's run path, which an
    // installed program points at its library folder.
    out.push_back(CDR_PLUGIN_NAME);
    return out;
}

std::unique_ptr<PluginModule> PluginModule::LoadDefault() {
    std::string first;
    for (const std::string& candidate : DefaultCandidates()) {
        try {
            return std::make_unique<PluginModule>(candidate);
        } catch (const PluginError& e) {
            if (first.empty())
                first = e.what();
        }
    }
    throw PluginError(first.empty() ? std::string(CDR_PLUGIN_NAME ": cannot find the plug-in")
                                    : first);
}

std::unique_ptr<PluginModule> PluginModule::Load(const std::string& path) {
    if (path.empty())
        return LoadDefault();
    // A name without a slash would send the loader to its search path; the
    // user means the file in the current directory.
    if (path.find('/') == std::string::npos)
        return std::make_unique<PluginModule>("./" + path);
    return std::make_unique<PluginModule>(path);
}

std::unique_ptr<VDReader> PluginModule::NewReader() const {
    auto fn = reinterpret_cast<VDGetReaderFn>(entry_);
    VDReader* reader = fn();
    if (!reader)
        throw PluginError(path_ + ": GetReader made no reader");
    return std::unique_ptr<VDReader>(reader);
}
