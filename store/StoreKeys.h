#pragma once
// Keys of the store's tables and the blend parameters kept with a link.
#include <cstdint>

// The kinds of entry of the document (object) table.
inline constexpr uint32_t kKindMasterPage = 0;
inline constexpr uint32_t kKindPage = 1;
inline constexpr uint32_t kKindLayer = 2;
inline constexpr uint32_t kKindObject = 3;
inline constexpr uint32_t kKindGroupEnd = 4;
inline constexpr uint32_t kKindGroupStart = 5;
inline constexpr uint32_t kKindBlendEnd = 6;
inline constexpr uint32_t kKindBlendStart = 7;
inline constexpr uint32_t kKindPatternGroup = 8;

// The types of the resource table.
inline constexpr uint32_t kResourceFont = 0;
inline constexpr uint32_t kResourceStyle = 1;
inline constexpr uint32_t kResourceOutline = 2;
inline constexpr uint32_t kResourceFill = 3;
inline constexpr uint32_t kResourceArrow = 4;
inline constexpr uint32_t kResourceBitmap = 5;
// The one-bit bitmaps of two-colour patterns ("bmpf"); no element of their own.
inline constexpr uint32_t kResourcePatternBitmap = 6;

// The types of the link table's entries that the walk reads.
inline constexpr uint32_t kLinkBlend = 16;
inline constexpr uint32_t kLinkBlendAlt = 32;
inline constexpr uint32_t kLinkTextOnPath = 64;
inline constexpr uint32_t kLinkTextInShape = 208;

// An object, page, layer or group marker of the document: its file id and
// the kind of entry (0 master page, 1 page, 2 layer, 3 object, 4 group end,
// 5 group start, 6 blend end marker, 7 blend start marker, 8 pattern group,
// 10 object already consumed by another element).
class CObjectIDType {
  public:
    CObjectIDType() = default;
    CObjectIDType(uint32_t id, uint32_t kind) : id(id), kind(kind) {}
    virtual ~CObjectIDType() = default;
    bool operator==(const CObjectIDType& o) const { return id == o.id && kind == o.kind; }
    uint32_t id = 0;
    uint32_t kind = 0;
};

// A resource: its file id and type (0 font, 1 style, 2 outline, 3 fill,
// 4 arrow, 5 bitmap).
class CResourceIDType {
  public:
    CResourceIDType() = default;
    CResourceIDType(uint32_t id, uint32_t type) : id(id), type(type) {}
    virtual ~CResourceIDType() = default;
    bool operator==(const CResourceIDType& o) const { return id == o.id && type == o.type; }
    uint32_t id = 0;
    uint32_t type = 0;
};

// A colour element: its element id and type.
class CColorIDType {
  public:
    CColorIDType() = default;
    CColorIDType(uint32_t id, uint32_t type) : id(id), type(type) {}
    virtual ~CColorIDType() = default;
    bool operator==(const CColorIDType& o) const { return id == o.id && type == o.type; }
    uint32_t id = 0;
    uint32_t type = 0;
};

// The parameters of a blend, copied from the blend object record in this
// order (the fields of BlendElement). Copies by value.
class CBlendAttribs {
  public:
    CBlendAttribs() = default;
    CBlendAttribs(uint32_t steps, uint8_t b1, uint8_t b2, uint8_t b3, int32_t angle, double r1,
                  double r2)
        : blendSteps(steps), blendByte1(b1), blendByte2(b2), blendByte3(b3), blendAngle(angle),
          blendReal1(r1), blendReal2(r2) {}
    virtual ~CBlendAttribs() = default;
    CBlendAttribs(const CBlendAttribs&) = default;
    CBlendAttribs& operator=(const CBlendAttribs&) = default;
    bool operator==(const CBlendAttribs& o) const {
        return blendSteps == o.blendSteps && blendByte1 == o.blendByte1 &&
               blendByte2 == o.blendByte2 && blendByte3 == o.blendByte3 &&
               blendAngle == o.blendAngle && blendReal1 == o.blendReal1 &&
               blendReal2 == o.blendReal2;
    }

    uint32_t blendSteps = 0; // 0: an empty blend, never delivered
    uint8_t blendByte1 = 0;
    uint8_t blendByte2 = 0; // blend type and rotation bits
    uint8_t blendByte3 = 0;
    int32_t blendAngle = 0; // whole degrees
    double blendReal1 = 0;
    double blendReal2 = 0;
};

#include "host/VDTypes.h"

// The "none" answer of id lookups that hand out an element id (−1 as a VDID).
constexpr VDID kNoElementId = 0xFFFFFFFFu;
