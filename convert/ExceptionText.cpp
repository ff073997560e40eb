#include "convert/ExceptionText.h"

#include "host/VDStream.h"

#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <new>
#include <typeinfo>

std::string DescribeCurrentException() {
    // The plug-in's out-of-memory exception is thrown as a pointer to a class
    // the host never sees declared; its run-time type still names it. The
    // object cannot be deleted without its type and is left to the exit.
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        const char* name = type->name();
        if (name && std::strstr(name, "CorelException"))
            return "out of memory";
    }
    try {
        throw;
    } catch (const ImportError& e) {
        return e.what();
    } catch (const VDStreamError& e) {
        return std::string("stream error: ") + e.what();
    } catch (const char* text) {
        return std::string("read error: ") + (text ? text : "(no text)");
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
