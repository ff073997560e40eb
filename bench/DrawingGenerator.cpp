#include "bench/DrawingGenerator.h"

#include "bench/RiffFileWriter.h"
#include "support/DocumentBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace bench {

using docbuild::Bytes;
using docbuild::Node;

namespace {

// The layers that hold objects; every page also has the three layers the
// drawing program keeps on the master page.
constexpr int kLayersPerPage = 3;
// The style every styled object takes its fill and outline from.
constexpr uint32_t kStyleId = 10;
// One blend (two shapes and the blend group) per this many objects.
constexpr int64_t kObjectsPerBlend = 2000;

// The "flgs" words of real drawings: the kind of list in the top byte, bit
// 16 on the master page and on the layers it shares with every page, bit 3 on
// the layers that do not print, bit 8 on a hidden one.
constexpr uint32_t kObjectFlags = 0x08000200;
constexpr uint32_t kGroupFlags = 0x10000000;
constexpr uint32_t kLayerFlags = 0x98000000;
constexpr uint32_t kPageFlags = 0x90000000;
constexpr uint32_t kMasterPageFlags = 0x90010000;

struct SharedLayer {
    uint32_t objectType;
    uint32_t flags;
    const char* name;
};
const SharedLayer kSharedLayers[] = {
    {11, 0x9801011A, "Grid"}, {12, 0x9801000A, "Guides"}, {17, 0x98010008, "Desktop"}};

// Node-type bytes as real drawings store them. A subpath starts with an
// open or closed start node; every segment ends with a line or curve node,
// a curve's two control points before it; the node that ends a closed
// subpath has 0x08 in place of 0x04.
constexpr uint8_t kStartOpen = 0x04;
constexpr uint8_t kStartClosed = 0x0C;
constexpr uint8_t kLineTo = 0x44;
constexpr uint8_t kCurveTo = 0x84;
constexpr uint8_t kSmoothCurveTo = 0x94;
constexpr uint8_t kControl = 0xC0;
constexpr uint8_t Closing(uint8_t node) {
    return static_cast<uint8_t>((node & ~0x04) | 0x08);
}

// A polygon stores its first segment on a circle of this radius; its scale
// brings that to the polygon's size.
constexpr double kPolygonUnit = 1e7;

// A small, fixed generator: the same plan always makes the same file.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // In [lo, hi].
    int64_t Range(int64_t lo, int64_t hi) {
        return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Range(0, 99) < percent; }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

  private:
    uint64_t state_;
};

const char* const kWords[] = {"drawing", "layer",  "curve",  "anchor", "colour",  "gradient",
                              "outline", "page",   "text",   "frame",  "blend",   "group",
                              "node",    "stroke", "shape",  "fill",   "arrow",   "style",
                              "guide",   "size",   "corner", "radius", "ellipse", "line"};

class Generator {
  public:
    Generator(const DrawingPlan& plan, RiffFileWriter& out)
        : plan_(plan), v_(plan.version), wide_(plan.version >= 6), random_(plan.seed), out_(out) {
        if (v_ < 5 || v_ > 10)
            throw std::invalid_argument("version must be 5 to 10");
        width_ = wide_ ? 2159000 : 8500;
        height_ = wide_ ? 2794000 : 11000;
        const int64_t n = std::max<int64_t>(plan.objects, 1);
        stats_.pages = 2 + n / 20000;
        stats_.layersPerPage = kLayersPerPage + static_cast<int64_t>(std::size(kSharedLayers));
        solidFills_ = 16 + n / 200;
        fountainFills_ = 4 + n / 2000;
        stats_.fills = solidFills_ + fountainFills_;
        stats_.outlines = 8 + n / 1000;
        // Blend groups exist from version 7 on; their links go in the "doc "
        // list ahead of the pages, so their ids are fixed before the pages
        // are made.
        blends_ = v_ >= 7 ? std::max<int64_t>(1, n / kObjectsPerBlend) : 0;
        if (blends_ * 3 > n / 2)
            blends_ = 0;
    }

    DrawingStats Run() {
        out_.BeginList("RIFF", docbuild::FormType(v_));
        out_.Write(DocList());
        WriteMasterPage();
        const int64_t layers = stats_.pages * kLayersPerPage;
        const int64_t total = std::max<int64_t>(plan_.objects, 0);
        int64_t blendIndex = 0;
        for (int64_t p = 0; p < stats_.pages; ++p) {
            BeginPage();
            for (int l = 0; l < kLayersPerPage; ++l) {
                const int64_t index = p * kLayersPerPage + l;
                int64_t budget = total / layers + (index < total % layers ? 1 : 0);
                out_.BeginList("LIST", "layr");
                out_.Write(objrec::Flgs(kLayerFlags));
                out_.Write(LayerRecord(0, ""));
                // The blends are spread over the layers, three objects each.
                for (;
                     blendIndex < blends_ && blendIndex * layers / blends_ <= index && budget >= 3;
                     ++blendIndex, budget -= 3)
                    WriteBlend(blendIndex);
                while (budget > 0)
                    budget -= WriteItem(budget);
                out_.EndList(); // layr
            }
            out_.EndList(); // gobj
            out_.EndList(); // page
        }
        out_.EndList(); // RIFF
        stats_.bytes = out_.Offset();
        return stats_;
    }

  private:
    // --- ids ------------------------------------------------------------------------
    // Version 5 keeps object ids in 16 bits; a drawing of more objects than
    // that reuses them, as such a file would have to.
    int32_t NextId() {
        int64_t id = nextId_++;
        return wide_ ? static_cast<int32_t>(id) : static_cast<int32_t>(1 + (id - 1) % 32000);
    }
    // Ids of the blends' three objects, above every id NextId hands out.
    int32_t BlendId(int64_t blend, int part) const {
        return static_cast<int32_t>(0x40000000 + blend * 3 + part);
    }

    // --- resources -----------------------------------------------------------------
    resrec::ColorSpec Color(uint64_t k) const {
        resrec::ColorSpec c;
        c.model = 0x50005; // RGB
        c.components = {uint8_t(k * 37), uint8_t(k * 91), uint8_t(k * 13), 0};
        return c;
    }

    Node DocList() {
        std::vector<Node> doc;
        doc.push_back(docbuild::Paper(v_, width_, height_));
        doc.push_back(docbuild::FontTable(v_, {{1, "Body"}, {2, "Heading"}, {3, "Mono"}}));

        std::vector<resrec::OutlineSpec> outlines;
        for (int64_t i = 0; i < stats_.outlines; ++i) {
            resrec::OutlineSpec o;
            o.outlineId = static_cast<uint32_t>(i + 1);
            o.width = static_cast<int32_t>((wide_ ? 2540 : 1) * (1 + i % 12));
            o.stretch = 100;
            o.joinStyle = static_cast<int16_t>(i % 3);
            o.capStyle = static_cast<int16_t>(i % 3);
            o.color = Color(static_cast<uint64_t>(i) * 7 + 3);
            if (i % 5 == 4) {
                o.dashCount = 2;
                o.dashes[0] = {3, 2};
                o.dashes[1] = {1, 2};
            }
            outlines.push_back(o);
        }
        doc.push_back(docbuild::OutlineTable(v_, outlines));

        std::vector<resrec::FillSpec> fills;
        for (int64_t i = 0; i < solidFills_; ++i) {
            resrec::FillSpec f;
            f.fillId = static_cast<uint32_t>(i + 1);
            f.fillType = 1;
            f.color = Color(static_cast<uint64_t>(i));
            fills.push_back(f);
        }
        for (int64_t i = 0; i < fountainFills_; ++i) {
            resrec::FillSpec f;
            f.fillId = static_cast<uint32_t>(solidFills_ + i + 1);
            f.fillType = 2;
            f.gradientType = static_cast<uint32_t>(1 + i % 3);
            f.angle = static_cast<int32_t>((i * 15) % 360 * (wide_ ? 1000000 : 10));
            f.stops.push_back({Color(static_cast<uint64_t>(i) + 100), 0});
            if (i % 2)
                f.stops.push_back({Color(static_cast<uint64_t>(i) + 200), 50});
            f.stops.push_back({Color(static_cast<uint64_t>(i) + 300), 100});
            fills.push_back(f);
        }
        doc.push_back(docbuild::FillTable(v_, fills));

        if (wide_) {
            resrec::StyleSheetSpec sheet;
            sheet.fills = {resrec::SheetIdEntry(1, 1)};
            sheet.outlines = {resrec::SheetIdEntry(1, 1)};
            sheet.styles = {{1, kStyleId, 0, "Graphic", {1, 1}}};
            doc.push_back(docbuild::StyleSheet(v_, sheet));
        } else {
            resrec::StyleRecordSpec style;
            style.styleId = static_cast<int32_t>(kStyleId);
            style.kindByte = 0x70;
            style.arguments = {{resrec::kStyleArgFill, resrec::StyleIdBlock(1)},
                               {resrec::kStyleArgOutline, resrec::StyleIdBlock(1)}};
            doc.push_back(docbuild::StyleTable(v_, {style}));
        }

        std::vector<resrec::LinkSpec> links;
        for (int64_t b = 0; b < blends_; ++b)
            links.push_back({32, {BlendId(b, 0), BlendId(b, 1), BlendId(b, 2), 0}});
        doc.push_back(docbuild::LinkTable(v_, links));

        std::vector<resrec::GuideSpec> guides;
        for (int i = 0; i < 4; ++i) {
            resrec::GuideSpec g;
            g.position = (i + 1) * 1000;
            g.direction = static_cast<uint8_t>(i % 2);
            g.angle = (i % 2) * 90000000;
            g.x = (i + 1) * 254000;
            g.y = (i + 1) * 254000;
            guides.push_back(g);
        }
        doc.push_back(docbuild::GuideTable(v_, guides));
        return riff::List("doc ", std::move(doc));
    }

    // --- page structure ------------------------------------------------------------
    // As in real drawings, only the master page names its layers, and no page
    // record carries a name: the pages take their default names.
    Node LayerRecord(uint32_t objectType, const std::string& name) const {
        std::vector<objrec::Arg> args;
        if (!name.empty())
            args.push_back({1000, docbuild::NameArgument(name)});
        return objrec::Lgob({objrec::Loda(v_, objectType, args)});
    }

    Node EmptyLayer(uint32_t objectType, uint32_t flags, const std::string& name) const {
        return riff::List("layr", {objrec::Flgs(flags), LayerRecord(objectType, name)});
    }

    void WriteMasterPage() {
        std::vector<Node> layers;
        for (const SharedLayer& shared : kSharedLayers)
            layers.push_back(EmptyLayer(shared.objectType, shared.flags, shared.name));
        for (int l = 0; l < kLayersPerPage; ++l)
            layers.push_back(EmptyLayer(0, kLayerFlags, "Layer " + std::to_string(l + 1)));
        out_.Write(riff::List(
            "page", {objrec::Flgs(kMasterPageFlags), riff::List("gobj", std::move(layers))}));
    }

    // Opens a page and its "gobj" list after the shared layers; the layers
    // with objects follow as they are made.
    void BeginPage() {
        out_.BeginList("LIST", "page");
        out_.Write(objrec::Flgs(kPageFlags));
        out_.BeginList("LIST", "gobj");
        for (const SharedLayer& shared : kSharedLayers)
            out_.Write(EmptyLayer(shared.objectType, shared.flags, ""));
    }

    // --- objects ---------------------------------------------------------------------
    Bytes Word(int64_t value) const {
        return wide_ ? Bytes().s32(static_cast<int32_t>(value))
                     : Bytes().s16(static_cast<int16_t>(value));
    }
    int64_t Length(int64_t lo, int64_t hi) { return random_.Range(lo, hi); }

    objrec::Transform Placement() {
        // The page is centred on the origin.
        double e = static_cast<double>(Length(-width_ / 2, width_ / 2));
        double f = static_cast<double>(Length(-height_ / 2, height_ / 2));
        if (random_.Chance(30)) {
            double angle = random_.Unit() * 6.283185307179586;
            double s = 0.5 + random_.Unit();
            return objrec::Matrix(v_, s * std::cos(angle), -s * std::sin(angle), e,
                                  s * std::sin(angle), s * std::cos(angle), f);
        }
        return objrec::Matrix(v_, 1, 0, e, 0, 1, f);
    }

    // Fill and outline: mostly a few popular ones, sometimes the style's,
    // sometimes none.
    void Paint(std::vector<objrec::Arg>& args, bool fillable) {
        if (random_.Chance(5)) {
            args.push_back(
                {200, wide_ ? objrec::U32(kStyleId) : Bytes().s16(static_cast<int16_t>(kStyleId))});
            return;
        }
        if (fillable && !random_.Chance(10)) {
            int64_t fill = random_.Chance(60) ? random_.Range(1, std::min<int64_t>(8, stats_.fills))
                                              : random_.Range(1, stats_.fills);
            args.push_back({20, objrec::U32(static_cast<uint32_t>(fill))});
        }
        if (!random_.Chance(25)) {
            int64_t outline =
                random_.Chance(60) ? random_.Range(1, 3) : random_.Range(1, stats_.outlines);
            args.push_back({10, objrec::U32(static_cast<uint32_t>(outline))});
        }
    }

    // `chunks` (the text) follow the "lgob" list, where real drawings keep
    // them.
    Node Shape(int32_t id, uint32_t type, std::vector<objrec::Arg> args,
               std::vector<Node> chunks = {}) {
        std::vector<Node> children = {objrec::Spnd(v_, id), objrec::Flgs(kObjectFlags)};
        children.push_back(
            objrec::Lgob({objrec::Loda(v_, type, args), objrec::Trfl(v_, {Placement()})}));
        for (Node& c : chunks)
            children.push_back(std::move(c));
        return riff::List("obj ", std::move(children));
    }

    Node Group(int32_t id, std::vector<Node> members, uint32_t type = 0,
               std::vector<objrec::Arg> args = {}) {
        std::vector<Node> children = {objrec::Spnd(v_, id), objrec::Flgs(kGroupFlags),
                                      objrec::Lgob({objrec::Loda(v_, type, args)})};
        for (Node& m : members)
            children.push_back(std::move(m));
        return riff::List("grp ", std::move(children));
    }

    Node Rectangle(int32_t id) {
        int64_t w = Length(width_ / 60, width_ / 6), h = Length(height_ / 60, height_ / 6);
        int64_t r = random_.Chance(30) ? Length(0, std::min(w, h) / 4) : 0;
        std::vector<objrec::Arg> args = {
            {30, objrec::Rectangle(v_, int32_t(w), int32_t(h), int32_t(r))}};
        Paint(args, true);
        return Shape(id, 1, std::move(args));
    }

    Node Ellipse(int32_t id) {
        int64_t w = Length(width_ / 60, width_ / 6), h = Length(height_ / 60, height_ / 6);
        int32_t start = 0, end = 0, kind = 0;
        if (random_.Chance(20)) {
            int64_t full = wide_ ? 360000000 : 3600;
            start = static_cast<int32_t>(Length(0, full / 2));
            end = static_cast<int32_t>(Length(full / 2, full));
            kind = static_cast<int32_t>(random_.Range(1, 2));
        }
        std::vector<objrec::Arg> args = {
            {30, objrec::Ellipse(v_, int32_t(w), int32_t(h), start, end, kind)}};
        Paint(args, true);
        return Shape(id, 2, std::move(args));
    }

    objrec::Point Near(int64_t span) {
        return {static_cast<int32_t>(Length(-span, span)),
                static_cast<int32_t>(Length(-span, span))};
    }

    // One to three subpaths of straight and curved segments, all open or all
    // closed; a closed subpath ends on its first point.
    Node Curve(int32_t id, int64_t segments) {
        const bool closed = random_.Chance(60);
        const int64_t span = width_ / 5;
        const int64_t subpaths = segments >= 12 && random_.Chance(20) ? random_.Range(2, 3) : 1;
        std::vector<objrec::Point> points;
        std::vector<uint8_t> nodes;
        for (int64_t sub = 0; sub < subpaths; ++sub) {
            const int64_t count = segments / subpaths + (sub < segments % subpaths ? 1 : 0);
            const objrec::Point first = Near(span);
            ++stats_.subpaths;
            stats_.segments += count;
            points.push_back(first);
            nodes.push_back(closed ? kStartClosed : kStartOpen);
            for (int64_t s = 0; s < count; ++s) {
                uint8_t end = kLineTo;
                if (random_.Chance(60)) {
                    points.push_back(Near(span));
                    points.push_back(Near(span));
                    nodes.insert(nodes.end(), {kControl, kControl});
                    end = random_.Chance(30) ? kSmoothCurveTo : kCurveTo;
                }
                const bool closes = closed && s + 1 == count;
                points.push_back(closes ? first : Near(span));
                nodes.push_back(closes ? Closing(end) : end);
            }
        }
        std::vector<objrec::Arg> args = {{30, objrec::Curve(v_, points, nodes)}};
        Paint(args, closed);
        ++stats_.curves;
        return Shape(id, 3, std::move(args));
    }

    // A curve of one straight segment, which the reader makes a line.
    Node Line(int32_t id) {
        const int64_t span = width_ / 5;
        std::vector<objrec::Arg> args = {
            {30, objrec::Curve(v_, {Near(span), Near(span)}, {kStartOpen, kLineTo})}};
        Paint(args, false);
        ++stats_.lines;
        return Shape(id, 3, std::move(args));
    }

    // A regular polygon or a star: the first segment, from one corner over
    // the middle of the side (or the star's inner corner) to the next, on the
    // unit circle, and the parameters that repeat and scale it.
    Node Polygon(int32_t id) {
        const int64_t sides = random_.Range(3, 12);
        const double step = 6.283185307179586 / static_cast<double>(sides);
        const double inner = random_.Chance(30) ? 0.5 : std::cos(step / 2);
        auto at = [](double radius, double angle) {
            return objrec::Point{
                static_cast<int32_t>(std::lround(kPolygonUnit * radius * std::sin(angle))),
                static_cast<int32_t>(std::lround(kPolygonUnit * radius * std::cos(angle)))};
        };
        std::vector<objrec::Point> points = {at(1, 0), at(inner, step / 2), at(1, step)};
        const double scale = static_cast<double>(Length(width_ / 40, width_ / 10)) / kPolygonUnit;
        Bytes parameters;
        parameters.u32(1).u32(static_cast<uint32_t>(sides)).u32(1).u32(1);
        parameters.f64(scale).f64(scale).s32(0).s32(0);
        std::vector<objrec::Arg> args = {
            {30, objrec::Polygon(points, {kStartOpen, kLineTo, kLineTo})}, {11000, parameters}};
        Paint(args, true);
        ++stats_.polygons;
        return Shape(id, 20, std::move(args));
    }

    std::string Words(int64_t lo, int64_t hi) {
        std::string s;
        for (int64_t n = random_.Range(lo, hi); n > 0; --n) {
            if (!s.empty())
                s += ' ';
            s += kWords[random_.Range(0, std::size(kWords) - 1)];
        }
        return s;
    }

    Node TextChunk(const std::vector<uint32_t>& frames, int paragraphs, int64_t lo, int64_t hi) {
        std::vector<objrec::TextFrame> list;
        for (uint32_t frameId : frames) {
            objrec::TextFrame f;
            f.id = frameId;
            list.push_back(f);
        }
        // Versions 5 and 6 give every character an attribute set (the first);
        // later versions leave the characters to the paragraph's style.
        objrec::AttribValues set;
        set.fontId = 1;
        set.size = static_cast<int32_t>(wide_ ? 84667 : 333); // 24 points
        std::vector<objrec::TextParagraph> text;
        for (int i = 0; i < paragraphs; ++i) {
            objrec::TextParagraph p;
            if (v_ == 5)
                p.attrSets = {objrec::AttribSet5(set)};
            else if (v_ == 6)
                p.attrSets = {objrec::AttribSet6(set)};
            p.chars = objrec::Chars(Words(lo, hi));
            text.push_back(std::move(p));
        }
        return riff::Chunk("txsm", objrec::TextData(v_, list, text));
    }

    Node ArtisticText(int32_t id) {
        std::vector<objrec::Arg> args = {{30, Bytes().append(Word(0)).append(Word(0))}};
        Paint(args, true);
        ++stats_.texts;
        return Shape(id, 4, std::move(args), {TextChunk({static_cast<uint32_t>(id)}, 1, 1, 6)});
    }

    // A paragraph frame: its size and one column.
    Bytes FrameGeometry() const {
        Bytes b;
        if (wide_)
            b.s32(0).s32(width_ / 3).s32(height_ / 6).s32(1).fill(4).s32(width_ / 3).fill(64);
        else
            b.s16(0)
                .s16(int16_t(width_ / 3))
                .s16(int16_t(height_ / 6))
                .s16(1)
                .s16(int16_t(width_ / 3))
                .fill(34);
        return b;
    }

    // Frames that one story flows through; the first frame carries the text.
    int64_t WriteFrames(std::vector<Node>& out, int64_t count) {
        std::vector<int32_t> ids;
        for (int64_t i = 0; i < count; ++i)
            ids.push_back(NextId());
        std::vector<uint32_t> frames(ids.begin(), ids.end());
        for (int64_t i = 0; i < count; ++i) {
            std::vector<objrec::Arg> args = {{30, FrameGeometry()}};
            std::vector<Node> chunks;
            if (i == 0)
                chunks.push_back(TextChunk(frames, int(random_.Range(1, 4)), 8, 40));
            out.push_back(Shape(ids[size_t(i)], 6, std::move(args), std::move(chunks)));
            ++stats_.texts;
        }
        return count;
    }

    Node Lens(int32_t id) {
        std::vector<objrec::Arg> args = {
            {30, objrec::Rectangle(v_, int32_t(width_ / 8), int32_t(height_ / 8), 0)},
            {8000, docbuild::LensArgument(v_, 1, {Color(uint64_t(id))})}};
        Paint(args, true);
        return Shape(id, 1, std::move(args));
    }

    // One object that is not a group.
    Node Leaf() {
        const int32_t id = NextId();
        const int64_t r = random_.Range(0, 99);
        if (r < 28)
            return Rectangle(id);
        if (r < 42)
            return Ellipse(id);
        if (r < 72)
            return Curve(id, random_.Chance(15) ? random_.Range(60, 200) : random_.Range(3, 40));
        if (r < 80)
            return Line(id);
        if (r < 85 && wide_)
            return Polygon(id);
        if (r < 95)
            return ArtisticText(id);
        if (r < 97)
            return Lens(id);
        return Rectangle(id);
    }

    // Items of at most `budget` objects into `out`; returns the objects made.
    int64_t Items(std::vector<Node>& out, int64_t budget, int depth) {
        const int64_t r = random_.Range(0, 99);
        if (budget >= 3 && r < (depth == 0 ? 8 : 25) && depth < 3) {
            const int32_t id = NextId();
            int64_t members = std::min<int64_t>(random_.Range(2, 6), budget - 1);
            std::vector<Node> children;
            int64_t made = 1;
            while (members > 0 && made < budget) {
                int64_t n = Items(children, std::min(members, budget - made), depth + 1);
                made += n;
                members -= n;
            }
            out.push_back(Group(id, std::move(children)));
            ++stats_.groups;
            return made;
        }
        if (budget >= 2 && depth == 0 && r < 11)
            return WriteFrames(out, std::min<int64_t>(random_.Range(2, 3), budget));
        out.push_back(Leaf());
        return 1;
    }

    int64_t WriteItem(int64_t budget) {
        std::vector<Node> nodes;
        int64_t made = Items(nodes, budget, 0);
        for (const Node& n : nodes)
            out_.Write(n);
        stats_.objects += made;
        return made;
    }

    void WriteBlend(int64_t blend) {
        std::vector<objrec::Arg> args = {
            {30, objrec::Rectangle(v_, int32_t(width_ / 10), int32_t(height_ / 10), 0)}};
        Paint(args, true);
        out_.Write(Shape(BlendId(blend, 1), 1, args));
        out_.Write(Shape(BlendId(blend, 2), 1, args));
        out_.Write(Group(BlendId(blend, 0), {}, 7,
                         {{3000, docbuild::BlendArgument(int16_t(random_.Range(3, 20)))}}));
        stats_.objects += 3;
        ++stats_.blends;
    }

    const DrawingPlan plan_;
    const int v_;
    const bool wide_;
    Random random_;
    RiffFileWriter& out_;
    int64_t width_ = 0, height_ = 0;
    int64_t solidFills_ = 0, fountainFills_ = 0, blends_ = 0;
    int64_t nextId_ = 1;
    DrawingStats stats_;
};

} // namespace

DrawingStats WriteDrawing(const DrawingPlan& plan, const std::string& path) {
    RiffFileWriter out(path);
    DrawingStats stats = Generator(plan, out).Run();
    out.Close();
    return stats;
}

} // namespace bench
