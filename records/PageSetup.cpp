/*
 * Reads the document-level records from the current stream buffer: page setup, guide lines, link
 * table and dimension record. Page setup and links are driven by constant layout tables, one
 * shared reader per record, while guides have a separate reader for version 5 and for version 6.
 * Page setup and dimension data begin with a chunk size and end with padding; guides and links
 * have neither, and their length follows from a count in the header. Each reader clears the output
 * pointer, builds the object under a unique_ptr and releases it to the caller as its last step.
 */
#include "records/PageSetup.h"

#include "io/ByteView.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/Units.h"

#include <cmath>
#include <memory>

// These classes declare their copy operations and destructors, so they get no implicit move
// operations: passing a temporary, or growing a vector of them, copies the objects.
PaperAttribs::~PaperAttribs() = default;
GuideData::~GuideData() = default;
Guides::~Guides() = default;
LinkData::~LinkData() = default;
LinkStruct::~LinkStruct() = default;
Dimension::~Dimension() = default;

// An angle of 90000000 gives 90 degrees, so y is dropped; an angle of 0 drops x. At other angles,
// such as 45000000, both coordinates are kept, since a slanted guide needs a full point.
GuideData MakeGuideData(int32_t angle, int32_t x, int32_t y) {
    GuideData guide;
    guide.angle = units::V6AngleReal(angle);
    guide.guidePoint.x = units::V6Length(x);
    guide.guidePoint.y = units::V6Length(y);
    // A vertical guide is placed by x alone, a horizontal one by y alone.
    if (std::fabs(guide.angle - 90.0) < 0.00000001)
        guide.guidePoint.y = 0.0;
    // The tolerance is far below one stored step of a millionth of a degree, so it absorbs
    // rounding only and does not treat a slightly tilted guide as horizontal.
    if (std::fabs(guide.angle) < 0.00000001)
        guide.guidePoint.x = 0.0;
    return guide;
}

// The pointer must have kGuideEntrySize bytes behind it, although only the three values in bytes
// 12 to 23 are used.
GuideData MakeGuideDataFromEntry(const uint8_t* entry) {
    io::ByteView e(entry, kGuideEntrySize);
    return MakeGuideData(e.S32At(12), e.S32At(16), e.S32At(20));
}

namespace {

// Offsets of the page setup fields in the "mcfg" data of one version; -1 for
// a field the version does not store. The fields stand at their version 5
// places; each later row is the one before with what the version changed.
struct PaperLayout {
    // It must reach the end of the last field used: in version 5 gridY at 36 plus a 4-byte real
    // gives 40. It must also fit the buffer in ReadPaperAttribsWith.
    int blockSize = 40; // bytes read: up to the end of the last field used
    // The words and units of the lengths; the grid's spacing is stored as
    // lines per inch (version 5) or per millimetre, a real of gridRealBytes.
    units::Words words = units::kWordsV5;
    // The value 4 selects a float and any other value a double, so this has to change together
    // with the offsets of gridX and gridY.
    int gridRealBytes = 4;
    int width = 0, height = 2, paperByte = 6, color = 8, paperByte0 = 20, paperFlags = 22;
    bool flagsWord = false; // paperFlags is a 32-bit word rather than a byte
    int facingPages = 24, paperByte2 = 26, length1 = 28, length2 = 30, gridX = 32, gridY = 36;
    // Version 5 has none of these three, so the object keeps its own defaults for them.
    int value1 = -1, fillOpenCurves = -1, gridFlag = -1;
};

constexpr PaperLayout kPaperV5{};
// The lambda runs at compile time: it copies the previous row and overwrites what differs. A field
// not named here keeps its earlier offset, so changing one row also changes the later rows that
// inherit from it.
constexpr PaperLayout kPaperV6 = [] {
    PaperLayout l = kPaperV5;
    l.blockSize = 92;
    l.words = units::kWordsV6;
    l.gridRealBytes = 8;
    l.width = 28;
    l.height = 32;
    l.paperByte = 38;
    l.color = 40;
    // From this version on there is no paperByte0; the later rows inherit the -1.
    l.paperByte0 = -1;
    l.paperFlags = 52;
    l.facingPages = 56;
    l.paperByte2 = 60;
    l.length1 = 64;
    l.length2 = 68;
    l.gridX = 76;
    l.gridY = 84;
    return l;
}();
// The words and the 8-byte grid reals carry over from version 6. The flags become a 32-bit word,
// and value1 at 524 sets the block size of 528.
constexpr PaperLayout kPaperV7 = [] {
    PaperLayout l = kPaperV6;
    l.blockSize = 528;
    l.width = 0;
    l.height = 4;
    l.paperByte = -1;
    l.color = 12;
    l.paperFlags = 24;
    l.flagsWord = true;
    l.facingPages = 28;
    l.paperByte2 = 32;
    l.length1 = 36;
    l.length2 = 40;
    l.gridX = 48;
    l.gridY = 56;
    l.value1 = 524;
    return l;
}();
// The page colour is gone from this version on. gridFlag at 532 is the last field used, which
// makes this the longest block, 536 bytes.
constexpr PaperLayout kPaperV8 = [] {
    PaperLayout l = kPaperV7;
    l.blockSize = 536;
    l.color = -1;
    l.paperFlags = 12;
    l.facingPages = 16;
    l.paperByte2 = 20;
    l.length1 = 24;
    l.length2 = 28;
    l.gridX = 32;
    l.gridY = 40;
    l.value1 = 508;
    l.fillOpenCurves = 516;
    l.gridFlag = 532;
    return l;
}();
// Here fillOpenCurves at 464 is the last field used, not gridFlag, so the block ends at 468. The
// absent paperByte, paperByte0 and color are inherited as -1.
constexpr PaperLayout kPaperV9 = [] {
    PaperLayout l = kPaperV8;
    l.blockSize = 468;
    l.width = 4;
    l.height = 8;
    l.paperFlags = 16;
    l.facingPages = 20;
    l.paperByte2 = 24;
    l.length1 = 372;
    l.length2 = 376;
    l.gridX = 384;
    l.gridY = 392;
    l.value1 = 424;
    l.fillOpenCurves = 464;
    l.gridFlag = 440;
    return l;
}();

int32_t ReadPaperAttribsWith(const PaperLayout& l, PaperAttribs** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int32_t size = stream->S32();
    // Taken after the size field, because the size counts from here; the seek at the end relies on
    // it.
    int64_t start = stream->Tell();
    // As long as the largest blockSize in the tables, the one of version 8. A longer layout needs
    // a larger buffer.
    uint8_t r[536];
    records::ReadExactly(stream, r, l.blockSize);
    io::ByteView b(r, static_cast<size_t>(l.blockSize));

    auto paper = std::make_unique<PaperAttribs>();
    auto length = [&](int at) { return l.words.Length(l.words.At(b, static_cast<size_t>(at))); };
    paper->pageWidth = length(l.width);
    paper->pageHeight = length(l.height);
    paper->paperLength1 = length(l.length1);
    paper->paperLength2 = length(l.length2);
    // The scale of the units is the points of an inch (version 5) or of a
    // millimetre.
    auto grid = [&](int at) {
        double lines = l.gridRealBytes == 4 ? static_cast<double>(b.F32At(static_cast<size_t>(at)))
                                            : b.F64At(static_cast<size_t>(at));
        // The stored number is a frequency, so its inverse is the spacing. In version 5, 4 lines
        // per inch give 72 / 4 = 18 points; later, 0.2 lines per millimetre give 5 mm, about 14.17
        // points.
        return (1.0 / lines) * l.words.lengthScale;
    };
    paper->gridSpacingX = grid(l.gridX);
    paper->gridSpacingY = grid(l.gridY);
    if (l.paperByte >= 0)
        paper->paperByte = b.U8At(l.paperByte);
    // Versions that store no colour get the one twelve zero bytes make.
    static const uint8_t kZeroColor[kColorStructureSize] = {};
    paper->pageColor = Color(l.color >= 0 ? b.BytesAt(l.color, kColorStructureSize) : kZeroColor);
    if (l.paperByte0 >= 0)
        paper->paperByte0 = b.U8At(l.paperByte0);
    // Versions 5 and 6 store a single byte, which is widened to the 32-bit field.
    paper->paperFlags = l.flagsWord ? b.U32At(l.paperFlags) : b.U8At(l.paperFlags);
    paper->facingPages = b.U8At(l.facingPages);
    paper->paperByte2 = b.U8At(l.paperByte2);
    // Three cases: a version without the field leaves the default 2, a stored 0 becomes 10, and
    // any other value is taken as it is.
    if (l.value1 >= 0) {
        uint32_t value = b.U32At(l.value1);
        paper->paperValue1 = value == 0 ? 10 : value;
    }
    if (l.fillOpenCurves >= 0)
        paper->fillOpenCurves = b.U32At(l.fillOpenCurves);
    if (l.gridFlag >= 0)
        paper->gridFlag = b.U32At(l.gridFlag);

    // The block read may be shorter than the chunk, so the position is set from the chunk's start
    // and size before the padding is skipped.
    stream->Seek(start + size, kVDSeekStart);
    records::SkipPad(stream, size);
    *out = paper.release();
    return 1;
}

} // namespace

int32_t Corel5StructReader::ReadPaperAttribs(PaperAttribs** out) {
    return ReadPaperAttribsWith(kPaperV5, out);
}
int32_t Corel6StructReader::ReadPaperAttribs(PaperAttribs** out) {
    return ReadPaperAttribsWith(kPaperV6, out);
}
int32_t Corel7StructReader::ReadPaperAttribs(PaperAttribs** out) {
    return ReadPaperAttribsWith(kPaperV7, out);
}
int32_t Corel8StructReader::ReadPaperAttribs(PaperAttribs** out) {
    return ReadPaperAttribsWith(kPaperV8, out);
}
// Versions 9 and 10 differ only in bytes nobody reads.
int32_t Corel9StructReader::ReadPaperAttribs(PaperAttribs** out) {
    return ReadPaperAttribsWith(kPaperV9, out);
}
int32_t CorelAStructReader::ReadPaperAttribs(PaperAttribs** out) {
    return ReadPaperAttribsWith(kPaperV9, out);
}

// The 4-byte header has a signed 16-bit count at 2. Each entry is 3 bytes: a 16-bit position and a
// direction byte. No chunk size is read here.
int32_t Corel5StructReader::ReadGuides(Guides** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    uint8_t header[4];
    records::ReadExactly(stream, header, sizeof header);
    int32_t count = io::ByteView(header, sizeof header).S16At(2);
    auto guides = std::make_unique<Guides>();
    // The count is kept as stored, even when it is below 1 and the list stays empty.
    guides->guideCount = count;
    if (count > 0) {
        records::RawBlock entries(stream, count, 3);
        io::ByteView all(entries.Data(), entries.Size());
        guides->guideList.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            io::ByteView e = all.Sub(3 * static_cast<size_t>(i), 3);
            double position = units::V5Length(e.S16At(0));
            GuideData& guide = guides->guideList[i];
            // Direction 0 is a vertical guide.
            if (e.U8At(2) == 0) {
                // A position that converts to 72 points gives the guide point (72, 0) here, and
                // (0, 72) for any other direction value. This matches the form MakeGuideData
                // produces.
                guide.angle = 90.0;
                guide.guidePoint = {position, 0.0};
            } else {
                guide.angle = 0.0;
                guide.guidePoint = {0.0, position};
            }
        }
    }
    *out = guides.release();
    return 1;
}

// Here the header is 8 bytes with a 32-bit count at 4, and each 40-byte entry holds its own angle,
// so slanted guides are possible.
int32_t Corel6StructReader::ReadGuides(Guides** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    uint8_t header[8];
    records::ReadExactly(stream, header, sizeof header);
    int32_t count = io::ByteView(header, sizeof header).S32At(4);
    auto guides = std::make_unique<Guides>();
    guides->guideCount = count;
    if (count > 0) {
        records::RawBlock entries(stream, count, kGuideEntrySize);
        io::ByteView all(entries.Data(), entries.Size());
        // Reserving up front keeps push_back from reallocating and copying the guides already
        // added.
        guides->guideList.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            guides->guideList.push_back(MakeGuideDataFromEntry(
                all.BytesAt(kGuideEntrySize * static_cast<size_t>(i), kGuideEntrySize)));
    }
    *out = guides.release();
    return 1;
}

namespace {

// The link table: a header with the count (a word at countAt), the entry
// offsets (words), then the entries, whose four values after the type are
// words of the version.
struct LinkLayout {
    units::Words words;
    int headerSize;
    int countAt;
    int afterOffsets;
    // May exceed the bytes decoded: type and four words take 12 of 18 bytes in version 5 and 20 of
    // 32 in version 6.
    int entrySize;
};
constexpr LinkLayout kLinkV5{
    .words = units::kWordsV5, .headerSize = 6, .countAt = 2, .afterOffsets = 0, .entrySize = 18};
constexpr LinkLayout kLinkV6{
    .words = units::kWordsV6, .headerSize = 12, .countAt = 4, .afterOffsets = 4, .entrySize = 32};

int32_t ReadLinkStructWith(const LinkLayout& l, LinkStruct** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    // The entry offsets count from the start of the header, so the position is saved before the
    // header is read.
    int64_t start = stream->Tell();
    uint8_t header[12];
    records::ReadExactly(stream, header, l.headerSize);
    io::ByteView h(header, static_cast<size_t>(l.headerSize));
    int32_t count = l.words.At(h, static_cast<size_t>(l.countAt));
    auto links = std::make_unique<LinkStruct>();
    // An empty table still yields an object, with linkCount left at 0 rather than the stored
    // count, and the stream stays just after the header.
    if (count < 1) {
        *out = links.release();
        return 1;
    }
    // Only the first offset is used: the entries follow one another from it.
    records::RawBlock offsets(stream, count, l.words.width);
    stream->Skip(l.afterOffsets);
    io::ByteView offsetView(offsets.Data(), offsets.Size());
    // Read as unsigned because a version 5 offset has only 16 bits: 0x9000 must mean 36864, not
    // -28672.
    int64_t first = l.words.UnsignedAt(offsetView, 0);
    // With two version 5 links, a 6-byte header and 4 bytes of offsets, a first offset of 10 leads
    // straight to the entries, which then take 2 * 18 = 36 bytes.
    stream->Seek(start + first, kVDSeekStart);
    records::RawBlock entries(stream, count, l.entrySize);
    io::ByteView all(entries.Data(), entries.Size());

    links->linkCount = count;
    links->links.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        io::ByteView e = all.Sub(static_cast<size_t>(i) * static_cast<size_t>(l.entrySize),
                                 static_cast<size_t>(l.entrySize));
        LinkData& link = links->links[i];
        link.linkType = e.U32At(0);
        const size_t word = static_cast<size_t>(l.words.width);
        // The type takes four bytes in both versions, so the values start at 4 and advance by the
        // word width: 4, 6, 8, 10 in version 5 and 4, 8, 12, 16 in version 6.
        link.value1 = l.words.At(e, 4);
        link.value2 = l.words.At(e, 4 + word);
        link.value3 = l.words.At(e, 4 + 2 * word);
        link.value4 = l.words.At(e, 4 + 3 * word);
    }
    *out = links.release();
    return 1;
}

} // namespace

int32_t Corel5StructReader::ReadLinkStruct(LinkStruct** out) {
    return ReadLinkStructWith(kLinkV5, out);
}
int32_t Corel6StructReader::ReadLinkStruct(LinkStruct** out) {
    return ReadLinkStructWith(kLinkV6, out);
}

// For a chunk size of 20 the reads are 2 bytes of value, 17 of data and 1 trailing byte, which
// together reach the end of the chunk before the padding.
int32_t Corel5StructReader::ReadDimension(Dimension** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int32_t size = stream->S32();
    int32_t value = stream->S16();
    // The value and one trailing byte leave size - 3 bytes of data.
    records::RawBlock data(stream, static_cast<int64_t>(size) - 3, 1);
    stream->Skip(1);
    records::SkipPad(stream, size);

    auto dimension = std::make_unique<Dimension>();
    dimension->dimensionValue = value;
    // The length comes from the block actually held, so dataLength and the size of the data vector
    // agree.
    dimension->dataLength = static_cast<uint32_t>(data.Size());
    dimension->data.assign(data.Data(), data.Data() + data.Size());
    *out = dimension.release();
    return 1;
}
