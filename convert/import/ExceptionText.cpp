/*
 * Turns whatever exception is in flight into one line of text by rethrowing it and sorting it by
 * type. The last handler takes any type, so callers such as Step in the importer always get a
 * reason to show.
 */
#include "convert/import/ExceptionText.h"

#include "host/VDException.h"
#include "host/VDStream.h"

#include <cstring>
#include <exception>
#include <new>

namespace convert {

std::string DescribeCurrentException() {
    try {
        // A bare throw with no exception being handled ends the program through std::terminate.
        throw;
    } catch (VDPluginException* e) {
        // Thrown by pointer, as plug-ins do; whoever catches it deletes it.
        std::string text = e ? e->Describe() : "the plug-in failed";
        delete e;
        return text;
    } catch (const ImportError& e) {
        return e.what();
    } catch (const VDStreamReadFailure& e) {
        return e.what();
    } catch (const VDStreamError& e) {
        return std::string("stream error: ") + e.what();
    } catch (const char* text) {
        return std::string("read error: ") + (text ? text : "(no text)");
    } catch (const std::bad_alloc&) {
        // Comes before std::exception, its base, because Step compares the text with kOutOfMemory.
        return kOutOfMemory;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string CannotWriteTemporaryFile(int error) {
    return std::string("cannot write temporary file: ") + std::strerror(error);
}

} // namespace convert
