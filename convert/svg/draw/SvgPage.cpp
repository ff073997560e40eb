// Assembling one SVG document per regular spread.
//
// The page group maps the drawing's frame to SVG once: x + origin.x, and y
// turned downwards about the origin. Inside it every shape keeps its own
// matrix as its transform; groups nest their members in their own matrix.
//
// Effects. A transparency lens becomes the shape's opacity (its opacity
// percentage), a colour lens the nearest blend mode (mix-blend-mode): the
// brightening and colour-adding lenses screen, the colour-limit lens
// multiplies, inversion is a difference, the greyscale and colour-map lenses
// take the colour blend; magnify, fish-eye and wireframe lenses cannot be
// shown in SVG and leave only the shape's outline. A power clip draws its
// shape's fill, then its content clipped by the shape, then the shape's
// outline. Blend steps (SvgBlend.cpp) are drawn just before the blend's end
// that is drawn last, so that they lie between the two ends. Text wrap has
// no visual effect.
#include "convert/svg/draw/SvgPage.h"

#include "convert/picture/Base64.h"
#include "convert/svg/draw/SvgBlend.h"
#include "convert/svg/draw/SvgGeometry.h"
#include "convert/svg/draw/SvgWriter.h"
#include "convert/svg/model/SvgValues.h"
#include "convert/svg/scene/SvgScene.h"
#include "convert/svg/text/SvgTextSetter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace convert {

namespace {
constexpr int kMaxDepth = 64;

struct LensLook {
    double opacity = 1;
    std::string blend;
    bool fill = true;
};

LensLook LensOf(const SvgElement& transparency) {
    LensLook look;
    int mode = SvgEnumCode(transparency, kTransparencyMode).value_or(0);
    double percent = SvgPercentNumber(transparency, kOpacity).value_or(100);
    double opacity = std::clamp(percent / 100, 0.0, 1.0);
    switch (mode) {
    case 0:
        look.opacity = opacity;
        break;
    case 2:
        look.blend = "screen";
        break;
    case 1:
    case 3: // the colour-limit lens
        look.blend = "multiply";
        break;
    case 6:
        look.blend = "difference";
        break;
    case 4:
    case 7:
    case 9:
        look.blend = "color";
        break;
    case 5:
    case 8:
    case 10:
        look.fill = false;
        break;
    default:
        break;
    }
    return look;
}

const SvgElement* ChildOfType(const SvgElement& e, SvgType type) {
    for (const SvgElement& c : SvgChildren(e))
        if (SvgIs(c, type))
            return &c;
    return nullptr;
}

bool IsShape(SvgType t) {
    return t == SvgType::Rectangle || t == SvgType::Ellipse || t == SvgType::Line ||
           t == SvgType::Bezier || t == SvgType::Polygon;
}

class PageRenderer {
  public:
    PageRenderer(const SvgScene& scene, const SvgOptions& options, SvgWarnings& warnings)
        : scene_(scene), options_(options), painter_(scene, defs_, warnings),
          text_(scene, painter_, options.charset, options.textAsPaths) {
        frame_ = {1, 0, 0, -1, scene.origin.x, scene.pageHeight - scene.origin.y};
        for (const SvgElement* blend : scene.Blends()) {
            SvgIdList ends = SvgRefList(*blend, kBlendIdRefList);
            if (ends.size() == 2)
                blendsAt_[std::max(ends[0], ends[1])].push_back(blend);
        }
    }

    void Render(const SvgSpread& spread, std::string& out) {
        spread_ = &spread;
        // The page is one buffer: the head, then the body drawn into it (the
        // drawing fills the defs), then the defs go in between, shifting the
        // body within the buffer once.
        double width = scene_.pageWidth * scene_.pagesPerSpread, height = scene_.pageHeight;
        std::string title = scene_.source;
        if (!spread.name.empty())
            title += (title.empty() ? "" : " - ") + spread.name;
        out.clear();
        out.reserve(size_t(8) << 20);
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\"";
        SvgAppendAttr(out, "width", SvgNumber(width) + "pt");
        SvgAppendAttr(out, "height", SvgNumber(height) + "pt");
        SvgAppendAttr(out, "viewBox", "0 0 " + SvgNumber(width) + " " + SvgNumber(height));
        out += ">\n";
        if (!title.empty()) {
            out += "<title>";
            SvgAppendEscaped(out, title);
            out += "</title>\n";
        }
        const size_t defsAt = out.size();

        out += "<g id=\"page\"";
        SvgAppendAttr(out, "transform", frame_);
        out += ">\n";
        size_t master = out.size();
        out += "<g id=\"master\">\n";
        size_t masterItems = out.size();
        Items(scene_.MasterItems(), out);
        if (out.size() == masterItems)
            out.resize(master);
        else
            out += "</g>\n";
        Items(spread.items, out);
        out += "</g>\n</svg>\n";
        defs_.InsertInto(out, defsAt);
    }

  private:
    bool Hidden(const SvgElement& e) const {
        if (options_.allLayers)
            return false;
        auto layer = SvgRef(e, kLayer);
        if (!layer)
            return false;
        // A page is drawn as the drawing program shows it: every layer that
        // is visible there, printing or not (templates keep their artwork on
        // a non-printing "Design" layer). Guides are no drawables at all;
        // the desktop lies beside the pages.
        const SvgLayerState state = scene_.Layer(*layer, spread_);
        return !state.visible || state.desktop;
    }

    // Buffers for markup that is made before it can go where it belongs
    // (defs must be numbered in drawing order), reused from element to
    // element.
    std::string TakeScratch() {
        if (scratch_.empty())
            return std::string();
        std::string s = std::move(scratch_.back());
        scratch_.pop_back();
        s.clear();
        return s;
    }
    void GiveBack(std::string&& s) { scratch_.push_back(std::move(s)); }

    // Items grouped by their layer, in delivery order, appended to out. A
    // layer's group is opened before its first item is drawn and taken back
    // when the item draws nothing.
    void Items(const std::vector<const SvgElement*>& items, std::string& out) {
        std::optional<uint64_t> current;
        bool open = false;
        for (const SvgElement* e : items) {
            uint64_t id = SvgElementId(*e);
            if (scene_.Owned(id) || Hidden(*e))
                continue;
            auto layer = SvgRef(*e, kLayer);
            const size_t before = out.size();
            const bool opens = !open || layer != current;
            if (opens) {
                if (open)
                    out += "</g>\n";
                out += "<g class=\"layer\">";
                if (layer) {
                    std::string name = scene_.Layer(*layer, spread_).name;
                    if (!name.empty()) {
                        out += "<title>";
                        SvgAppendEscaped(out, name);
                        out += "</title>";
                    }
                }
                out += "\n";
            }
            const size_t drawnFrom = out.size();
            Draw(*e, 0, out);
            if (out.size() == drawnFrom) {
                out.resize(before);
                continue;
            }
            if (opens) {
                current = layer;
                open = true;
            }
        }
        if (open)
            out += "</g>\n";
    }

    void Draw(const SvgElement& e, int depth, std::string& out) {
        uint64_t id = SvgElementId(e);
        if (depth > kMaxDepth || std::find(drawing_.begin(), drawing_.end(), id) != drawing_.end())
            return;
        drawing_.push_back(id);
        BlendsBefore(id, out);
        const SvgType type = SvgTypeOf(e);
        if (IsShape(type))
            DrawShape(e, depth, out);
        else if (type == SvgType::Group || type == SvgType::CompositePath)
            DrawGroup(e, depth, out);
        else if (type == SvgType::ClipGroup)
            DrawClip(e, depth, out);
        else if (type == SvgType::Picture)
            DrawPicture(e, out);
        else if (type == SvgType::TextLocation)
            DrawArtistic(e, depth, out);
        else if (type == SvgType::Text || type == SvgType::TextPath)
            // Named for itself (a group's member): drawn with the shape that
            // holds it.
            if (const SvgElement* holder = scene_.Parent(id); holder && IsShape(SvgTypeOf(*holder)))
                Draw(*holder, depth + 1, out);
        drawing_.pop_back();
    }

    void DrawById(uint64_t id, int depth, std::string& out) {
        if (const SvgElement* e = scene_.Find(id))
            Draw(*e, depth + 1, out);
    }

    // The element of a shape, with the paint asked for.
    void ShapeMarkup(const SvgElement& e, const SvgShapeGeometry& g, const SvgAffine& m,
                     const SvgFill& fill, const SvgStroke& stroke, bool withId, std::string& out) {
        bool open = false;
        for (const SvgSubPath& s : g.path.subpaths)
            open = open || !s.closed;
        double w = g.box.Width(), h = g.box.Height();
        bool rectangle = g.kind == SvgShapeGeometry::kRectangle && w > 0 && h > 0;
        bool ellipse = !rectangle && g.kind == SvgShapeGeometry::kEllipse && w > 0 && h > 0;
        out += rectangle ? "<rect" : ellipse ? "<ellipse" : "<path";
        if (withId)
            AppendElementAttr(e, out);
        if (rectangle) {
            SvgAppendAttr(out, "x", g.box.x0);
            SvgAppendAttr(out, "y", g.box.y0);
            SvgAppendAttr(out, "width", w);
            SvgAppendAttr(out, "height", h);
            double radius = std::min(g.radius, std::min(w, h) / 2);
            if (radius > 0) {
                SvgAppendAttr(out, "rx", radius);
                SvgAppendAttr(out, "ry", radius);
            }
        } else if (ellipse) {
            SvgPoint c = g.box.Centre();
            SvgAppendAttr(out, "cx", c.x);
            SvgAppendAttr(out, "cy", c.y);
            SvgAppendAttr(out, "rx", w / 2);
            SvgAppendAttr(out, "ry", h / 2);
        } else {
            SvgAppendAttr(out, "d", g.path);
        }
        if (!m.IsIdentity())
            SvgAppendAttr(out, "transform", m);
        painter_.AppendFill(out, fill, m, g.path, g.evenOdd);
        const bool onPage = SvgPainter::StrokeOnPage(stroke, m);
        static const SvgStroke kNoStroke;
        painter_.AppendStroke(out, onPage ? kNoStroke : stroke, m, open);
        out += "/>\n";
        if (onPage)
            painter_.AppendPageStroke(out, g.path, m, stroke, open);
    }

    static void AppendElementAttr(const SvgElement& e, std::string& out) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, SvgElementId(e)).ptr;
        out += " id=\"e";
        out.append(digits, size_t(end - digits));
        out += '"';
    }
    static void AppendClipOpen(const std::string& clipId, std::string& out) {
        out += "<g clip-path=\"url(#";
        SvgAppendEscaped(out, clipId);
        out += ")\">\n";
    }

    void DrawShape(const SvgElement& e, int depth, std::string& out) {
        // One geometry for each shape being drawn (a power clip's content
        // is drawn inside its shape), its path's room kept from shape to
        // shape.
        if (shapesDrawn_ == shapes_.size())
            shapes_.push_back(std::make_unique<SvgShapeGeometry>());
        SvgShapeGeometry& g = *shapes_[shapesDrawn_];
        struct Nested {
            size_t& n;
            explicit Nested(size_t& count) : n(++count) {}
            ~Nested() { --n; }
        } nested(shapesDrawn_);
        SvgGeometryOf(e, g);
        SvgAffine m = SvgMatrix(e, kTransformationMatrix).value_or(SvgAffine());
        // The texts are made first (their paint is numbered first) and go
        // after the shape.
        std::string texts = TakeScratch();
        ChildTexts(e, g, m, texts);
        if (g.kind == SvgShapeGeometry::kNone || g.path.Empty()) {
            out += texts;
            GiveBack(std::move(texts));
            return;
        }
        // The painter keeps what it resolved for the document: referred to,
        // not copied.
        static const SvgFill kNoFill;
        static const SvgStroke kNoStroke;
        const SvgFill* fill = g.fillable ? &painter_.Fill(SvgRef(e, kFillId)) : &kNoFill;
        const SvgStroke& stroke = painter_.Stroke(SvgRef(e, kStrokeId));
        LensLook look;
        if (const SvgElement* lens = ChildOfType(e, SvgType::Transparency))
            look = LensOf(*lens);
        if (!look.fill)
            fill = &kNoFill;

        const SvgElement* clip = ChildOfType(e, SvgType::ClipGroup);
        auto content = clip ? SvgRef(*clip, kContentIdRef) : std::nullopt;
        // A power clip's content is drawn before the shape is painted, so
        // that what it defines comes first, as the shape is drawn first.
        std::string inside = TakeScratch();
        std::string clipId;
        if (content) {
            clipId = ClipPathFor(e, depth);
            DrawById(*content, depth, inside);
        }
        const bool clipped = !clipId.empty() && !inside.empty();
        const bool wrapped = look.opacity < 1 || !look.blend.empty();
        if (wrapped) {
            out += "<g";
            if (look.opacity < 1)
                SvgAppendAttr(out, "opacity", look.opacity);
            if (!look.blend.empty())
                SvgAppendAttr(out, "style", "mix-blend-mode:" + look.blend);
            out += ">\n";
        }
        if (!clipped) {
            ShapeMarkup(e, g, m, *fill, stroke, true, out);
        } else {
            ShapeMarkup(e, g, m, *fill, kNoStroke, true, out);
            AppendClipOpen(clipId, out);
            out += inside;
            out += "</g>\n";
            if (stroke.present)
                ShapeMarkup(e, g, m, kNoFill, stroke, false, out);
        }
        if (wrapped)
            out += "</g>\n";
        out += texts;
        GiveBack(std::move(inside));
        GiveBack(std::move(texts));
    }

    // The texts a shape holds: paragraph text in its frame, text on its path.
    void ChildTexts(const SvgElement& e, const SvgShapeGeometry& g, const SvgAffine& m,
                    std::string& out) {
        for (const SvgElement& c : SvgChildren(e)) {
            const SvgType t = SvgTypeOf(c);
            if (t == SvgType::Text) {
                text_.FrameText(c, e, out);
            } else if (t == SvgType::TextPath) {
                std::string markup = text_.PathText(c, g.path.Transformed(frame_ * m));
                if (!markup.empty()) {
                    out += "<g";
                    SvgAppendAttr(out, "transform", frame_.Inverse());
                    out += ">\n";
                    out += markup;
                    out += "</g>\n";
                }
            }
        }
    }

    void DrawGroup(const SvgElement& e, int depth, std::string& out) {
        SvgAffine m = SvgMatrix(e, kTransformationMatrix).value_or(SvgAffine());
        const size_t start = out.size();
        out += "<g";
        AppendElementAttr(e, out);
        if (!m.IsIdentity())
            SvgAppendAttr(out, "transform", m);
        out += ">\n";
        const size_t body = out.size();
        for (uint64_t member : SvgRefList(e, kIdRefList))
            DrawById(member, depth, out);
        if (SvgIs(e, SvgType::CompositePath))
            if (const SvgElement* clip = ChildOfType(e, SvgType::ClipGroup))
                if (auto content = SvgRef(*clip, kContentIdRef)) {
                    std::string clipId = ClipPathFor(e, depth, true);
                    if (clipId.empty()) {
                        DrawById(*content, depth, out);
                    } else {
                        const size_t open = out.size();
                        AppendClipOpen(clipId, out);
                        const size_t inside = out.size();
                        DrawById(*content, depth, out);
                        if (out.size() == inside)
                            out.resize(open);
                        else
                            out += "</g>\n";
                    }
                }
        if (out.size() == body)
            out.resize(start);
        else
            out += "</g>\n";
    }

    void DrawClip(const SvgElement& e, int depth, std::string& out) {
        auto content = SvgRef(e, kContentIdRef);
        auto clipping = SvgRef(e, kClippingPathIdRef);
        if (!content)
            return;
        // The content is drawn first and its outline numbered after it; the
        // group that clips it then goes in front of it.
        const size_t start = out.size();
        DrawById(*content, depth, out);
        if (out.size() == start)
            return;
        const SvgElement* shape = clipping ? scene_.Find(*clipping) : nullptr;
        std::string clipId = shape ? ClipPathFor(*shape, depth) : std::string();
        if (clipId.empty())
            return;
        std::string open = TakeScratch();
        open += "<g";
        AppendElementAttr(e, open);
        open += " clip-path=\"url(#";
        SvgAppendEscaped(open, clipId);
        open += ")\">\n";
        out.insert(start, open);
        out += "</g>\n";
        GiveBack(std::move(open));
    }

    // A <clipPath> of the outline of e (a shape, or the members of a group)
    // in the space e is drawn in; "" when e has no outline. membersOnly: the
    // group's own matrix is already applied around the reference.
    std::string ClipPathFor(const SvgElement& e, int depth, bool membersOnly = false) {
        std::string shapes = TakeScratch();
        if (membersOnly) {
            for (uint64_t member : SvgRefList(e, kIdRefList))
                if (const SvgElement* m = scene_.Find(member))
                    ClipShapes(*m, SvgAffine(), shapes, depth + 1);
        } else {
            ClipShapes(e, SvgAffine(), shapes, depth);
        }
        if (shapes.empty()) {
            GiveBack(std::move(shapes));
            return std::string();
        }
        std::string id = defs_.NewId("clip");
        std::string def = TakeScratch();
        def += "<clipPath";
        SvgAppendAttr(def, "id", id);
        SvgAppendAttr(def, "clipPathUnits", "userSpaceOnUse");
        def += ">";
        def += shapes;
        def += "</clipPath>";
        defs_.Add(def);
        GiveBack(std::move(def));
        GiveBack(std::move(shapes));
        return id;
    }

    void ClipShapes(const SvgElement& e, const SvgAffine& outer, std::string& out, int depth) {
        if (depth > kMaxDepth)
            return;
        const SvgType type = SvgTypeOf(e);
        SvgAffine m = outer * SvgMatrix(e, kTransformationMatrix).value_or(SvgAffine());
        if (IsShape(type)) {
            SvgShapeGeometry g = SvgGeometryOf(e);
            if (g.path.Empty())
                return;
            out += "<path";
            SvgAppendAttr(out, "d", g.path);
            if (!m.IsIdentity())
                SvgAppendAttr(out, "transform", m);
            if (g.evenOdd)
                SvgAppendAttr(out, "clip-rule", "evenodd");
            out += "/>";
        } else if (type == SvgType::Group || type == SvgType::CompositePath) {
            for (uint64_t member : SvgRefList(e, kIdRefList))
                if (const SvgElement* c = scene_.Find(member); c && c != &e)
                    ClipShapes(*c, m, out, depth + 1);
        } else if (type == SvgType::ClipGroup) {
            if (auto clip = SvgRef(e, kClippingPathIdRef))
                if (const SvgElement* c = scene_.Find(*clip))
                    ClipShapes(*c, outer, out, depth + 1);
        } else if (type == SvgType::Picture) {
            auto box = SvgRectangle(e, kBoundingBox);
            if (!box)
                return;
            double w = std::fabs(box->second.x - box->first.x);
            double h = std::fabs(box->second.y - box->first.y);
            double x = std::min(box->first.x, box->second.x);
            SvgPath rect = SvgRectanglePath(SvgBox{x, -h, x + w, 0, false}, 0);
            out += "<path";
            SvgAppendAttr(out, "d", rect);
            SvgAppendAttr(out, "transform", m);
            out += "/>";
        }
    }

    void DrawPicture(const SvgElement& e, std::string& out) {
        const std::string* png = SvgPicturePng(e, kImageFile);
        auto box = SvgRectangle(e, kBoundingBox);
        if (!png || !box) {
            painter_.Warnings().Warn("picture", "a picture without readable image data is "
                                                "left out");
            return;
        }
        double w = std::fabs(box->second.x - box->first.x);
        double h = std::fabs(box->second.y - box->first.y);
        if (w <= 0 || h <= 0)
            return;
        double x = std::min(box->first.x, box->second.x);
        // Pictures hang down from their top edge; the matrix lifts them.
        SvgAffine m =
            SvgMatrix(e, kTransformationMatrix).value_or(SvgAffine()) * SvgAffine::Scaling(1, -1);
        out += "<image";
        AppendElementAttr(e, out);
        SvgAppendAttr(out, "x", x);
        SvgAppendAttr(out, "y", 0.0);
        SvgAppendAttr(out, "width", w);
        SvgAppendAttr(out, "height", h);
        SvgAppendAttr(out, "preserveAspectRatio", "none");
        SvgAppendAttr(out, "transform", m);
        // Base64 needs no escaping.
        out += " xlink:href=\"data:image/png;base64,";
        AppendBase64(out, png->data(), png->size());
        out += "\"/>\n";
    }

    void DrawArtistic(const SvgElement& e, int depth, std::string& out) {
        text_.ArtisticText(e, out);
        // A clip attached to artistic text: its content is still shown.
        if (const SvgElement* clip = ChildOfType(e, SvgType::ClipGroup))
            if (auto content = SvgRef(*clip, kContentIdRef))
                DrawById(*content, depth, out);
    }

    // The steps of the blends whose later end is id.
    void BlendsBefore(uint64_t id, std::string& out) {
        auto it = blendsAt_.find(id);
        if (it == blendsAt_.end())
            return;
        for (const SvgElement* blend : it->second) {
            SvgIdList ends = SvgRefList(*blend, kBlendIdRefList);
            auto a = BlendEnd(ends[0]), b = BlendEnd(ends[1]);
            if (!a || !b)
                continue;
            int steps =
                int(std::clamp<int64_t>(SvgInteger(*blend, kBlendSteps).value_or(0), 0, 999));
            double rotation = double(SvgInteger(*blend, kRotation).value_or(0));
            std::optional<SvgPath> along;
            if (auto pathId = SvgRef(*blend, kPathIdRef))
                if (const SvgElement* p = scene_.Find(*pathId); p && IsShape(SvgTypeOf(*p)))
                    along = SvgGeometryOf(*p).path.Transformed(
                        SvgMatrix(*p, kTransformationMatrix).value_or(SvgAffine()));
            const size_t start = out.size();
            out += "<g id=\"blend-";
            out += std::to_string(SvgElementId(*blend));
            out += "\">\n";
            const size_t body = out.size();
            for (const SvgBlendShape& s :
                 SvgBlendSteps(*a, *b, steps, rotation, along ? &*along : nullptr)) {
                out += "<path";
                SvgAppendAttr(out, "d", s.path);
                painter_.AppendFill(out, s.fill, SvgAffine(), s.path, s.evenOdd);
                painter_.AppendStroke(out, s.stroke, SvgAffine(), false);
                out += "/>\n";
            }
            if (out.size() == body)
                out.resize(start);
            else
                out += "</g>\n";
        }
    }

    std::optional<SvgBlendShape> BlendEnd(uint64_t id) {
        const SvgElement* e = scene_.Find(id);
        if (!e || !IsShape(SvgTypeOf(*e)))
            return std::nullopt;
        SvgShapeGeometry g = SvgGeometryOf(*e);
        if (g.path.Empty())
            return std::nullopt;
        SvgAffine m = SvgMatrix(*e, kTransformationMatrix).value_or(SvgAffine());
        SvgBlendShape end;
        end.path = g.path.Transformed(m);
        end.fill = g.fillable ? painter_.Fill(SvgRef(*e, kFillId)) : SvgFill();
        end.stroke = painter_.Stroke(SvgRef(*e, kStrokeId));
        end.evenOdd = g.evenOdd;
        return end;
    }

    const SvgScene& scene_;
    const SvgOptions& options_;
    SvgDefs defs_;
    SvgPainter painter_;
    SvgTextSetter text_;
    SvgAffine frame_;
    const SvgSpread* spread_ = nullptr;
    // The elements being drawn, outermost first: one that names itself
    // through its members is drawn once. Never deeper than kMaxDepth.
    std::vector<uint64_t> drawing_;
    std::map<uint64_t, std::vector<const SvgElement*>> blendsAt_;
    std::vector<std::string> scratch_;
    std::vector<std::unique_ptr<SvgShapeGeometry>> shapes_;
    size_t shapesDrawn_ = 0;
};
} // namespace

std::string SvgDrawPage(const SvgScene& scene, const SvgSpread& spread, const SvgOptions& options,
                        SvgWarnings& warnings) {
    std::string out;
    SvgDrawPage(scene, spread, options, warnings, out);
    return out;
}

void SvgDrawPage(const SvgScene& scene, const SvgSpread& spread, const SvgOptions& options,
                 SvgWarnings& warnings, std::string& out) {
    PageRenderer(scene, options, warnings).Render(spread, out);
}

} // namespace convert
