/*
 * Builds example records that carry real pictures, placements and text frames, for drawings put
 * together with docbuild. A Picture holds its pixels in the order a 24-bit DIB stores them, so the
 * bitmap and preview chunks can append them unchanged after their headers. A bitmap object needs
 * two matching parts: BitmapTable stores the picture under an id, and PictureGeometry names that
 * same id. The version picks the layout in most of these functions, and values are narrowed to 16
 * bits where the version is not wide.
 */
#include "ExampleRecords.h"

#include <stdexcept>

namespace exrec {

using riff::Chunk;
using riff::List;

using objrec::Wide;

namespace {

// The info header of a 24-bit DIB (BITMAPINFOHEADER) of this picture.
Bytes InfoHeader(const Picture& p) {
    Bytes b;
    // The fields add up to the 40 bytes given in the first one. The positive height means rows
    // from the bottom up, which is how Picture keeps them.
    b.u32(40).s32(p.Width()).s32(p.Height()).u16(1).u16(24).u32(0);
    b.u32(static_cast<uint32_t>(p.Pixels().size())).s32(2835).s32(2835).u32(0).u32(0);
    return b;
}
} // namespace

Placement Move(double e, double f) {
    Placement p;
    p.e = e;
    p.f = f;
    return p;
}

Node Placed(int version, const docbuild::ObjectSpec& object, const Placement& at) {
    std::vector<Node> children = {objrec::Spnd(version, object.id), objrec::Flgs(0)};
    children.insert(children.end(), object.chunks.begin(), object.chunks.end());
    // The matrix is passed row by row, a c e and then b d f, so the offsets e and f end each row.
    // The arguments go straight to Loda, so an object without any gets no default rectangle here.
    children.push_back(objrec::Lgob(
        {objrec::Loda(version, object.objectType, object.args),
         objrec::Trfl(version, {objrec::Matrix(version, at.a, at.c, at.e, at.b, at.d, at.f)})}));
    return List("obj ", std::move(children));
}

// Differs from docbuild::Layer in that the caller chooses the flags.
Node Layer(int version, std::vector<Node> objects, const std::string& name, uint32_t flags) {
    std::vector<objrec::Arg> args;
    if (!name.empty())
        args.push_back({1000, docbuild::NameArgument(name)});
    std::vector<Node> children = {objrec::Flgs(flags),
                                  objrec::Lgob({objrec::Loda(version, 0, args)})};
    children.insert(children.end(), objects.begin(), objects.end());
    return List("layr", std::move(children));
}

Picture::Picture(int32_t width, int32_t height) : width_(width), height_(height) {
    // Has to come before the allocation, where a negative size cast to size_t would ask for a huge
    // buffer. The pixels then start as zeros, which is black.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a picture needs a positive size");
    pixels_.assign(static_cast<size_t>(RowBytes()) * static_cast<size_t>(height), 0);
}

Picture Picture::Filled(int32_t width, int32_t height,
                        const std::function<Rgb(int32_t, int32_t)>& colour) {
    Picture p(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.Set(x, y, colour(x, y));
    return p;
}

void Picture::Set(int32_t x, int32_t y, Rgb colour) {
    // Points outside are dropped, so a caller may draw over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Stored bottom-up.
    size_t at = static_cast<size_t>(height_ - 1 - y) * RowBytes() + 3 * static_cast<size_t>(x);
    // In a 2 by 2 picture a row takes 6 bytes padded to 8, so (1, 0), the top right pixel, starts
    // at 1 * 8 + 3 = 11. The bytes go blue, green, red, and At must read them in the same order.
    pixels_[at] = colour.blue;
    pixels_[at + 1] = colour.green;
    pixels_[at + 2] = colour.red;
}

Rgb Picture::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    size_t at = static_cast<size_t>(height_ - 1 - y) * RowBytes() + 3 * static_cast<size_t>(x);
    return {pixels_[at + 2], pixels_[at + 1], pixels_[at]};
}

Bytes BitmapImage(const Picture& p) {
    Bytes b;
    // The header comes to 56 bytes, with the row size at offset 16 and the size of all pixels at
    // 20.
    b.s32(p.Width()).s32(p.Height()).u16(1).u16(0).u32(24);
    b.s32(p.RowBytes()).s32(static_cast<int32_t>(p.Pixels().size()));
    b.u8(0).u8(0).u16(0).s32(2835).s32(2835).u32(0).fill(16);
    return b.append(p.Pixels());
}

Node BitmapChunk(int version, uint32_t bitmapId, const Picture& picture) {
    Bytes b;
    // The picture starts after 24 bytes in the narrow form, after 46 in version 6 and after 50
    // from version 7 on, where four more bytes follow the id.
    if (!Wide(version)) {
        b.u16(static_cast<uint16_t>(bitmapId)).fill(22);
    } else {
        b.u32(bitmapId);
        if (version >= 7)
            b.fill(4);
        // The block header: the colour image block follows it directly, no
        // mask.
        b.fill(8).u32(0).u32(20).u32(0);
        b.fill(22);
    }
    return Chunk("bmp ", b.append(BitmapImage(picture)));
}

Node BitmapTable(int version, const std::vector<std::pair<uint32_t, Picture>>& pictures) {
    std::vector<Node> chunks;
    for (const auto& [id, picture] : pictures)
        chunks.push_back(BitmapChunk(version, id, picture));
    return List("bmpt", std::move(chunks));
}

Bytes PictureGeometry(int version, uint32_t bitmapId, int32_t width, int32_t height) {
    if (!Wide(version))
        return objrec::Bitmap5(static_cast<int16_t>(width), static_cast<int16_t>(height),
                               static_cast<int16_t>(bitmapId));
    // The first corner is repeated to close the outline, so there are five points. The node list
    // needs one byte for each of them and must change along with the path.
    const std::vector<objrec::Point> path = {
        {0, 0}, {width, 0}, {width, height}, {0, height}, {0, 0}};
    const std::vector<uint8_t> nodes = {12, 1, 1, 1, 1};
    const uint32_t n = static_cast<uint32_t>(path.size());
    // Where the version keeps the path point count, from offset 60 on; the
    // words before it hold the count too, which is where the reader looks
    // when the first place says nothing.
    std::vector<uint32_t> words;
    // With five points this gives {5} up to version 7, {5, 5} for version 8 and {0, 0, 5, 5} after
    // that.
    if (version <= 7)
        words = {n};
    else if (version == 8)
        words = {n, n};
    else
        words = {0, 0, n, n};
    return objrec::Bitmap(0, 0, width, height, bitmapId, words, path, nodes);
}

Node PreviewChunk(const Picture& picture) {
    // Always of even size (rows are padded to four bytes), which matters:
    // the reader steps over top-level chunks without their pad byte.
    Bytes b;
    // Four bytes and the 40-byte header come before the pixels, which therefore start at offset
    // 44.
    b.u32(0).append(InfoHeader(picture)).append(picture.Pixels());
    return Chunk("DISP", b);
}

Bytes PolygonParameters(uint32_t sides, uint32_t step, uint32_t winding, double scaleX,
                        double scaleY, int32_t offsetX, int32_t offsetY) {
    Bytes b;
    b.u32(0).u32(sides).u32(step).u32(winding).f64(scaleX).f64(scaleY).s32(offsetX).s32(offsetY);
    return b;
}

// The record is always filled up to its full size, 88 bytes when wide and 44 otherwise. The fields
// take 28 and 12 of these, and the width is written twice in both forms.
Bytes ParagraphFrame(int version, int32_t width, int32_t height) {
    Bytes b;
    if (Wide(version)) {
        b.s32(0).s32(width).s32(height).s32(1).fill(4).s32(width).s32(0);
        b.fill(88 - b.size());
    } else {
        b.s16(0).s16(static_cast<int16_t>(width)).s16(static_cast<int16_t>(height)).s16(1);
        b.s16(static_cast<int16_t>(width)).s16(0);
        b.fill(44 - b.size());
    }
    return b;
}

// Two coordinates, eight bytes when wide and four otherwise; in the narrow form they must fit 16
// bits.
Bytes TextAnchor(int version, int32_t x, int32_t y) {
    if (Wide(version))
        return Bytes().s32(x).s32(y);
    return Bytes().s16(static_cast<int16_t>(x)).s16(static_cast<int16_t>(y));
}

} // namespace exrec
