#pragma once
#include "host/VDTypes.h"

// One process-wide generator serves parse ids and element ids alike, so the
// two never collide. Ids start at 1 and grow by one.
class VD_EXPORT VDIDGenerator {
  public:
    static VDID GetID();
    // The id the next GetID will return (for tests and diagnostics).
    static VDID PeekNextID();
    // Makes next the id GetID returns next. A host that reads a file twice
    // rewinds to where the first reading began, so that both readings hand
    // out the same ids and what follows is numbered as after one reading.
    static void RestartAt(VDID next);
};
