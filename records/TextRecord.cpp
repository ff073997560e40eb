// The text records of every version: frames, text-on-path settings, frame
// paths, paragraphs, character attribute sets and characters.
#include "io/ByteView.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/TextModel.h"
#include "records/Units.h"

#include <cstring>

namespace {

using io::ByteView;

// Where the text records of versions 7 to 10 keep an object embedded in the
// text after an attribute block.
enum class Embedded {
    kNone,   // version 7: the blocks carry no embedded-object flag
    kFixed,  // version 8: one layout for every kind
    kByKind, // versions 9 and 10: the layout follows the kind
};

// The text record of one version. Versions 5 and 6 each have a reader of
// their own; versions 7 to 10 share one, and the fields below are its.
struct TextLayout {
    TextBoxElement* (*read)(RStreamBuffer* s, const TextLayout& l) = nullptr;
    // One text-on-path block in the record's header for every frame (the
    // header's last word its flag); otherwise each frame has its own and the
    // header's last word is the frame count.
    bool sharedOnPath = false;
    // A frame path: the bytes before the points and where the count stands
    // among them, and the bytes after the points.
    int pathHead = 0;
    int pathCountAt = 0;
    int pathTail = 0;
    int paragraphHead = 0; // paragraph style id, block count and flags, and what follows
    bool zeroBlocksMeansNoSets = false; // a block count of 0 (not 1) leaves no attribute sets
    Embedded embedded = Embedded::kNone;
};

void ReadInto(RStreamBuffer* s, uint8_t* out, int32_t n) {
    s->ReadBytes(out, n);
}

// The 32-byte text-on-path block.
TextOnPathAttribs* MakeTextOnPath(ByteView b) {
    auto* t = new TextOnPathAttribs();
    t->onPathOn = b.U16At(0);
    t->orientation = b.U32At(4);
    t->horizontalOffset = static_cast<double>(b.S32At(16));
    t->verticalPlacement = b.U32At(20);
    t->distanceFromPath = units::V6Length(b.S32At(24));
    t->textPlacement = b.U32At(28);
    return t;
}

// A paragraph's buffers for N characters: charCount + 1 descriptors (at
// least minEntries) and room for two bytes per character, a paragraph break
// and the zero after it.
void PrepareCharacters(ParagraphStruct* p, int32_t n, size_t minEntries) {
    p->charCount = n;
    size_t entries = static_cast<size_t>(n) + 1;
    p->charData.assign(entries < minEntries ? minEntries : entries, CharacterData());
    p->text.assign(2 * static_cast<size_t>(n) + 2, 0);
}

void FinishText(ParagraphStruct* p, size_t written) {
    p->text[written] = 0;
    p->textLength = new uint32_t(static_cast<uint32_t>(written));
}

// Every paragraph but the last ends with a break (byte 13) that takes the
// attributes of the character before it, unless there is none or it is a
// two-byte one.
void AppendParagraphBreaks(TextBoxElement* t) {
    for (size_t i = 0; i + 1 < t->paragraphs.size(); ++i) {
        ParagraphStruct& p = t->paragraphs[i];
        int32_t n = p.charCount;
        CharacterData mark;
        if (n > 0 && (p.charData[n - 1].doubleByte & 1) == 0)
            mark = p.charData[n - 1];
        else
            mark.attrIndex = -1;
        if (p.charData.size() <= static_cast<size_t>(n))
            p.charData.resize(n + 1);
        p.charData[n] = mark;
        p.charCount = n + 1;
        uint32_t length = p.textLength ? *p.textLength : 0;
        if (p.text.size() < length + 2)
            p.text.resize(length + 2, 0);
        p.text[length] = 13;
        p.text[length + 1] = 0;
        if (p.textLength)
            *p.textLength = length + 1;
        else
            p.textLength = new uint32_t(1);
    }
}

// The tail of the record from version 6 on: the paragraphs (each at least
// minBytes in the file, read by readOne), then the end of the record, which
// started at start with size bytes, whatever the paragraphs left unread.
template <class ReadOne>
void ReadParagraphsToEnd(RStreamBuffer* s, TextBoxElement* t, int64_t minBytes, int64_t start,
                         int32_t size, ReadOne readOne) {
    int32_t paragraphs = s->S32();
    records::RequireCount(s, paragraphs, minBytes);
    t->paragraphCount = paragraphs;
    t->paragraphs.resize(paragraphs);
    for (int32_t i = 0; i < paragraphs; ++i)
        readOne(&t->paragraphs[i]);
    s->Seek(start + size, kVDSeekStart);
    records::SkipPad(s, size);
    AppendParagraphBreaks(t);
}

// --- version 5 ---------------------------------------------------------------------

// The 36-byte attribute set.
CharAttribSet AttribSetV5(ByteView b) {
    CharAttribSet a;
    uint16_t flags = b.U16At(0);
    a.attrFlags = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(flags)));
    int16_t font = b.S16At(2);
    if (font != 0)
        a.fontId = static_cast<uint32_t>(static_cast<int32_t>(font));
    a.fontStyleFlags = b.U16At(4);
    a.decorationFlags = static_cast<uint16_t>(b.U16At(8) << 2);
    int16_t size = b.S16At(10);
    if (size != 0)
        a.fontSize = units::V5Length(size);
    a.charAngle = units::V5Angle(b.S16At(12));
    a.fillId = (flags & 16) ? b.U32At(14) : 0xFFFFFFFFu;
    a.outlineId = (flags & 32) ? b.U32At(18) : 0xFFFFFFFFu;
    a.attrValueA = b.S16At(22);
    a.baselineShift = b.S16At(24);
    a.attrValueB = static_cast<uint32_t>(static_cast<int32_t>(b.S16At(34)));
    return a;
}

// How a version lays out a paragraph's character entries: the entry's size,
// where its low and high text bytes lie, and where its attribute set index
// lies. Version 5 keeps the index in the upper bits of a signed word, and in
// a few files one byte further up; version 6 in a byte of its own.
struct CharacterLayout {
    int32_t entrySize;
    size_t minEntries; // room PrepareCharacters keeps
    size_t lowAt, highAt, indexAt;
    bool indexInWord;
};
constexpr CharacterLayout kCharactersV5{
    .entrySize = 8, .minEntries = 1, .lowAt = 4, .highAt = 5, .indexAt = 6, .indexInWord = true};
constexpr CharacterLayout kCharactersV6{
    .entrySize = 12, .minEntries = 2, .lowAt = 0, .highAt = 1, .indexAt = 6, .indexInWord = false};

void ReadCharacters(RStreamBuffer* s, ParagraphStruct* p, int32_t n, const CharacterLayout& l) {
    records::RequireCount(s, n, l.entrySize);
    PrepareCharacters(p, n, l.minEntries);
    size_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t bytes[12];
        ReadInto(s, bytes, l.entrySize);
        ByteView c(bytes, size_t(l.entrySize));
        CharacterData& d = p->charData[i];
        if (c.U8At(l.highAt) != 0) {
            p->text[at++] = c.U8At(l.highAt);
            d.doubleByte = 1;
        }
        p->text[at++] = c.U8At(l.lowAt);
        if (l.indexInWord) {
            int16_t w = c.S16At(l.indexAt);
            int32_t index = w / 16;
            if (index > n)
                index = (w >> 8) / 16;
            d.attrIndex = index;
        } else {
            d.attrIndex = c.U8At(l.indexAt);
        }
    }
    FinishText(p, at);
}

void ReadParagraphV5(RStreamBuffer* s, ParagraphStruct* p) {
    p->paragraphStyleId = static_cast<uint32_t>(static_cast<int32_t>(s->S16()));
    p->paragraphFlags = 0xFFFF;
    int16_t sets = s->S16();
    records::RequireCount(s, sets, 36);
    p->attrSetCount = sets;
    p->attrSets.reserve(sets);
    for (int i = 0; i < sets; ++i) {
        uint8_t b[36];
        ReadInto(s, b, 36);
        p->attrSets.push_back(AttribSetV5(ByteView(b, sizeof b)));
    }
    int32_t n = s->U16();
    ReadCharacters(s, p, n, kCharactersV5);
}

TextBoxElement* ReadTextV5(RStreamBuffer* s, const TextLayout&) {
    int32_t size = s->S32();
    auto* t = new TextBoxElement();
    try {
        s->Skip(2);
        int16_t frames = s->S16();
        records::RequireCount(s, frames, 4);
        t->frameCount = frames;
        t->frames.resize(frames);
        for (int i = 0; i < frames; ++i)
            t->frames[i].frameId = s->U32();
        int32_t paragraphs = s->U16();
        records::RequireCount(s, paragraphs, 6);
        t->paragraphCount = paragraphs;
        t->paragraphs.resize(paragraphs);
        for (int i = 0; i < paragraphs; ++i)
            ReadParagraphV5(s, &t->paragraphs[i]);
        records::SkipPad(s, size);
        AppendParagraphBreaks(t);
    } catch (...) {
        delete t;
        throw;
    }
    return t;
}

// --- version 6 ---------------------------------------------------------------------

CharAttribSet AttribSetV6(RStreamBuffer* s) {
    uint8_t bytes[60];
    ReadInto(s, bytes, 60);
    ByteView b(bytes, sizeof bytes);
    CharAttribSet a;
    uint32_t flags = b.U32At(0);
    a.attrFlags = flags;
    uint32_t font = b.U32At(4);
    if (font != 0)
        a.fontId = font;
    a.fontStyleFlags = b.U16At(8);
    a.decorationFlags = b.U16At(10);
    int32_t size = b.S32At(12);
    if (size != 0)
        a.fontSize = units::V6Length(size);
    a.charAngle = units::V6Angle(b.S32At(16));
    a.attrValueA = b.S32At(28);
    a.baselineShift = b.S32At(32);
    a.attrValueB = b.U32At(56);
    if (flags & 16)
        a.fillId = s->U32();
    if (flags & 32)
        a.outlineId = s->U32();
    return a;
}

void ReadParagraphV6(RStreamBuffer* s, ParagraphStruct* p) {
    p->paragraphStyleId = s->U32();
    p->paragraphFlags = 0xFFFF;
    int32_t sets = s->S32();
    records::RequireCount(s, sets, 60);
    p->attrSetCount = sets;
    p->attrSets.reserve(sets);
    for (int32_t i = 0; i < sets; ++i)
        p->attrSets.push_back(AttribSetV6(s));
    int32_t n = s->S32();
    s->Skip(4);
    // A negative count would place the paragraph break before the buffer;
    // it reads as an empty paragraph.
    if (n < 0)
        n = 0;
    ReadCharacters(s, p, n, kCharactersV6);
}

// The size of a text record of version 6 or later: the reader ends at the
// record's start plus this, and a negative size would walk backwards.
int32_t ForwardSize(RStreamBuffer* s) {
    int32_t size = s->S32();
    if (size < 0)
        ThrowReadError();
    return size;
}

TextBoxElement* ReadTextV6(RStreamBuffer* s, const TextLayout&) {
    int32_t size = ForwardSize(s);
    int64_t start = s->Tell();
    auto* t = new TextBoxElement();
    try {
        uint32_t layout = s->U32();
        s->Skip(24);
        uint32_t onPath = s->U32();
        uint8_t block[32] = {};
        if (onPath != 0)
            ReadInto(s, block, 32);
        int32_t frames = s->S32();
        records::RequireCount(s, frames, 52);
        t->frameCount = frames;
        t->frames.resize(frames);
        for (int32_t i = 0; i < frames; ++i) {
            LinkedFrameStruct& f = t->frames[i];
            f.frameId = s->U32();
            uint8_t data[48];
            ReadInto(s, data, 48);
            f.frameData = new double[6];
            std::memcpy(f.frameData, data, 48);
            if (layout == 0)
                s->Skip(8);
            f.onPath = new uint16_t(static_cast<uint16_t>(onPath));
            if (onPath != 0)
                f.textOnPath = MakeTextOnPath(ByteView(block, sizeof block));
        }
        ReadParagraphsToEnd(s, t, 16, start, size,
                            [&](ParagraphStruct* p) { ReadParagraphV6(s, p); });
    } catch (...) {
        delete t;
        throw;
    }
    return t;
}

// --- versions 7 to 10 ------------------------------------------------------------------

void ReadFramePath(RStreamBuffer* s, LinkedFrameStruct* f, const TextLayout& l) {
    uint8_t bytes[12];
    ReadInto(s, bytes, l.pathHead);
    ByteView head(bytes, static_cast<size_t>(l.pathHead));
    int64_t count = head.U32At(static_cast<size_t>(l.pathCountAt));
    records::RequireCount(s, count, 8);
    f->pathPointCount = static_cast<uint32_t>(count);
    f->pathX.reserve(count);
    f->pathY.reserve(count);
    for (int64_t i = 0; i < count; ++i) {
        f->pathX.push_back(units::V6Length(s->S32()));
        f->pathY.push_back(units::V6Length(s->S32()));
    }
    s->Skip(l.pathTail);
    f->hasPath = new uint16_t(1);
}

void ReadFrameHead(RStreamBuffer* s, LinkedFrameStruct* f) {
    f->frameId = s->U32();
    uint8_t data[48];
    ReadInto(s, data, 48);
    f->frameData = new double[6];
    std::memcpy(f->frameData, data, 48);
}

bool IsRiff(const uint8_t* b) {
    auto up = [](uint8_t c) { return static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c); };
    return up(b[0]) == 'R' && up(b[1]) == 'I' && up(b[2]) == 'F' && up(b[3]) == 'F';
}

int64_t Even(int64_t n) {
    return n + (n % 2);
}

// An object embedded in the text after an attribute block; B is the position
// just after the block's values.
void SkipEmbeddedObject(RStreamBuffer* s, const TextLayout& l, uint8_t kind) {
    int64_t b = s->Tell();
    // From a base position: the object's id at 4; its size at 8, just after
    // the id, when it is a RIFF chunk (skipped from 12), else at 2 (skipped
    // from the base). Version 8 puts the base at 2 for every kind.
    int64_t at = b + 2;
    if (l.embedded == Embedded::kFixed) {
        s->Seek(at + 4, kVDSeekStart);
    } else {
        at = kind == 4 ? b + 2 : b + 10;
        s->Seek(at, kVDSeekStart);
        s->U32();
    }
    uint8_t id[4];
    ReadInto(s, id, 4);
    if (IsRiff(id)) {
        int64_t n = Even(s->U32());
        s->Seek(at + 12, kVDSeekStart);
        s->Skip(n);
    } else {
        s->Seek(at + 2, kVDSeekStart);
        int64_t n = Even(s->U32());
        s->Seek(at, kVDSeekStart);
        s->Skip(n);
    }
}

// Without an embedded-object flag (version 7) the values follow the mask
// directly: the text embeds no objects.
CharAttribSet AttribBlockV7(RStreamBuffer* s, const TextLayout& l) {
    s->Skip(2);
    uint8_t mask = s->U8();
    uint8_t embedded = l.embedded != Embedded::kNone ? s->U8() : 0;
    CharAttribSet a;
    a.attrFlags = mask;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        uint32_t value = s->U32();
        int32_t signedValue = static_cast<int32_t>(value);
        switch (bit) {
        case 0:
            a.fontId = value;
            break;
        case 1:
            a.fontStyleFlags = static_cast<uint16_t>(value & 0xFFFF);
            a.decorationFlags = static_cast<uint16_t>(value >> 16);
            break;
        case 2:
            a.fontSize = units::V6Length(signedValue);
            break;
        case 3:
            a.charAngle = units::V6Angle(signedValue);
            break;
        case 4:
            a.attrValueA = signedValue;
            break;
        case 5:
            a.baselineShift = signedValue;
            break;
        case 6:
            a.fillId = value;
            break;
        default:
            a.outlineId = value;
            break;
        }
    }
    if (embedded != 0)
        SkipEmbeddedObject(s, l, embedded);
    return a;
}

void ReadParagraphV7(RStreamBuffer* s, ParagraphStruct* p, const TextLayout& l) {
    uint8_t bytes[17];
    ReadInto(s, bytes, l.paragraphHead);
    ByteView head(bytes, static_cast<size_t>(l.paragraphHead));
    p->paragraphStyleId = head.U32At(0);
    uint32_t blocks = head.U32At(5);
    p->paragraphFlags = head.U16At(9);
    int64_t sets = static_cast<int64_t>(static_cast<int32_t>(blocks - 1));
    if (blocks == 0 && l.zeroBlocksMeansNoSets)
        sets = 0;
    records::RequireCount(s, sets, 4);
    p->attrSetCount = static_cast<int32_t>(sets);
    p->attrSets.reserve(sets);
    for (int64_t i = 0; i < sets; ++i)
        p->attrSets.push_back(AttribBlockV7(s, l));
    // Every paragraph ends with one zero byte after its characters.
    int32_t n = s->S32();
    if (n <= 0) {
        // An empty paragraph; a negative count reads as one too.
        s->U8();
        PrepareCharacters(p, 0, 2);
        FinishText(p, 0);
        return;
    }
    records::RequireCount(s, n, 5);
    PrepareCharacters(p, n, 2);
    std::vector<uint8_t> descriptors(static_cast<size_t>(n) * 4);
    records::ReadExactly(s, descriptors.data(), static_cast<int64_t>(descriptors.size()));
    ByteView table(descriptors.data(), descriptors.size());
    size_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
        ByteView d = table.Sub(4 * static_cast<size_t>(i), 4);
        uint16_t flags = d.U16At(0);
        CharacterData& c = p->charData[i];
        c.doubleByte = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(flags)));
        c.attrIndex = (d.U8At(2) >> 1) - 1;
        if (flags & 1) {
            uint8_t low = s->U8();
            uint8_t high = s->U8();
            p->text[at++] = high;
            p->text[at++] = low;
        } else {
            p->text[at++] = s->U8();
        }
    }
    s->U8();
    FinishText(p, at);
}

TextBoxElement* ReadTextV7(RStreamBuffer* s, const TextLayout& l) {
    int32_t size = ForwardSize(s);
    int64_t start = s->Tell();
    auto* t = new TextBoxElement();
    try {
        uint8_t headerBytes[40];
        ReadInto(s, headerBytes, 40);
        ByteView header(headerBytes, sizeof headerBytes);
        uint32_t onPath = 0;
        uint8_t block[32] = {};
        int32_t frames;
        if (l.sharedOnPath) {
            onPath = header.U32At(36);
            if (onPath != 0)
                ReadInto(s, block, 32);
            frames = s->S32();
        } else {
            frames = header.S32At(36);
        }
        records::RequireCount(s, frames, 52);
        t->frameCount = frames;
        t->frames.resize(frames);
        for (int32_t i = 0; i < frames; ++i) {
            LinkedFrameStruct& f = t->frames[i];
            ReadFrameHead(s, &f);
            if (l.sharedOnPath) {
                f.onPath = new uint16_t(static_cast<uint16_t>(onPath));
                if (onPath != 0)
                    f.textOnPath = MakeTextOnPath(ByteView(block, sizeof block));
                int64_t at = s->Tell();
                uint32_t next = s->U32();
                s->Seek(at, kVDSeekStart);
                if (next == 0)
                    ReadFramePath(s, &f, l);
            } else {
                uint32_t own = s->U32();
                f.onPath = new uint16_t(static_cast<uint16_t>(own));
                if (own != 0) {
                    uint8_t ownBlock[32];
                    ReadInto(s, ownBlock, 32);
                    f.textOnPath = MakeTextOnPath(ByteView(ownBlock, sizeof ownBlock));
                }
                uint32_t marker = s->U32();
                if (marker != 0) {
                    s->Skip(-4);
                } else {
                    s->Skip(-8);
                    ReadFramePath(s, &f, l);
                }
            }
        }
        ReadParagraphsToEnd(s, t, 18, start, size,
                            [&](ParagraphStruct* p) { ReadParagraphV7(s, p, l); });
    } catch (...) {
        delete t;
        throw;
    }
    return t;
}

// By version index: 0 is version 5, 5 is version 10; from version 7 on each
// row is the one before with what the version changed.
constexpr TextLayout kTextV5{.read = ReadTextV5};
constexpr TextLayout kTextV6{.read = ReadTextV6};
constexpr TextLayout kTextV7{.read = ReadTextV7,
                             .sharedOnPath = true,
                             .pathHead = 8,
                             .pathCountAt = 4,
                             .pathTail = 20,
                             .paragraphHead = 12};
constexpr TextLayout kTextV8 = [] {
    TextLayout l = kTextV7;
    l.sharedOnPath = false;
    l.pathHead = 12;
    l.pathCountAt = 8;
    l.pathTail = 16;
    l.paragraphHead = 13;
    l.zeroBlocksMeansNoSets = true;
    l.embedded = Embedded::kFixed;
    return l;
}();
constexpr TextLayout kTextV9 = [] {
    TextLayout l = kTextV8;
    l.embedded = Embedded::kByKind;
    return l;
}();
constexpr TextLayout kTextV10 = [] {
    TextLayout l = kTextV9;
    l.paragraphHead = 17;
    return l;
}();
constexpr TextLayout kTextLayouts[] = {kTextV5, kTextV6, kTextV7, kTextV8, kTextV9, kTextV10};

} // namespace

// A later index reads as version 10.
TextBoxElement* ReadTextRecord(RStreamBuffer* stream, uint32_t versionIndex) {
    constexpr uint32_t last = sizeof kTextLayouts / sizeof kTextLayouts[0] - 1;
    const TextLayout& l = kTextLayouts[versionIndex < last ? versionIndex : last];
    return l.read(stream, l);
}

int32_t Corel5StructReader::ReadTextBox(TextBoxElement** out) {
    *out = nullptr;
    *out = ReadTextRecord(records::CurrentStreamBuffer(), VersionIndex());
    return 1;
}
