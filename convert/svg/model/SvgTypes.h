/*
 * Lists the element types once and expands the list into SvgType, so that code can compare a small
 * number where it would otherwise compare strings. SvgTypeInfo pairs that number with the type's
 * name, and elements point at a shared SvgTypeInfo rather than each carrying its own string.
 * SvgTypeName is the way from a name to that shared copy; the readers of SvgValues.h then take the
 * name or the number from it through the element.
 */
#pragma once
// The element types the renderer tells apart (the host class without its
// prefix: "VDGRectangle" is Rectangle). Every other type is kOther.
#include <cstdint>
#include <string>

namespace convert {

// Each entry is used as an identifier, and it has to be spelled, case included, as the host class
// is without its prefix. The order decides the numbers in SvgType and nothing else here, so a new
// type can go in at its alphabetical place, but every type after it then moves up by one.
#define SVG_TYPES(X)                                                                               \
    X(Arrow)                                                                                       \
    X(Bezier)                                                                                      \
    X(Blend)                                                                                       \
    X(CMYK)                                                                                        \
    X(CharacterAttributes)                                                                         \
    X(CharacterRun)                                                                                \
    X(CharacterRunList)                                                                            \
    X(ChildStory)                                                                                  \
    X(ClipGroup)                                                                                   \
    X(Color)                                                                                       \
    X(CompositePath)                                                                               \
    X(DummyElement)                                                                                \
    X(Ellipse)                                                                                     \
    X(Fill)                                                                                        \
    X(Font)                                                                                        \
    X(Gradient)                                                                                    \
    X(Group)                                                                                       \
    X(HLS)                                                                                         \
    X(LAB)                                                                                         \
    X(Layer)                                                                                       \
    X(LayerOverrides)                                                                              \
    X(Line)                                                                                        \
    X(MasterSpread)                                                                                \
    X(PantoneHexaChrome)                                                                           \
    X(PantoneSpot)                                                                                 \
    X(ParagraphAttributes)                                                                         \
    X(ParagraphRun)                                                                                \
    X(ParagraphRunList)                                                                            \
    X(ParentStory)                                                                                 \
    X(Picture)                                                                                     \
    X(Polygon)                                                                                     \
    X(RGB)                                                                                         \
    X(Rectangle)                                                                                   \
    X(RegularSpread)                                                                               \
    X(Stroke)                                                                                      \
    X(Tab)                                                                                         \
    X(TabList)                                                                                     \
    X(TabRun)                                                                                      \
    X(TabRunList)                                                                                  \
    X(Text)                                                                                        \
    X(TextFlow)                                                                                    \
    X(TextLocation)                                                                                \
    X(TextPath)                                                                                    \
    X(Transparency)                                                                                \
    X(YIQ)

// The values follow the list after kOther: Arrow is 1, Bezier 2, Blend 3. The uint8_t underneath
// leaves room for 255 listed types beside kOther.
enum class SvgType : uint8_t {
    // Kept first so that it is 0, which makes a zeroed or value-initialised SvgType mean a type
    // the renderer does not tell apart. The k prefix sets it off from the listed names, which
    // carry none.
    kOther,
// Undefined again right after its use, so that the helper does not reach the files that include
// this one.
#define SVG_TYPE_ENUM(name) name,
    SVG_TYPES(SVG_TYPE_ENUM)
#undef SVG_TYPE_ENUM
};

// An element type as the elements share it: one copy of each.
struct SvgTypeInfo {
    // Held beside the number because kOther covers many types: two of them compare equal by type
    // and differ only here. SvgElementType returns a reference to this string, so the shared copy
    // has to outlive the elements that point at it and must not change under them.
    std::string name;
    // Starts as kOther, so an info whose name has not been matched against the list claims no
    // listed type.
    SvgType type = SvgType::kOther;
};

// The one copy of a type, shared by every element of that type.
const SvgTypeInfo& SvgTypeName(const std::string& type);

} // namespace convert
