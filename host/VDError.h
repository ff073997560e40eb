#pragma once
#include "host/VDTypes.h"

// The host's global error code: a plug-in reports a failure here and the host
// reads it back after the call that failed.
class VD_EXPORT VDErrorUtils {
  public:
    static void VDSetGlobalErrorCode(int32_t code, uint32_t detail);
    static int32_t GetGlobalErrorCode();
    static uint32_t GetGlobalErrorDetail();
    // The failure in words (which chunk or record, at which offset) for the
    // host to show with the code; empty when the plug-in gave none. Cleared
    // with the code.
    static void VDSetGlobalErrorText(const char* text);
    static const char* GetGlobalErrorText();
    static void ClearGlobalErrorCode();
};
