#include "convert/cli/JsonCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"

int RunJson(const std::string& plugin, const std::string& file, const std::string& out,
            const ImportOptions& options, bool compact) {
    std::unique_ptr<PluginModule> module;
    try {
        module = PluginModule::Load(plugin);
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return kExitFailed;
    }
    std::string text;
    try {
        Json doc = ImportToJson(*module, file, options);
        text = doc.dump(compact ? -1 : 1, ' ', false, Json::error_handler_t::replace);
        text += "\n";
    } catch (...) {
        Diagnose(file, DescribeCurrentException());
        return kExitFailed;
    }
    return Emit(out, text);
}
