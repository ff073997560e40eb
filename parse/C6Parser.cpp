// The parsers of versions 6 to 10: the walks that change from the version-5
// one. Version 7 reads its styles as one sheet; what else differs (the width
// of bitmap and pattern ids, the lens colours, blend markers, where the fills
// stand) is in the walk's row, and versions 8 to 10 differ only in their
// record readers.
#include "parse/C5Parser.h"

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
