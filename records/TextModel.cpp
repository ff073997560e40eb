/*
 * Gives the text model its deep copies and cleanup, and turns the coordinate bytes of text objects
 * into geometry. A text box holds its paragraphs and frames by value in vectors, so copying or
 * destroying one runs the copy constructors and destructors of the elements below. Items that may
 * be absent are owned raw pointers, where null means not stored, and every copy keeps that null.
 * The two geometry builders at the end share no state with the model and return new objects that
 * the caller owns.
 */
#include "records/TextModel.h"

#include "io/ByteView.h"
#include "records/ObjectLayout.h"
#include "records/RecordReading.h"
#include "records/Units.h"

#include <cstring>
#include <utility>

// None of these five classes adds an owning pointer of its own, so the default destructors are
// enough.
TextOnPathAttribs::~TextOnPathAttribs() = default;
CharAttribSet::~CharAttribSet() = default;
CharacterData::~CharacterData() = default;
ArtisticTextPosElement::~ArtisticTextPosElement() = default;
TextBoxPosElement::~TextBoxPosElement() = default;

namespace {
// Null stays null, so an item that was not stored is still told apart from a stored zero after
// copying.
template <typename T> T* CloneOwned(const T* p) {
    return p ? new T(*p) : nullptr;
}
} // namespace

// --- LinkedFrameStruct ---------------------------------------------------------

LinkedFrameStruct::LinkedFrameStruct(const LinkedFrameStruct& other)
    : BaseClass(other), frameId(other.frameId), pathPointCount(other.pathPointCount),
      pathX(other.pathX), pathY(other.pathY) {
    // The destructor does not run when a constructor throws, so the handler frees what was already
    // cloned. Pointers not yet reached are null from their initialisers. The array is allocated
    // last and needs no delete there.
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
        // All allocation happens in this copy, so a throw leaves the target unchanged. After the
        // swaps the copy holds the old pointers and frees them on leaving the block.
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
    // The only raw allocation, made last: if it throws, the vectors already built clean up after
    // themselves.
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
        // Freed only after the vector copies, which may throw, so textLength does not point at
        // freed memory.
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

ArtisticTextPosElement* MakeArtisticTextPosition(const uint8_t* bytes, size_t size,
                                                 const objectrecords::ObjectLayout& l) {
    const io::ByteView b(bytes, size);
    auto* anchor = new ArtisticTextPosElement();
    const size_t word = static_cast<size_t>(l.words.width);
    // A short argument leaves the anchor at its default. Otherwise x is word 0 and y word 1, at
    // bytes 0 and 4 for a width of 4.
    if (size >= static_cast<size_t>(l.artisticTextBytes))
        anchor->anchor =
            Point2D{l.words.Length(l.words.At(b, 0)), l.words.Length(l.words.At(b, word))};
    return anchor;
}

TextBoxPosElement* MakeTextBoxPosition(const uint8_t* bytes, size_t size,
                                       const objectrecords::ObjectLayout& l) {
    const io::ByteView b(bytes, size);
    auto* frame = new TextBoxPosElement();
    // Too short an argument keeps the defaults, with columnCount at -1.
    if (size < static_cast<size_t>(l.paragraphTextBytes))
        return frame;
    const size_t word = static_cast<size_t>(l.words.width);
    auto len = [&](size_t at) { return l.words.Length(l.words.At(b, at)); };
    // Word 0 is not used here; width, height and column count are words 1 to 3.
    frame->frameSize = Point2D{len(word), -len(2 * word)};
    frame->columnCount = l.words.At(b, 3 * word);
    // All eight slots are read whatever columnCount says, as width and gutter pairs. With 4-byte
    // words, k = 3 reads at textColumnsAt + 24 and + 28.
    for (size_t k = 0; k < 8; ++k) {
        size_t at = static_cast<size_t>(l.textColumnsAt) + 2 * word * k;
        frame->columnWidths[k] = len(at);
        frame->columnGutters[k] = len(at + word);
    }
    return frame;
}
