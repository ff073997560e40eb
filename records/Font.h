#pragma once
// A font of the drawing: its id and its stored name.
#include "records/BaseClass.h"

#include <cstdint>

class Font : public BaseClass {
  public:
    Font() = default;
    Font(const Font& other);
    Font& operator=(const Font& other);
    ~Font() override;

    // Replaces the name by a copy of text (null: no name).
    void SetName(const char* text);

    uint32_t fontId = 0xFFFFFFFFu;
    char* fontName = nullptr; // owned, zero-terminated 8-bit text; null: no name
    // The ten classification bytes of the record: the face's PANOSE numbers
    // (family kind, serif style, weight, ...), all 0 when the file gives none.
    uint8_t panose[10] = {};
};
