#include "convert/cli/CommandSupport.h"

#include "convert/cli/Diagnostics.h"
#include "convert/cli/OutputFile.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"
#include "host/VDReader.h"
bool OpenReader(const std::string& plugin, std::unique_ptr<PluginModule>& module,
                std::unique_ptr<VDReader>& reader) {
    try {
        module = PluginModule::Load(plugin);
        reader = module->NewReader();
        return true;
    } catch (const PluginError& e) {
        Diagnose("", e.what());
    } catch (...) {
        Diagnose(module ? module->Path() : plugin, "GetReader: " + DescribeCurrentException());
    }
    return false;
}

int Emit(const std::string& out, const std::string& data) {
    std::string why = WriteOutputFile(out, data);
    if (why.empty())
        return kExitOk;
    Diagnose(IsStandardOutput(out) ? std::string("standard output") : out, "cannot write: " + why);
    return kExitFailed;
}
