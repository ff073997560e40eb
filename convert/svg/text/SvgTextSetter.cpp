// Setting text as SVG: the lines the layout made (SvgLayout.cpp), in tspans
// that carry each piece's font, paint and decorations. Every character is
// placed where its face sets it (x lists), so that a client drawing the face
// named second in font-family draws the line as it was measured; one without
// it still gets the line's start and words. Text is drawn upright: the
// frame's matrix, then y turned downwards.
#include "convert/svg/text/SvgTextSetter.h"

#include "convert/svg/draw/SvgGeometry.h"
#include "convert/svg/draw/SvgWriter.h"
#include "convert/svg/model/SvgValues.h"
#include "convert/svg/scene/SvgScene.h"
#include "convert/svg/text/SvgFonts.h"
#include "convert/svg/text/SvgLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace convert {

namespace {
// Glyphs drawn as their outlines are, unhinted at any size: as the drawing
// program and the PNG and PDF pages draw them, and where we measured them.
constexpr const char* kOutlines = " text-rendering=\"geometricPrecision\"";

std::string Decorations(const SvgCharStyle& s) {
    std::string d;
    if (s.underline)
        d += "underline";
    if (s.overline)
        d += std::string(d.empty() ? "" : " ") + "overline";
    if (s.strike)
        d += std::string(d.empty() ? "" : " ") + "line-through";
    return d;
}

const char* AnchorName(int anchor) {
    return anchor == 1 ? "middle" : anchor == 2 ? "end" : "start";
}

// Tspans of a line; a baseline shift moves its piece and the next piece back.
// With places, each piece's characters stand where the layout measured them
// (x lists), so that a client drawing the same face puts every glyph where we
// did instead of where its own rounding of advances takes it.
void AppendSpans(std::string& out, const std::vector<SvgTextPiece>& pieces, SvgPainter& painter,
                 const SvgFontGenerics& generics, const std::vector<double>& starts = {},
                 const std::vector<std::string>* places = nullptr) {
    double shifted = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SvgTextPiece& p = pieces[i];
        if (p.text.empty())
            continue;
        out += "<tspan";
        if (places && i < places->size() && !(*places)[i].empty())
            SvgAppendAttr(out, "x", std::string_view((*places)[i]));
        else if (i < starts.size() && !std::isnan(starts[i]))
            SvgAppendAttr(out, "x", starts[i]);
        SvgAppendTextStyle(out, p.style, painter, generics);
        double shift = p.style.baselineShift * p.style.size;
        if (std::fabs(shift - shifted) > 1e-6)
            SvgAppendAttr(out, "dy", shifted - shift);
        shifted = shift;
        out += '>';
        SvgAppendEscaped(out, p.text);
        out += "</tspan>";
    }
}
} // namespace

namespace {
const SvgFontTraits& TraitsOf(const std::string& family) {
    thread_local std::unordered_map<std::string, SvgFontTraits> known;
    auto it = known.find(family);
    if (it == known.end())
        it = known.emplace(family, SvgFontTraitsOf(family)).first;
    return it->second;
}
} // namespace

void SvgAppendTextStyle(std::string& out, const SvgCharStyle& style, SvgPainter& painter,
                        const SvgFontGenerics& generics) {
    std::string generic = style.generic;
    if (generic.empty()) {
        auto known = generics.find(style.family);
        generic = known != generics.end() ? known->second : SvgGenericFamilyOf(style.family, "");
    }
    // The drawing's font first, for a reader who has it; then the face the
    // text was measured in, then the generic family.
    const SvgFace* face = SvgFaceOf(style);
    SvgAppendAttr(out, "font-family",
                  SvgFontFamilyList(style.family, generic, face ? face->family : ""));
    const SvgFontTraits& traits = TraitsOf(style.family);
    int weight = style.bold ? std::max(traits.weight, 700) : traits.weight;
    SvgAppendAttr(out, "font-size", style.size);
    if (weight == 700)
        out += " font-weight=\"bold\"";
    else if (weight != 400)
        SvgAppendAttr(out, "font-weight", double(weight));
    if (style.italic || traits.italic)
        out += " font-style=\"italic\"";
    if (traits.width != 100)
        SvgAppendAttr(out, "font-stretch", SvgFontStretchName(traits.width));
    if (style.fill) {
        out += " fill=\"";
        style.fill->AppendHex(out);
        out += '"';
    } else {
        out += " fill=\"none\"";
    }
    if (style.stroke.present)
        painter.AppendStroke(out, style.stroke, SvgAffine(), false);
    std::string deco = Decorations(style);
    if (!deco.empty())
        SvgAppendAttr(out, "text-decoration", deco);
    if (std::fabs(style.rotation) > 1e-6)
        SvgAppendAttr(out, "rotate", -style.rotation);
    if (std::fabs(style.track) > 1e-6)
        SvgAppendAttr(out, "letter-spacing", style.track * style.size);
}

std::string SvgTextStyleAttributes(const SvgCharStyle& style, SvgPainter& painter,
                                   const SvgFontGenerics& generics) {
    std::string out;
    SvgAppendTextStyle(out, style, painter, generics);
    return out;
}

const SvgStory* SvgTextSetter::Story(const SvgElement& text) {
    auto id = SvgRef(text, kStoryIdRef);
    if (!id)
        return nullptr;
    auto known = stories_.find(*id);
    if (known != stories_.end())
        return &known->second;
    const SvgElement* story = scene_.Find(*id);
    if (!story || !SvgIs(*story, SvgType::ParentStory))
        return nullptr;
    LearnFonts(*story, 0);
    return &(stories_[*id] = SvgReadStory(scene_, *story, charset_, painter_.Warnings()));
}

// The fonts a story's runs name, with the classification their elements
// answer: the story itself keeps only their names.
void SvgTextSetter::LearnFonts(const SvgElement& e, int depth) {
    if (depth > kMaxSvgElementDepth)
        return;
    if (auto id = SvgRef(e, kFont))
        if (const SvgElement* font = scene_.Find(*id); font && SvgIs(*font, SvgType::Font)) {
            std::string name = SvgString(*font, kName).value_or("");
            if (!name.empty() && !generics_.count(name))
                generics_[name] = SvgGenericFamilyOf(name, SvgString(*font, kPanose).value_or(""));
        }
    for (const SvgElement& c : SvgChildren(e))
        LearnFonts(c, depth + 1);
}

void SvgTextSetter::Lines(const std::vector<SvgLaidLine>& lines, size_t frame, const SvgAffine& m,
                          std::string& out) {
    SvgAffine upright = m * SvgAffine::Scaling(1, -1);
    for (const SvgLaidLine& line : lines) {
        if (line.frame != frame)
            continue;
        if (asPaths_) {
            std::string glyphs = GlyphLine(line);
            if (glyphs.empty())
                continue;
            std::string label;
            for (const SvgTextPiece& p : line.pieces)
                label += p.text;
            out += "<g" + SvgAttr("transform", upright) + SvgAttr("aria-label", label) + ">" +
                   glyphs + "</g>\n";
            continue;
        }
        std::vector<std::string> places = CharacterPlaces(line);
        bool placed = !places.empty();
        // The line is taken back when none of its pieces has text.
        const size_t start = out.size();
        out += "<text";
        SvgAppendAttr(out, "transform", upright);
        SvgAppendAttr(out, "x", line.x);
        SvgAppendAttr(out, "y", -line.baseline);
        out += " xml:space=\"preserve\"";
        out += kOutlines;
        if (line.anchor != 0 && !placed)
            SvgAppendAttr(out, "text-anchor", AnchorName(line.anchor));
        out += '>';
        const size_t body = out.size();
        AppendSpans(out, line.pieces, painter_, generics_, line.starts, placed ? &places : nullptr);
        if (out.size() == body)
            out.resize(start);
        else
            out += "</text>\n";
    }
}

namespace {
// '<g id="text-ID">' and what draw writes, then '</g>'; nothing when draw
// writes nothing.
template <typename Draw> void TextGroup(std::string& out, uint64_t id, Draw draw) {
    const size_t start = out.size();
    out += "<g id=\"text-";
    out += std::to_string(id);
    out += "\">\n";
    const size_t body = out.size();
    draw();
    if (out.size() == body)
        out.resize(start);
    else
        out += "</g>\n";
}
} // namespace

void SvgTextSetter::ArtisticText(const SvgElement& textLocation, std::string& out) {
    const SvgStory* story = Story(textLocation);
    if (!story || story->Empty())
        return;
    SvgAffine m = SvgMatrix(textLocation, kTransformationMatrix).value_or(SvgAffine());
    std::vector<SvgLaidLine> lines = SvgLayOutArtistic(*story);
    TextGroup(out, SvgElementId(textLocation), [&] { Lines(lines, 0, m, out); });
}

std::optional<SvgTextFrame> SvgTextSetter::FrameOf(const SvgElement& text,
                                                   const SvgElement* holder) {
    if (!holder)
        return std::nullopt;
    SvgShapeGeometry g = SvgGeometryOf(*holder);
    if (g.box.empty || g.box.Width() <= 0 || g.box.Height() <= 0)
        return std::nullopt;
    // A frame that was stretched keeps its glyphs: the text is set in the
    // frame's size on the page, turned with the frame but never scaled.
    SvgAffine m = SvgMatrix(*holder, kTransformationMatrix).value_or(SvgAffine());
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (sx < 1e-9 || sy < 1e-9)
        return std::nullopt;
    SvgTextFrame f;
    SvgPoint topLeft = m.Apply({g.box.x0, g.box.y1});
    f.matrix = SvgAffine::Translation(topLeft.x, topLeft.y) *
               SvgAffine::Rotation(std::atan2(m.b, m.a) * 180 / M_PI);
    double width = g.box.Width() * sx;
    f.top = 0;
    f.bottom = -g.box.Height() * sy;
    int64_t n = SvgInteger(text, kNumberOfColumns).value_or(1);
    if (n < 1 || n > 8)
        n = 1;
    SvgPointList list = SvgVertices(text, kColumnList);
    double total = 0;
    for (const SvgPoint& c : list)
        total += std::max(0.0, c.x) + std::max(0.0, c.y);
    if (int64_t(list.size()) >= n && total > 1e-6 && n > 1) {
        // Widths and gutters share the frame's width in their proportions.
        double scale = width / total, x = 0;
        for (int64_t i = 0; i < n; ++i) {
            double w = std::max(0.0, list[size_t(i)].x) * scale;
            f.columns.push_back({x, x + w});
            x += w + std::max(0.0, list[size_t(i)].y) * scale;
        }
    } else {
        double w = width / double(n);
        for (int64_t i = 0; i < n; ++i)
            f.columns.push_back({w * double(i), w * double(i + 1)});
    }
    return f;
}

void SvgTextSetter::FrameText(const SvgElement& text, const SvgElement& holder, std::string& out) {
    static const std::vector<const SvgElement*> kNoFlows;
    const SvgStory* story = Story(text);
    if (!story || story->Empty())
        return;
    uint64_t id = SvgElementId(text);
    auto storyId = SvgRef(text, kStoryIdRef);
    std::vector<SvgTextFrame> frames;
    size_t index = 0;
    for (const SvgElement* flow : storyId ? scene_.FlowsOf(*storyId) : kNoFlows) {
        SvgIdList ids = SvgRefList(*flow, kIdRefList);
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            continue;
        for (uint64_t frameId : ids) {
            const SvgElement* frameText = scene_.Find(frameId);
            if (!frameText)
                continue;
            auto f = FrameOf(*frameText, scene_.Parent(frameId));
            if (!f)
                continue;
            if (frameId == id)
                index = frames.size();
            frames.push_back(*f);
        }
        break;
    }
    if (frames.empty()) {
        auto f = FrameOf(text, &holder);
        if (!f)
            return;
        frames.push_back(*f);
        index = 0;
    }
    std::vector<SvgLaidLine> lines = SvgLayOutStory(*story, frames);
    TextGroup(out, id, [&] { Lines(lines, index, frames[index].matrix, out); });
}

std::string SvgTextSetter::PathText(const SvgElement& textPath, const SvgPath& pagePath) {
    const SvgStory* story = Story(textPath);
    if (!story || story->Empty() || pagePath.Empty())
        return std::string();
    std::vector<SvgTextPiece> pieces;
    for (const SvgParagraph& p : story->paragraphs) {
        if (!pieces.empty())
            pieces.push_back({" ", pieces.back().style});
        for (const SvgTextPiece& piece : p.pieces)
            pieces.push_back(piece);
    }
    double offset = SvgLength(textPath, kHorizontalOffset).value_or(0);
    double distance = SvgLength(textPath, kDistanceFromReference).value_or(0);
    int placement = SvgEnumCode(textPath, kTextPlacement).value_or(0);
    if (asPaths_)
        return PathGlyphs(textPath, pagePath, pieces, placement, offset, distance);
    std::string pathId = painter_.Defs().NewId("textpath");
    painter_.Defs().Add("<path" + SvgAttr("id", pathId) + SvgAttr("d", pagePath) + "/>");
    std::string anchor, start = SvgNumber(offset);
    if (placement == 1) {
        anchor = SvgAttr("text-anchor", "middle");
        start = "50%";
    } else if (placement == 2) {
        anchor = SvgAttr("text-anchor", "end");
        start = "100%";
    }
    std::string spans;
    AppendSpans(spans, pieces, painter_, generics_);
    if (spans.empty())
        return std::string();
    std::string dy = std::fabs(distance) > 1e-6 ? SvgAttr("dy", -distance) : std::string();
    return "<text" + SvgAttr("id", "text-" + std::to_string(SvgElementId(textPath))) + anchor +
           " xml:space=\"preserve\"" + kOutlines + "><textPath" +
           SvgAttr("xlink:href", "#" + pathId) + SvgAttr("startOffset", start) + "><tspan" + dy +
           ">" + spans + "</tspan></textPath></text>\n";
}

} // namespace convert
