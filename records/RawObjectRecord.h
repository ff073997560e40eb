#pragma once
// What the object-list walk of a record reader collects from one object,
// group, layer or page list, before the model object is built from it. One
// structure serves every version: a field a version does not have stays at
// its cleared value. The chunk parsers read it directly (ReadObjectList),
// inspect it and give it back with ReleaseObjectRecord, which frees every
// buffer it owns. Lengths, angles and transforms are in file units here; the
// model (DrawingObjectclass) holds them in points and degrees.
#include <cstdint>
#include <vector>

class TextBoxElement;

// The geometry argument (code 30), decoded by object type. Integers are the
// stored values (version 5 sign-extended from 16 bits).
struct RawGeometry {
    // Rectangle: width, height, corner radius. Ellipse: width, height, start
    // angle, end angle, arc kind. Bitmap of version 5: width and height.
    int32_t values[5] = {0, 0, 0, 0, 0};
    // Curve, polygon (and types 29 and 37, stored as curves): points as
    // x, y pairs, and one node-type byte per point. pointCount is the count
    // the geometry keeps (type 29 keeps fewer than it reads).
    uint32_t pointCount = 0;
    std::vector<int32_t> pointXY;
    std::vector<uint8_t> nodeTypes;
    // Bitmap (type 5) and OLE object (type 10): corners (x1, y1, x2, y2),
    // image id, path kind and the clipping path (pathPointCount points).
    int32_t corners[4] = {0, 0, 0, 0};
    int32_t imageId = -1;
    uint32_t pathKind = 0;
    uint32_t pathPointCount = 0;
    std::vector<int32_t> pathXY;
    std::vector<uint8_t> pathNodeTypes;
    // Artistic text (4) and paragraph text (6): the argument's bytes as
    // stored (4 or 44 bytes in version 5, 8 or 88 later).
    std::vector<uint8_t> textBytes;
};

struct RawObjectRecord {
    // --- the list --------------------------------------------------------------
    int64_t listPosition = 0;        // position of the list's "LIST" id
    int32_t listSize = 0;            // the list's size field
    char listType[4] = {0, 0, 0, 0}; // "obj ", "grp ", "lnkg", "layr", "page", ...
    // Where the walk stopped: the list's end, or the "LIST" id of its first
    // child list.
    int64_t endPosition = 0;

    // --- "flgs" and "spnd" --------------------------------------------------------
    bool hasFlags = false;
    uint32_t flags = 0;
    // The object id: the "spnd" chunk (version 5: signed 16-bit, sign-extended;
    // later: 32-bit), or, without "spnd", the first frame id of the text
    // block (version 5: its low 16 bits sign-extended; version 6: the whole
    // id; versions 7 to 10 have no such fallback). 0 when absent.
    bool hasObjectId = false;
    int32_t objectId = 0;

    // --- text ("txsm", "txtj") ------------------------------------------------------
    // The text block, owned (null when the list has none). The frame ids the
    // parsers register story relations for are text->frames[i].frameId.
    TextBoxElement* text = nullptr;
    int64_t textPosition = -1; // position of the text chunk's size field
    // The 32-bit value of a "txtj" chunk that followed the text.
    bool hasTextValue = false;
    uint32_t textValue = 0;

    // --- "loda": the argument record ---------------------------------------------
    bool hasArguments = false;
    uint32_t recordLength = 0; // L
    uint32_t argCount = 0;     // n
    // The object type as stored in the file, and as the walk has changed it
    // since (types 29 and 37 become 3; an OLE object with "olel" becomes 5).
    uint32_t storedObjectType = 0;
    uint32_t objectType = 0;
    std::vector<uint32_t> argOffsets; // n + 1 offsets from the record's first data byte
    std::vector<uint32_t> argTypes;   // n codes in type-table order (argument k: n - 1 - k)

    bool hasOutlineId = false; // argument 10
    uint32_t outlineId = 0;
    bool hasFillId = false; // argument 20
    uint32_t fillId = 0;
    bool hasStyleId = false; // argument 200 (version 5: sign-extended)
    uint32_t styleId = 0;
    bool hasGeometry = false; // argument 30
    RawGeometry geometry;
    // Argument 1000, the bytes as the version keeps them (version 9 appends a
    // zero; version 10 forces the last byte to zero).
    bool hasName = false;
    std::vector<uint8_t> name;
    bool hasColor = false; // argument 2000: the 12-byte colour structure
    uint8_t color[12] = {};
    // Argument 8000, the lens record: the type (version 5: byte 0; later: the
    // first 32-bit word) and every byte read (version 5: 5 or 20; version 6: 8
    // or 56; later: 8, 120 or 121). The parsers take lens colours from it:
    // version 5 at offset 8, later at 12 (and 28 for a wireframe lens).
    bool hasLens = false;
    uint32_t lensType = 0;
    std::vector<uint8_t> lens;
    // Argument 8005, the power clip: the clip (pattern) group's file id and
    // the second value.
    bool hasPowerClip = false;
    uint32_t powerClipId = 0;
    uint32_t powerClipValue = 0;
    bool hasBlend = false; // argument 3000 of a blend group (type 7): 72 bytes
    uint8_t blend[72] = {};
    bool hasPolygon = false; // argument 11000: 40 bytes
    uint8_t polygon[40] = {};
    bool hasWrapOffset = false; // argument 13000, a length
    int32_t wrapOffset = 0;
    bool hasValue14001 = false; // argument 14001
    uint32_t value14001 = 0;
    bool hasGuide = false; // argument 16000: 40 bytes
    uint8_t guide[40] = {};

    // --- "trfl"/"trfd": transforms ------------------------------------------------
    // a, c, e, b, d, f with e and f in file units; several type-8 transforms
    // are composed (in single precision) into this one.
    bool hasTransform = false;
    double transform[6] = {1, 0, 0, 0, 1, 0};
    // The bytes after the type of the last type-2 (perspective) transform:
    // 70 in version 5, 126 later.
    bool hasPerspective = false;
    std::vector<uint8_t> perspective;

    // Versions 8 to 10: an "olel" chunk turned an OLE object into a bitmap.
    bool hasOle = false;
};
