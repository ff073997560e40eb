#include "examples/Showcase.h"

#include "examples/Composer.h"

#include <cmath>

namespace examples {

namespace {

// A letter page, in points.
constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
// The preview: a sixth of the page, 102 × 132 pixels.
constexpr double kPreviewScale = 1.0 / 6;

// Left edge of the content and the four columns of the first row.
constexpr double kLeft = -262;
constexpr double kColumn[4] = {-262, -128, 6, 140};
constexpr double kCell = 122;

using C = Composer;

// What both pages share: the resources and the page decoration.
struct Palette {
    uint32_t sans = 0, serif = 0;
    uint32_t paper = 0, banner = 0, ink = 0, white = 0, muted = 0, pale = 0;
    uint32_t hairline = 0;
};

Palette CommonResources(Composer& c) {
    Palette p;
    p.sans = c.Font("Arial");
    p.serif = c.Font("Times New Roman");
    p.paper = c.Solid(C::Cmyk(2, 2, 8, 0));
    p.banner = c.Solid(C::Cmyk(85, 60, 0, 35));
    p.ink = c.Solid(C::Rgb(29, 53, 87));
    p.white = c.Solid(C::Rgb(255, 255, 255));
    p.muted = c.Solid(C::Rgb(110, 118, 129));
    p.pale = c.Solid(C::Rgb(190, 210, 235));
    StrokeSpec hair;
    hair.width = 1;
    hair.color = C::Rgb(29, 53, 87);
    p.hairline = c.Stroke(hair);
    return p;
}

std::string Subtitle(const Example& e, int page) {
    return "File version " + std::to_string(e.version) + (e.compressed ? ", compressed" : "") +
           ", page " + std::to_string(page) + " of 2";
}

// The background layer of a page: paper, banner, title and footer.
void Decoration(Composer& c, const Palette& p, const Example& e, int page,
                const std::string& title) {
    c.Rect(-290, -380, 580, 760, 16, p.paper, p.hairline);
    c.Rect(-290, 300, 580, 80, 16, p.banner, 0);
    c.Artistic(kLeft, 338, title, {p.sans, 30, p.white});
    c.Artistic(kLeft, 314, Subtitle(e, page), {p.sans, 11, p.pale});
    c.Artistic(kLeft, -366, "Written by cdrexamples with the test fixture builder",
               {p.sans, 8, p.muted});
}

// Eight half waves, each a cubic segment between two points on the axis.
std::vector<CurveNode> Wave(double width, double amplitude, int halves) {
    std::vector<CurveNode> nodes = {{{0, 0}, false}};
    double step = width / halves;
    // Controls at 4/3 of the crest height make the segment peak at the crest.
    double lift = amplitude * 4 / 3;
    for (int k = 0; k < halves; ++k) {
        double x0 = k * step, sign = k % 2 ? -1 : 1;
        // The waves shrink towards the end.
        double h = lift * (1.0 - 0.08 * k) * sign;
        nodes.push_back({{x0 + step / 3, h}, true});
        nodes.push_back({{x0 + 2 * step / 3, h}, true});
        nodes.push_back({{x0 + step, 0}, false});
    }
    return nodes;
}

std::vector<Node> ShapesArtwork(Composer& c, const Palette& p) {
    const TextStyle caption = {p.sans, 10, p.ink};

    // Row 1: rectangles and ellipses with their paint.
    uint32_t linear = c.Linear(90, {{C::Rgb(31, 111, 235), 0}, {C::Rgb(46, 196, 182), 100}});
    uint32_t radial = c.Radial({{C::Rgb(239, 71, 111), 0}, {C::Rgb(255, 209, 102), 100}}, -10, 10);
    uint32_t green = c.Solid(C::Cmyk(60, 0, 70, 0));
    StrokeSpec arcStroke;
    arcStroke.width = 7;
    arcStroke.color = C::Rgb(42, 157, 143);
    arcStroke.cap = 1;
    uint32_t arc = c.Stroke(arcStroke);

    c.Rect(kColumn[0], 150, kCell, 110, 22, linear, p.hairline);
    c.Ellipse(kColumn[1], 150, kCell, 110, radial, p.hairline);
    c.Ellipse(kColumn[2] + 6, 150 + 4, kCell - 12, 102, 0, arc, 30, 300, 0);
    c.Ellipse(kColumn[3], 150, kCell, 110, green, p.hairline, 0, 270, 1);
    c.Artistic(kColumn[0], 128, "Rounded, linear fill", caption);
    c.Artistic(kColumn[1], 128, "Radial gradient", caption);
    c.Artistic(kColumn[2], 128, "Open arc", caption);
    c.Artistic(kColumn[3], 128, "Pie, CMYK fill", caption);

    // Row 2: a curve of many nodes and a star.
    StrokeSpec waveStroke;
    waveStroke.width = 4;
    waveStroke.color = C::Rgb(244, 162, 97);
    waveStroke.cap = 1;
    waveStroke.join = 1;
    c.Curve(kLeft, 20, Wave(262, 45, 8), false, 0, c.Stroke(waveStroke));
    c.Artistic(kLeft, -82, "Curve with 25 nodes", caption);
    uint32_t gold = c.Solid(C::Cmyk(0, 25, 95, 0));
    c.Star(170, 15, 5, 78, 32, gold, p.hairline);
    // Version 5 has no polygons: its star is a curve.
    c.Artistic(kColumn[3] - 20, -82,
               c.Version() >= 6 ? "Star polygon, CMYK fill" : "Star curve, CMYK fill", caption);

    // Row 3: a dashed stroke with arrow heads, and a blend (or, where the
    // version has no blends, a group).
    uint32_t head = c.Arrow(5, 2);
    StrokeSpec dashed;
    dashed.width = 2.5;
    dashed.color = C::Rgb(29, 53, 87);
    dashed.dashes = {{4, 2}};
    dashed.startArrow = head;
    dashed.endArrow = head;
    c.Curve(kLeft + 12, -270,
            {{{0, 0}, false}, {{80, -30}, true}, {{110, 150}, true}, {{200, 110}, false}}, false, 0,
            c.Stroke(dashed));
    c.Artistic(kLeft, -320, "Dashed stroke, arrow heads", caption);

    if (c.Version() >= 7) {
        uint32_t red = c.Solid(C::Rgb(230, 57, 70));
        uint32_t blue = c.Solid(C::Cmyk(70, 30, 0, 10));
        int32_t from = c.Ellipse(10, -290, 44, 44, red, p.hairline);
        int32_t to = c.Ellipse(176, -196, 84, 84, blue, p.hairline);
        c.Blend(from, to, 6);
        c.Artistic(10, -320, "Blend in 6 steps", caption);
    } else {
        uint32_t cyan = c.Solid(C::Cmyk(60, 0, 0, 0));
        uint32_t magenta = c.Solid(C::Cmyk(0, 60, 0, 0));
        uint32_t yellow = c.Solid(C::Cmyk(0, 0, 60, 0));
        c.Ellipse(40, -260, 90, 90, cyan, p.hairline);
        c.Ellipse(100, -260, 90, 90, magenta, p.hairline);
        c.Ellipse(70, -210, 90, 90, yellow, p.hairline);
        c.GroupLast(3);
        c.Artistic(10, -320, "A group of three ellipses", caption);
    }
    return c.TakeLayer();
}

// 32 × 32 pixels: a diagonal sweep of colour, a light disc in the middle and
// a dark square in the top left corner, which shows which way up it is.
exrec::Picture Swatch() {
    return exrec::Picture::Filled(32, 32, [](int32_t x, int32_t y) {
        if (x < 6 && y < 6)
            return Rgb{20, 20, 40};
        double dx = x - 15.5, dy = y - 15.5;
        if (dx * dx + dy * dy < 36)
            return Rgb{250, 250, 240};
        return Rgb{static_cast<uint8_t>(255 * x / 31), static_cast<uint8_t>(80 + 5 * y),
                   static_cast<uint8_t>(255 - 4 * (x + y))};
    });
}

std::vector<Node> TextArtwork(Composer& c, const Palette& p) {
    const TextStyle caption = {p.sans, 10, p.ink};
    // Narrower than the gap to the picture: the width of a line is the
    // reader's guess when the font is not at hand.
    c.Paragraphs(kLeft, 270, 250, 210,
                 {"Paragraph text flows inside its frame and wraps from line to line, so a long "
                  "sentence like this one needs several lines to fit.",
                  "Each paragraph starts on a new line. This frame is 250 points wide, and its "
                  "lines break where the next word no longer fits.",
                  "Artistic text, by contrast, keeps to one line wherever it is placed."},
                 {p.serif, 14, p.ink});

    uint32_t picture = c.Bitmap(Swatch());
    c.Picture(110, 110, 160, 160, picture);
    c.Artistic(110, 90, "Embedded bitmap, 32 x 32", caption);

    uint32_t coral = c.Solid(C::Rgb(239, 71, 111));
    c.Artistic(kLeft, 10, "Artistic text", {p.sans, 48, coral});
    c.Artistic(kLeft + 6, -70, "Turned by 12 degrees", {p.serif, 18, p.ink}, 12);

    // Swatches: three colours given as RGB, three as CMYK.
    const resrec::ColorSpec swatches[6] = {C::Rgb(230, 57, 70),   C::Rgb(42, 157, 143),
                                           C::Rgb(69, 123, 157),  C::Cmyk(100, 0, 0, 0),
                                           C::Cmyk(0, 100, 0, 0), C::Cmyk(0, 0, 100, 0)};
    for (int k = 0; k < 6; ++k)
        c.Rect(kLeft + k * 64 + (k >= 3 ? 24 : 0), -200, 52, 52, 4, c.Solid(swatches[k]),
               p.hairline);
    c.Artistic(kLeft, -222, "RGB colours", caption);
    c.Artistic(kLeft + 3 * 64 + 24, -222, "CMYK colours", caption);

    // The two fonts of the drawing.
    c.Artistic(kLeft, -280, "Arial: the quick brown fox jumps over the lazy dog",
               {p.sans, 14, p.ink});
    c.Artistic(kLeft, -306, "Times New Roman: the quick brown fox jumps over the lazy dog",
               {p.serif, 14, p.ink});
    return c.TakeLayer();
}

} // namespace

const std::vector<Example>& Examples() {
    static const std::vector<Example> list = {
        {"showcase-v5.cdr", 5, false},
        {"showcase-v7.cdr", 7, false},
        {"showcase-v9-compressed.cdr", 9, true},
    };
    return list;
}

riff::Built Showcase(const Example& e) {
    Composer c(e.version);
    Palette p = CommonResources(c);
    Preview preview(kPageWidth, kPageHeight, kPreviewScale);

    c.DrawInto(&preview);
    Decoration(c, p, e, 1,
               e.version >= 7 ? "Shapes, paint and blends" : "Shapes, paint and groups");
    std::vector<Node> background1 = c.TakeLayer();
    std::vector<Node> shapes = ShapesArtwork(c, p);
    c.DrawInto(nullptr);

    Decoration(c, p, e, 2, "Text and pictures");
    std::vector<Node> background2 = c.TakeLayer();
    std::vector<Node> text = TextArtwork(c, p);

    const int v = e.version;
    docbuild::DocumentSpec d;
    d.version = v;
    d.doc = c.DocList();
    // Layers too are stored topmost first.
    auto layer = [v](std::vector<Node> objects, const std::string& name) {
        return exrec::Layer(v, std::move(objects), name, exrec::kLayerPrinting);
    };
    d.masterLayers = std::vector<Node>{layer({}, "Artwork"), layer({}, "Background")};
    d.pages = {{layer(shapes, "Artwork"), layer(background1, "Background")},
               {layer(text, "Artwork"), layer(background2, "Background")}};
    d.pageNames = {"Shapes", "Text"};
    d.before = {exrec::PreviewChunk(preview.Picture())};
    d.compressed = e.compressed;
    return riff::Build(docbuild::Document(d));
}

} // namespace examples
