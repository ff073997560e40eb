#pragma once
#include "host/VDTypes.h"

// Base of the exceptions a plug-in throws by pointer. The host sees no
// plug-in class, yet must delete what it catches; the virtual destructor lets
// it, and Describe says what went wrong in words a user can read.
class VD_EXPORT VDPluginException {
  public:
    VDPluginException() = default;
    VDPluginException(const VDPluginException&) = default;
    VDPluginException& operator=(const VDPluginException&) = default;
    virtual ~VDPluginException();
    virtual const char* Describe() const = 0;
};
