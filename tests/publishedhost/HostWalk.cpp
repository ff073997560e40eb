/*
 * Runs one drawing through the reader that a plug-in module supplies and boils the outcome down to
 * flags, counts and warning codes. Data goes from the file stream into the reader, and the
 * elements that come back are counted by a recursive helper and then freed. An exception during
 * Init or the walk becomes a flag, so the later steps still run. The result can then be flattened
 * into one comparable line.
 */
#include "HostWalk.h"

#include "host/VDElement.h"
#include "host/VDException.h"
#include "host/VDFile.h"
#include "host/VDReader.h"
#include "host/VDStream.h"
#include "host/VDValue.h"

#include <dlfcn.h>

#include <memory>

namespace {

// The element count is returned while the value count builds up through the pointer. Starting at 1
// counts the element itself, so one with two childless children gives 3.
int64_t CallEveryGetter(Element* element, int64_t* values) {
    int64_t count = 1;
    for (const VDGetter& getter : element->Getters()) {
        // The caller owns each value; a null answer is not counted.
        Value* value = getter.call(element);
        if (value)
            ++*values;
        delete value;
    }
    for (Element* child : element->GetChildren())
        count += CallEveryGetter(child, values);
    return count;
}

} // namespace

HostWalkResult HostWalk(const std::string& pluginPath, const std::string& file) {
    HostWalkResult result;
    // Bound now, every symbol: a plug-in that needs something the host lacks
    // fails here rather than at its first warning.
    static void* module = nullptr;
    // The handle is static, so later calls reuse the first module loaded, whatever path they pass;
    // after a failed load the next call tries again.
    if (!module)
        module = dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        result.loadError = why ? why : "dlopen failed";
        return result;
    }
    auto getReader = reinterpret_cast<VDGetReaderFn>(dlsym(module, "GetReader"));
    if (!getReader) {
        result.loadError = "no GetReader";
        return result;
    }
    result.loaded = true;

    // Declared before the reader, so the stream outlives the reader that was given its raw
    // pointer.
    std::unique_ptr<VDStream> stream(
        VDStreamUtilRef::CreateFileStreamRead(VDSysFileRef(file), 1, 0, 0));
    if (!stream)
        return result;
    std::unique_ptr<VDReader> reader(getReader());
    result.accepted = reader->CanReadStream(stream.get()) != 0;
    if (!result.accepted)
        return result;
    // The probe may have moved the position, and Init has to start from the beginning.
    stream->Seek(0, kVDSeekStart);
    try {
        reader->Init(stream.get(), reader->GetMEPrefs());
    } catch (VDPluginException* failure) {
        // Thrown by pointer through the host's base class: the host deletes it.
        result.initThrew = true;
        delete failure;
    } catch (...) {
        result.initThrew = true;
    }
    // This also runs after Init threw, to record what a failed reader still delivers.
    try {
        std::unique_ptr<Element> publication(reader->GetPublication());
        result.published = publication != nullptr;
        if (publication)
            result.elements += CallEveryGetter(publication.get(), &result.values);
        while (publication) {
            std::unique_ptr<Element> element(reader->GetNextElement());
            if (!element)
                break;
            result.elements += CallEveryGetter(element.get(), &result.values);
        }
    } catch (VDPluginException* failure) {
        result.walkThrew = true;
        delete failure;
    } catch (...) {
        result.walkThrew = true;
    }
    // Both calls are made in all three rounds, even once one has answered.
    bool quiet = true;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Element> again(reader->GetPublication());
        std::unique_ptr<Element> next(reader->GetNextElement());
        quiet = quiet && !again && !next;
    }
    result.quietAfterwards = quiet;
    for (int32_t n = 0; n < reader->GetNoOfWarnings(); ++n)
        result.warningCodes.push_back(reader->GetNthWarningCode(n));
    reader->Reset();
    return result;
}

// Flags print as 0 or 1 and codes are joined by commas, as in "warnings=2,4". The load state and
// quietAfterwards are left out.
std::string Describe(const HostWalkResult& r) {
    std::string line =
        "accepted=" + std::to_string(r.accepted) + " initThrew=" + std::to_string(r.initThrew) +
        " published=" + std::to_string(r.published) + " walkThrew=" + std::to_string(r.walkThrew) +
        " elements=" + std::to_string(r.elements) + " values=" + std::to_string(r.values) +
        " warnings=";
    for (size_t i = 0; i < r.warningCodes.size(); ++i)
        line += (i ? "," : "") + std::to_string(r.warningCodes[i]);
    return line;
}
