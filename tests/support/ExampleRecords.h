#pragma once
// Writers for what a drawing needs beyond the records of ObjectRecords.h and
// DocumentBuilder.h: objects placed by a transform, pictures stored in the
// bitmap table, the preview a drawing keeps of itself, polygon parameters and
// paragraph frame geometry. The example drawings are made with them; tests
// may use them too.
//
//   using namespace exrec;
//   Picture pic = Picture::Filled(32, 32, [](int x, int y) { return Rgb{..}; });
//   Node table = BitmapTable(7, {{5, pic}});
//   Node rect = Placed(7, {.id = 3, .args = {...}}, Move(7, 1000, 2000));
//
// Values are given as stored in the file (lengths in the version's units),
// except where a comment says points. `version` is 5 to 10.
#include "DocumentBuilder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace exrec {

using riff::Bytes;
using riff::Node;

// --- placing objects -----------------------------------------------------------
// x' = a·x + c·y + e, y' = b·x + d·y + f; e and f in file units.
struct Placement {
    double a = 1, c = 0, e = 0;
    double b = 0, d = 1, f = 0;
};
Placement Move(double e, double f);

// An object list like docbuild::Object, with a "trfl" list after the "loda"
// record that places the object.
Node Placed(int version, const docbuild::ObjectSpec& object, const Placement& at);

// A "layr" list like docbuild::Layer with this flags word: bit 3 keeps the
// layer from printing, bit 8 hides it, bit 4 locks it.
Node Layer(int version, std::vector<Node> objects, const std::string& name, uint32_t flags);
constexpr uint32_t kLayerPrinting = 0x00;
constexpr uint32_t kLayerNonPrinting = 0x08;

// --- pictures ----------------------------------------------------------------------
struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

// A 24-bit image as a DIB holds it: rows bottom-up, blue-green-red, each row
// padded to four bytes.
class Picture {
  public:
    Picture() = default;
    Picture(int32_t width, int32_t height);
    // Every pixel from colour(x, y), y counted from the top row.
    static Picture Filled(int32_t width, int32_t height,
                          const std::function<Rgb(int32_t, int32_t)>& colour);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t RowBytes() const { return (3 * width_ + 3) / 4 * 4; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // y counted from the top row; points outside the picture are ignored.
    void Set(int32_t x, int32_t y, Rgb colour);
    Rgb At(int32_t x, int32_t y) const;

  private:
    int32_t width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// The image as the bitmap table stores it: the 56-byte image header (24 bits
// per pixel, no colour table, 2835 pixels per metre) and the pixel rows.
Bytes BitmapImage(const Picture& picture);
// A "bmp " chunk holding the picture under this bitmap id, as the version
// lays it out (versions 6 to 10: a colour image block and no mask).
Node BitmapChunk(int version, uint32_t bitmapId, const Picture& picture);
// A "bmpt" list of such chunks.
Node BitmapTable(int version, const std::vector<std::pair<uint32_t, Picture>>& pictures);
// The geometry argument of a picture object showing the bitmap in a box of
// width × height (file units) with its corner at the origin; versions 6 to
// 10 also give the box as the clipping path.
Bytes PictureGeometry(int version, uint32_t bitmapId, int32_t width, int32_t height);

// The top-level "DISP" chunk: a 4-byte word, then the picture as a DIB
// without file header (40-byte info header, no colour table, the rows).
Node PreviewChunk(const Picture& picture);

// --- geometry arguments ----------------------------------------------------------
// The 40-byte polygon argument: sides, step, winding, the scale of the
// stored segment (1.0 keeps it) and the offset in file units.
Bytes PolygonParameters(uint32_t sides, uint32_t step, uint32_t winding = 1, double scaleX = 1.0,
                        double scaleY = 1.0, int32_t offsetX = 0, int32_t offsetY = 0);
// The geometry of a paragraph frame of one column, width × height, the
// frame hanging down from the origin.
Bytes ParagraphFrame(int version, int32_t width, int32_t height);
// The geometry of an artistic text: its anchor.
Bytes TextAnchor(int version, int32_t x, int32_t y);

} // namespace exrec
