/*
 * Keeps one shared copy of the type and property names that elements point to, and looks up an
 * element's field by name. Property names come from a fixed list, while type names are added as
 * they turn up. Both sets last until the process exits, so elements can hold bare pointers instead
 * of strings of their own.
 */
#include "convert/svg/SvgElement.h"

#include <cstring>
#include <mutex>
#include <set>

namespace {
// Every property some part of the renderer reads.
const std::set<std::string, std::less<>>& Names() {
    // Built once, on the first call, and const afterwards, so lookups need no lock.
    static const std::set<std::string, std::less<>> names = {
        "A",
        "Alignment",
        "AnchorFlags",
        "Angle",
        "ArrowScale",
        "B",
        "BaselineShift",
        "Black",
        "BlendIdRefList",
        "BlendSteps",
        "Blue",
        "Bold",
        "BoundingBox",
        "CapStyle",
        "CentrePoint",
        "ClippingPathIdRef",
        "ColorRef",
        "ColumnList",
        "ContentIdRef",
        "CornerRadius",
        "Cyan",
        "DashArray",
        "DistanceFromReference",
        "EndAngle",
        "EndArrow",
        "EndIndex",
        "EvenOddFill",
        "FillId",
        "FillPattern",
        "FirstIndent",
        "Font",
        "FontSize",
        "GradientRef",
        "Green",
        "HorizontalOffset",
        "Hue",
        "I",
        "IdRefList",
        "ImageFile",
        "IsClosed",
        "IsMaster",
        "IsNonPrinting",
        "IsVisible",
        "Italics",
        "JoinStyle",
        "JoinType",
        "L",
        "Layer",
        "LayerIdRef",
        "Leading",
        "LeftIndent",
        "Lightness",
        "Magenta",
        "MiterLimit",
        "Name",
        "NumPagesPerSpread",
        "NumberOfColumns",
        "Opacity",
        "Origin",
        "Overline",
        "PageHeight",
        "PageWidth",
        "PathIdRef",
        "PathPointList",
        "PointEnd",
        "PointStart",
        "Q",
        "Red",
        "RightIndent",
        "Rotation",
        "Saturation",
        "SpaceAfter",
        "SpaceBefore",
        "StartAngle",
        "StartArrow",
        "StartIndex",
        "StepCount",
        "StopList",
        "StoryIdRef",
        "StrikeThru",
        "StrokeId",
        "TextPlacement",
        "TextRotation",
        "TextStream",
        "Tint",
        "Track",
        "TransformationMatrix",
        "TransparencyMode",
        "Type",
        "Underline",
        "Width",
        "WritingScript",
        "Y",
        "Yellow",
    };
    return names;
}
} // namespace

const std::string& SvgTypeName(const std::string& type) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> types;
    // Threads share the set, so the insert is locked. The returned reference outlives the lock
    // because std::set never moves its entries; for a known type, insert hands back the one
    // already there.
    std::lock_guard<std::mutex> hold(lock);
    return *types.insert(type).first;
}

const char* SvgFieldName(const std::string& name) {
    auto it = Names().find(name);
    return it == Names().end() ? nullptr : it->c_str();
}

// Returns the first match in order, so a later duplicate is not seen. Equal pointers settle it at
// once; otherwise strcmp compares the text, which needs both names non-null. The result points
// into fields and goes stale if that vector reallocates.
const SvgField* SvgElement::Field(const char* name) const {
    for (const SvgField& f : fields)
        if (f.name == name || std::strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}
