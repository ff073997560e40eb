#include "elements/FontElement.h"

#include "elements/ElementValues.h"
#include "records/Font.h"

using namespace elements;

CorelFont::CorelFont(const Font* record, VDID parseId) : record(record), parseId(parseId) {}
CorelFont::~CorelFont() = default;

// A leading at sign marks a font set for vertical writing; the family name
// follows it.
Value* CorelFont::GetName() {
    if (!record || !record->fontName)
        return nullptr;
    const char* name = record->fontName;
    if (name[0] == '@')
        ++name;
    return StringValue(name);
}
Value* CorelFont::GetStyleName() {
    return nullptr;
}
// Null when the file classifies nothing (all zero), as version-5 files of
// some makers do.
Value* CorelFont::GetPanose() {
    if (!record)
        return nullptr;
    static const char kHex[] = "0123456789abcdef";
    char text[21];
    bool any = false;
    for (int i = 0; i < 10; ++i) {
        text[2 * i] = kHex[record->panose[i] >> 4];
        text[2 * i + 1] = kHex[record->panose[i] & 15];
        any = any || record->panose[i] != 0;
    }
    text[20] = '\0';
    return any ? StringValue(text) : nullptr;
}
