#pragma once
// The text of artistic and paragraph text objects: the frames the text flows
// through and the paragraphs, each with its character attribute sets, one
// descriptor per character and the characters as bytes of an 8-bit,
// double-byte character set (kept unchanged; the story elements decode
// them). Also the two geometry classes of text objects.
#include "records/BaseClass.h"
#include "records/DrawingObject.h"

#include <cstdint>
#include <vector>

class RStreamBuffer;

constexpr uint32_t kTextUnset32 = 0xFFFFFFFFu;

// Text set on a path.
class TextOnPathAttribs : public BaseClass {
  public:
    TextOnPathAttribs() = default;
    TextOnPathAttribs(const TextOnPathAttribs&) = default;
    TextOnPathAttribs& operator=(const TextOnPathAttribs&) = default;
    ~TextOnPathAttribs() override;
    uint16_t onPathOn = 1;
    uint32_t orientation = 0;
    double horizontalOffset = 0.0; // the stored value
    uint32_t verticalPlacement = 4;
    double distanceFromPath = 0.0; // points
    uint32_t textPlacement = 1;
};

// One frame the text flows through. Owned pointers stay null where the
// version does not store the item.
class LinkedFrameStruct : public BaseClass {
  public:
    LinkedFrameStruct() = default;
    LinkedFrameStruct(const LinkedFrameStruct& other);
    LinkedFrameStruct& operator=(const LinkedFrameStruct& other);
    ~LinkedFrameStruct() override;
    uint32_t frameId = kTextUnset32;
    // The frame's path (versions 7 to 10; for paragraph text the columns):
    // pathPointCount points, 0xFFFFFFFF when the frame has no path.
    uint32_t pathPointCount = kTextUnset32;
    std::vector<double> pathX;   // points
    std::vector<double> pathY;   // points
    uint16_t* hasPath = nullptr; // 1 when a path record was read
    uint16_t* onPath = nullptr;  // the text-on-path flag (versions 6 to 10)
    TextOnPathAttribs* textOnPath = nullptr;
    // The 48 bytes after the frame id (versions 6 to 10), as six reals in
    // stored order; null in version 5.
    double* frameData = nullptr;
};

// Character attributes of a run of characters.
class CharAttribSet : public BaseClass {
  public:
    CharAttribSet() = default;
    CharAttribSet(const CharAttribSet&) = default;
    CharAttribSet& operator=(const CharAttribSet&) = default;
    ~CharAttribSet() override;
    uint32_t attrFlags = 0; // the version 5/6 flags word, or the version 7-10 mask
    uint32_t fontId = kTextUnset32;
    uint16_t fontStyleFlags = 0;  // any of 0x3C00 bold, any of 0x28A0 italic
    uint16_t decorationFlags = 0; // underline, overline, strike, position, case
    double fontSize = -1.0;       // points
    int32_t charAngle = static_cast<int32_t>(kTextUnset32); // whole degrees
    double attrValueA = 0.0;
    double baselineShift = 0.0;
    uint32_t attrValueB = kTextUnset32;
    uint32_t fillId = kTextUnset32;
    uint32_t outlineId = kTextUnset32;
    double tracking = 0.0; // set by the story conversion, not by the readers
};

class CharacterData : public BaseClass {
  public:
    CharacterData() = default;
    CharacterData(const CharacterData&) = default;
    CharacterData& operator=(const CharacterData&) = default;
    ~CharacterData() override;
    int32_t attrIndex = -1; // index into the paragraph's attrSets
    // Versions 5 and 6: 1 for a two-byte character. Versions 7 to 10: the
    // descriptor's flags word (bit 0: two bytes), sign-extended.
    uint32_t doubleByte = 0;
};

class ParagraphStruct : public BaseClass {
  public:
    ParagraphStruct() = default;
    ParagraphStruct(const ParagraphStruct& other);
    ParagraphStruct& operator=(const ParagraphStruct& other);
    ~ParagraphStruct() override;
    uint32_t paragraphStyleId = 0;
    uint16_t paragraphFlags = 0xFFFF; // 0xFFFF in versions 5 and 6
    int32_t attrSetCount = 0;
    std::vector<CharAttribSet> attrSets; // attrSetCount sets
    // Characters, including the paragraph break (byte 13) appended to every
    // paragraph but the last.
    int32_t charCount = 0;
    uint32_t* textLength = nullptr;      // number of text bytes, without the zero
    std::vector<CharacterData> charData; // charCount + 1 entries (at least)
    std::vector<uint8_t> text; // 2 * charCount + 2 bytes, zero-terminated, lead bytes first
};

class TextBoxElement : public BaseClass {
  public:
    TextBoxElement() = default;
    TextBoxElement(const TextBoxElement& other);
    TextBoxElement& operator=(const TextBoxElement& other);
    ~TextBoxElement() override;
    int32_t frameCount = 0;
    int32_t paragraphCount = 0;
    uint16_t* pathFlag = nullptr; // 1 when the text value after the text was 15 (vertical text)
    std::vector<ParagraphStruct> paragraphs; // paragraphCount paragraphs
    std::vector<LinkedFrameStruct> frames;   // frameCount frames
};

// The geometry of an artistic text object.
class ArtisticTextPosElement : public PositionElement {
  public:
    ~ArtisticTextPosElement() override;
    Point2D anchor; // points
};

// The geometry of a paragraph text object.
class TextBoxPosElement : public PositionElement {
  public:
    ~TextBoxPosElement() override;
    Point2D frameSize; // width, and the height negated, in points
    int32_t columnCount = static_cast<int32_t>(kTextUnset32);
    double columnWidths[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // points
    double columnGutters[8] = {0, 0, 0, 0, 0, 0, 0, 0}; // points
};

// Reads the text record whose chunk size field stands at the stream's current
// position, with the layout of the version index (0 = version 5 ... 5 =
// version 10), and builds its model. The stream is left after the chunk (and
// its pad byte). Read errors propagate; a negative count fails as running out
// of memory.
TextBoxElement* ReadTextRecord(RStreamBuffer* stream, uint32_t versionIndex);

// The geometry of a text object from its coordinate argument, as the
// version's row lays it out (at least artisticTextBytes or
// paragraphTextBytes). Left empty when the argument is too short to hold it.
ArtisticTextPosElement* MakeArtisticTextPosition(const uint8_t* bytes, size_t size,
                                                 const objectrecords::ObjectLayout& layout);
TextBoxPosElement* MakeTextBoxPosition(const uint8_t* bytes, size_t size,
                                       const objectrecords::ObjectLayout& layout);
