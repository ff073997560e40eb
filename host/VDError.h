#pragma once
#include "host/VDTypes.h"

// The host's global error code: a plug-in reports a failure here and the host
// reads it back after the call that failed.
class VD_EXPORT VDErrorUtils {
public:
    static void VDSetGlobalErrorCode(int32_t code, uint32_t detail);
    static int32_t GetGlobalErrorCode();
    static uint32_t GetGlobalErrorDetail();
    static void ClearGlobalErrorCode();
};
