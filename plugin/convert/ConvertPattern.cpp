// The paints of pattern fills, made with the colour list: each tile bitmap
// is written out once for the host. A full-colour pattern or texture gets a
// plain colour of its own that stands for it where its tile cannot be drawn;
// a two-colour pattern puts its two colours into the list, and its one-bit
// tile is written as a black and white picture that the two colours paint.
// Other kinds get nothing: what to draw for them is the host's choice.
#include "elements/PaintElements.h"
#include "host/VDElement.h"
#include "host/VDError.h"
#include "host/VDIDGenerator.h"
#include "host/VDStream.h"
#include "io/ByteView.h"
#include "io/HostChannel.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/BitmapWriter.h"
#include "records/Fill.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// RGB as the colour records hold it: blue, green, red.
constexpr uint32_t kColorModelRGB = 0x50005;

Color Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    Color c;
    c.colorModel = kColorModelRGB;
    c.components[0] = blue;
    c.components[1] = green;
    c.components[2] = red;
    c.components[3] = 0;
    return c;
}

struct StreamCloser {
    void operator()(VDStream* s) const {
        if (s)
            s->Close();
        delete s;
    }
};

// The mean colour of the pixels of a BMP file as the bitmap writer makes
// them (uncompressed, 1 to 32 bits per pixel). None when the file cannot be
// read or holds no pixel.
std::optional<Color> MeanColor(const VDSysFileRef& file) {
    std::unique_ptr<VDStream, StreamCloser> in(
        VDStreamUtilRef::CreateFileStreamRead(file, 1, 0, 0));
    if (!in)
        return std::nullopt;
    try {
        uint8_t head[bitmap::kHeadersSize];
        if (in->XferByte(head, sizeof head) < static_cast<int32_t>(sizeof head))
            return std::nullopt;
        const io::ByteView h(head, sizeof head);
        const uint32_t offBits = h.U32At(10);
        const int32_t width = h.S32At(18);
        const int64_t height = std::llabs(h.S32At(22));
        const uint16_t bits = h.U16At(28);
        if (width <= 0 || height <= 0 ||
            !(bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32))
            return std::nullopt;
        // Without a colour table (the writer gives 1-bit images none) the
        // indexes are grey levels from black to white.
        uint8_t table[1024] = {};
        if (bits <= 8) {
            const int levels = (1 << bits) - 1;
            for (int i = 0; i <= levels; ++i)
                std::memset(&table[4 * i], i * 255 / levels, 3);
        }
        if (bits <= 8 && offBits > static_cast<uint32_t>(bitmap::kHeadersSize)) {
            std::memset(table, 0, sizeof table);
            const int64_t tableBytes =
                std::min<int64_t>(offBits - bitmap::kHeadersSize, sizeof table) & ~int64_t{3};
            if (in->XferByte(table, static_cast<int32_t>(tableBytes)) < tableBytes)
                return std::nullopt;
        }
        in->Seek(offBits, kVDSeekStart);
        const int64_t stored = bitmap::RoundUp4(bitmap::ExactRowBytes(bits, width));
        std::vector<uint8_t> row(static_cast<size_t>(stored));
        uint64_t sum[3] = {0, 0, 0};
        for (int64_t r = 0; r < height; ++r) {
            if (in->XferByte(row.data(), static_cast<int32_t>(stored)) < stored)
                return std::nullopt;
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* bgr = nullptr;
                if (bits >= 24) {
                    bgr = &row[static_cast<size_t>(x) * (bits / 8)];
                } else {
                    const int64_t bit = static_cast<int64_t>(x) * bits;
                    const uint8_t byte = row[static_cast<size_t>(bit / 8)];
                    const int index = (byte >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                    bgr = &table[4 * index];
                }
                for (int k = 0; k < 3; ++k)
                    sum[k] += bgr[k];
            }
        }
        const uint64_t n = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        auto mean = [&](int k) { return static_cast<uint8_t>((sum[k] + n / 2) / n); };
        return Rgb(mean(2), mean(1), mean(0));
    } catch (const std::exception&) {
        // A host stream that cannot read says so with a standard exception
        // (ours) or a short count (checked above); the class it throws is the
        // host's own business.
        return std::nullopt;
    }
}

struct Tile {
    VDSysFileRef file;
    std::optional<Color> mean;
};

// Writes the tile bitmap out; an empty file when the bitmap table has no
// such bitmap or it cannot be read (then the host hears of it).
Tile WriteTile(CorelSupport* store, uint32_t bitmapId) {
    Tile tile;
    const int64_t index = store->resourceTable.FindResource(bitmapId, kResourceBitmap);
    uint32_t id = 0, type = 0, position = 0;
    VDID bitmapElement = 0;
    RStreamBuffer* stream = store->GetStreamBuffer();
    Corel5StructReader* records = store->GetRecordReader();
    if (index < 0 || !stream || !records ||
        !store->GetResource(index, &id, &type, &bitmapElement, &position))
        return tile;
    const int64_t resume = stream->Tell();
    uint8_t header[bitmap::kInfoHeaderSize] = {};
    try {
        stream->Seek(position, kVDSeekStart);
        if (records->ExtractBitmap(&tile.file, header) != 0)
            tile.file = VDSysFileRef();
    } catch (...) {
        records::WhatWasDamaged();
        // A damaged tile leaves the fill to its stand-in colour; the rest of
        // the drawing is still read.
        tile.file = VDSysFileRef();
        host_channel::Warn(kWarningResource, "the tile bitmap of a pattern fill could not be read");
    }
    stream->Seek(resume, kVDSeekStart);
    if (!tile.file.IsEmpty())
        tile.mean = MeanColor(tile.file);
    return tile;
}

// The largest pattern bitmap taken, a side in pixels: the program's own are
// 8 to 64 wide.
constexpr int32_t kMaxPatternSide = 1024;

// The one-bit pattern bitmap of a two-colour fill, from its "bmpf" chunk
// (size, id, a 40-byte info header, two palette entries, the rows), written
// as a black and white BMP file: what is black there takes the front colour.
// Empty, with one warning, when the chunk does not hold such a bitmap whole.
VDSysFileRef WritePatternBitmap(CorelSupport* store, uint32_t patternId) {
    const int64_t index = store->resourceTable.FindResource(patternId, kResourcePatternBitmap);
    uint32_t id = 0, type = 0, position = 0;
    VDID element = 0;
    RStreamBuffer* stream = store->GetStreamBuffer();
    if (index < 0 || !stream || !store->GetResource(index, &id, &type, &element, &position))
        return VDSysFileRef();
    const int64_t resume = stream->Tell();
    std::vector<uint8_t> rows;
    uint8_t palette[8] = {};
    int32_t width = 0, height = 0;
    bool fits = false;
    try {
        stream->Seek(position, kVDSeekStart);
        const int64_t size = stream->S32();
        uint8_t head[4 + bitmap::kInfoHeaderSize];
        if (size >= static_cast<int64_t>(sizeof head + sizeof palette)) {
            records::ReadExactly(stream, head, sizeof head);
            const io::ByteView h(head, sizeof head);
            width = h.S32At(8);
            height = h.S32At(12);
            const bool oneBit =
                h.U32At(4) == bitmap::kInfoHeaderSize && h.U16At(18) == 1 && h.U32At(20) == 0;
            const int64_t stride = bitmap::RoundUp4(bitmap::ExactRowBytes(1, width));
            if (oneBit && width > 0 && height > 0 && width <= kMaxPatternSide &&
                height <= kMaxPatternSide &&
                size >= static_cast<int64_t>(sizeof head + sizeof palette) + stride * height) {
                records::ReadExactly(stream, palette, sizeof palette);
                rows.resize(static_cast<size_t>(stride * height));
                records::ReadExactly(stream, rows.data(), static_cast<int64_t>(rows.size()));
                fits = true;
            }
        }
    } catch (...) {
        records::WhatWasDamaged();
        fits = false;
    }
    stream->Seek(resume, kVDSeekStart);
    if (!fits) {
        host_channel::Warn(kWarningResource, "the bitmap of a two-colour pattern fill does not fit "
                                             "its chunk; the fill is drawn in a plain colour");
        return VDSysFileRef();
    }
    // A stored palette whose first entry is the darker one paints the other
    // way round: the bits are turned so that black stays the front colour's.
    auto luma = [&](int e) { return palette[4 * e] + palette[4 * e + 1] + palette[4 * e + 2]; };
    if (luma(0) < luma(1))
        for (uint8_t& b : rows)
            b = static_cast<uint8_t>(~b);
    uint8_t headers[bitmap::kHeadersSize + 8] = {};
    const uint32_t offBits = sizeof headers;
    bitmap::BmpFileHeader head;
    head.bfSize = offBits + static_cast<uint32_t>(rows.size());
    head.bfOffBits = offBits;
    head.Pack(headers);
    bitmap::BmpInfoHeader info;
    info.biSize = bitmap::kInfoHeaderSize;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 1;
    info.biSizeImage = static_cast<uint32_t>(rows.size());
    info.biClrUsed = 2;
    info.Pack(headers + bitmap::kFileHeaderSize);
    std::memset(headers + bitmap::kHeadersSize, 0xFF, 3); // entry 0 white, entry 1 black
    VDSysFileRef file = bitmap::MakeImageFile();
    std::unique_ptr<VDStream, StreamCloser> out(
        VDStreamUtilRef::CreateFileStreamWriteFromPath(file, 10, 0, 0));
    if (!out)
        return VDSysFileRef();
    // A write the disk refuses comes back short (or, from our host, as a
    // standard exception); either way the file is not handed over.
    bool written = false;
    try {
        const int32_t rowBytes = static_cast<int32_t>(rows.size());
        written = out->XferByte(headers, static_cast<int32_t>(sizeof headers)) ==
                      static_cast<int32_t>(sizeof headers) &&
                  out->XferByte(rows.data(), rowBytes) == rowBytes;
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) {
        VDErrorUtils::VDSetGlobalErrorCode(3, static_cast<unsigned>(errno));
        out.reset();
        bitmap::DeleteImageFile(file);
        return VDSysFileRef();
    }
    return file;
}

// A colour of the list, owned by the fill.
void AddOwnedColor(DrawFileImporter* reader, Element* colorList, CorelSupport* store, VDID owner,
                   uint32_t type, const Color* color) {
    const VDID colorId = VDIDGenerator::GetID();
    store->AddColor(colorId, type, owner);
    std::unique_ptr<Element> element(new CorelColor(color, colorId));
    Adopt(element.get(), MakeColorSpaceElement(reader, color));
    store->idMap.AddIdMapping(colorId, element->GetId());
    Adopt(colorList, std::move(element));
}

} // namespace

void AddPatternColors(DrawFileImporter* reader, Element* colorList) {
    if (!reader->parser || !colorList)
        return;
    StoreRef store;
    std::unordered_map<uint32_t, Tile> tiles;            // by bitmap id: fills may share one
    std::unordered_map<uint32_t, VDSysFileRef> patterns; // by pattern bitmap id
    for (FillBase* fill : reader->parser->fillList) {
        auto* pattern = dynamic_cast<FillPattern*>(fill);
        if (!pattern)
            continue;
        const VDID fillParseId =
            ResourceElementId(store.get(), pattern->fillId, kResourceFill, kNoId);
        if (fillParseId == kNoId)
            continue;
        pattern->tileFile = VDSysFileRef();
        if (pattern->twoColor) {
            auto found = patterns.find(pattern->bitmapId);
            if (found == patterns.end())
                found = patterns
                            .emplace(pattern->bitmapId,
                                     WritePatternBitmap(store.get(), pattern->bitmapId))
                            .first;
            pattern->tileFile = found->second;
            // The front colour first, then the back: the order the fill
            // hands them on in.
            AddOwnedColor(reader, colorList, store.get(), fillParseId, 0, &pattern->foreColor);
            AddOwnedColor(reader, colorList, store.get(), fillParseId, 1, &pattern->backColor);
            continue;
        }
        if (pattern->fillType != kFillTypeBitmapPattern && pattern->fillType != kFillTypeTexture)
            continue;
        pattern->standIn = Rgb(128, 128, 128);
        if (pattern->hasTile) {
            auto found = tiles.find(pattern->bitmapId);
            if (found == tiles.end())
                found = tiles.emplace(pattern->bitmapId, WriteTile(store.get(), pattern->bitmapId))
                            .first;
            pattern->tileFile = found->second.file;
            if (found->second.mean)
                pattern->standIn = *found->second.mean;
        }
        // Registered as the colour owned by the fill, as a uniform fill's
        // colour is, so that the fill finds it the same way.
        AddOwnedColor(reader, colorList, store.get(), fillParseId, 0, &pattern->standIn);
    }
}
