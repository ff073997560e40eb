// The parsers of versions 6 to 10: what each changes of the version-5 walk.
// Version 6 widens the ids of bitmaps and pattern groups and moves the lens
// colours; version 7 reads its styles as one sheet and marks blend groups.
// Versions 8 to 10 differ only in their record readers.
#include "parse/C5Parser.h"

int32_t C6Parser::ParseObject() {
    return ParseObjectWith(kLensColorsV6);
}
int32_t C6Parser::ParseGroup() {
    return ParseGroupList(false);
}
int32_t C6Parser::ParseBitmapTable(int64_t size) {
    return ParseBitmapTableWith(size, true);
}
int32_t C6Parser::ParsePatternList(int64_t size) {
    return ParsePatternListWith(size, true);
}

int32_t C7Parser::ParseGroup() {
    return ParseGroupList(true);
}
int16_t C7Parser::ParseStyleTable(int64_t size) {
    return ParseStyleSheet(size);
}

C6Parser::~C6Parser() = default;
C7Parser::~C7Parser() = default;
C8Parser::~C8Parser() = default;
C9Parser::~C9Parser() = default;
CAParser::~CAParser() = default;

C5Parser* CreateParser(uint32_t versionIndex) {
    switch (versionIndex) {
    case 0:
        return new C5Parser();
    case 1:
        return new C6Parser();
    case 2:
        return new C7Parser();
    case 3:
        return new C8Parser();
    case 4:
        return new C9Parser();
    case 5:
        return new CAParser();
    default:
        return nullptr;
    }
}
