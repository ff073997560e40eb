#include "records/TextModel.h"

#include "io/ByteView.h"
#include "records/RecordReading.h"
#include "records/Units.h"

#include <cstring>
#include <utility>

TextOnPathAttribs::~TextOnPathAttribs() = default;
CharAttribSet::~CharAttribSet() = default;
CharacterData::~CharacterData() = default;
ArtisticTextPosElement::~ArtisticTextPosElement() = default;
TextBoxPosElement::~TextBoxPosElement() = default;

namespace {
template <typename T> T* CloneOwned(const T* p) {
    return p ? new T(*p) : nullptr;
}
} // namespace

// --- LinkedFrameStruct ---------------------------------------------------------

LinkedFrameStruct::LinkedFrameStruct(const LinkedFrameStruct& other)
    : BaseClass(other), frameId(other.frameId), pathPointCount(other.pathPointCount),
      pathX(other.pathX), pathY(other.pathY) {
    try {
        hasPath = CloneOwned(other.hasPath);
        onPath = CloneOwned(other.onPath);
        textOnPath = CloneOwned(other.textOnPath);
        if (other.frameData) {
            frameData = new double[6];
            std::memcpy(frameData, other.frameData, sizeof(double) * 6);
        }
    } catch (...) {
        delete hasPath;
        delete onPath;
        delete textOnPath;
        throw;
    }
}

LinkedFrameStruct& LinkedFrameStruct::operator=(const LinkedFrameStruct& other) {
    if (this != &other) {
        LinkedFrameStruct copy(other);
        std::swap(frameId, copy.frameId);
        std::swap(pathPointCount, copy.pathPointCount);
        std::swap(pathX, copy.pathX);
        std::swap(pathY, copy.pathY);
        std::swap(hasPath, copy.hasPath);
        std::swap(onPath, copy.onPath);
        std::swap(textOnPath, copy.textOnPath);
        std::swap(frameData, copy.frameData);
    }
    return *this;
}

LinkedFrameStruct::~LinkedFrameStruct() {
    delete hasPath;
    delete onPath;
    delete textOnPath;
    delete[] frameData;
}

// --- ParagraphStruct ------------------------------------------------------------

ParagraphStruct::ParagraphStruct(const ParagraphStruct& other)
    : BaseClass(other), paragraphStyleId(other.paragraphStyleId),
      paragraphFlags(other.paragraphFlags), attrSetCount(other.attrSetCount),
      attrSets(other.attrSets), charCount(other.charCount), charData(other.charData),
      text(other.text) {
    textLength = CloneOwned(other.textLength);
}

ParagraphStruct& ParagraphStruct::operator=(const ParagraphStruct& other) {
    if (this != &other) {
        uint32_t* length = CloneOwned(other.textLength);
        paragraphStyleId = other.paragraphStyleId;
        paragraphFlags = other.paragraphFlags;
        attrSetCount = other.attrSetCount;
        attrSets = other.attrSets;
        charCount = other.charCount;
        charData = other.charData;
        text = other.text;
        delete textLength;
        textLength = length;
    }
    return *this;
}

ParagraphStruct::~ParagraphStruct() {
    delete textLength;
}

// --- TextBoxElement --------------------------------------------------------------

TextBoxElement::TextBoxElement(const TextBoxElement& other)
    : BaseClass(other), frameCount(other.frameCount), paragraphCount(other.paragraphCount),
      paragraphs(other.paragraphs), frames(other.frames) {
    pathFlag = CloneOwned(other.pathFlag);
}

TextBoxElement& TextBoxElement::operator=(const TextBoxElement& other) {
    if (this != &other) {
        TextBoxElement copy(other);
        std::swap(frameCount, copy.frameCount);
        std::swap(paragraphCount, copy.paragraphCount);
        std::swap(pathFlag, copy.pathFlag);
        std::swap(paragraphs, copy.paragraphs);
        std::swap(frames, copy.frames);
    }
    return *this;
}

TextBoxElement::~TextBoxElement() {
    delete pathFlag;
}

// --- the geometry of text objects -----------------------------------------------------

ArtisticTextPosElement* MakeArtisticTextPosition(const uint8_t* bytes, size_t size, uint32_t v) {
    const io::ByteView b(bytes, size);
    auto* anchor = new ArtisticTextPosElement();
    if (v == 0) {
        if (size >= 4)
            anchor->anchor = Point2D{units::V5Length(b.S16At(0)), units::V5Length(b.S16At(2))};
    } else if (size >= 8) {
        anchor->anchor = Point2D{units::V6Length(b.S32At(0)), units::V6Length(b.S32At(4))};
    }
    return anchor;
}

TextBoxPosElement* MakeTextBoxPosition(const uint8_t* bytes, size_t size, uint32_t v) {
    const io::ByteView b(bytes, size);
    auto* frame = new TextBoxPosElement();
    if (v == 0) {
        if (size < 44)
            return frame;
        auto len = [&b](size_t at) { return units::V5Length(b.S16At(at)); };
        frame->frameSize = Point2D{len(2), -len(4)};
        frame->columnCount = b.S16At(6);
        for (int k = 0; k < 8; ++k) {
            frame->columnWidths[k] = len(8 + 4 * k);
            frame->columnGutters[k] = len(10 + 4 * k);
        }
    } else {
        if (size < 88)
            return frame;
        auto len = [&b](size_t at) { return units::V6Length(b.S32At(at)); };
        frame->frameSize = Point2D{len(4), -len(8)};
        frame->columnCount = b.S32At(12);
        for (int k = 0; k < 8; ++k) {
            frame->columnWidths[k] = len(20 + 8 * k);
            frame->columnGutters[k] = len(24 + 8 * k);
        }
    }
    return frame;
}
