/*
 * Keeps one table of property names and value kinds and expands it three times: into the
 * SvgProperty enum, into the k-prefixed constants and into the constexpr rows of kSvgProperties.
 * The three expansions share one order, so an SvgProperty is also the index of its row, and the
 * lookups by property, kind and name rest on that. SvgKey runs these lookups while compiling and
 * so hands a reader a property that the list allows for the reader's kind. Whether an element
 * holds a value of that kind is still decided at run time, by the readers.
 */
#pragma once
// Every property of an element the renderer reads (a host getter's name
// without "Get"), each with the kinds of value it is read as. The import
// keeps exactly these, in these kinds (SvgElement::Add), and the readers
// of SvgValues.h take a key made from one of them at compile time: a name
// missing from the list, misspelt, or read as a kind the list does not give
// it does not compile.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace convert {

// The kind of getter value, so that a reader asking for another kind gets
// nothing, as a getter answering another kind would give it.
enum class SvgKind : uint8_t {
    // The enumerators count up from 0 and Bit shifts 1 by them, so kLength is bit 0 and kStops is
    // bit 18. The masks are uint32_t, which leaves room for values up to 31.
    kLength,    // points
    kAngle,     // degrees
    kPoint,     // points
    // Stored as two numbers just like kPoint, so the kind is the one thing that keeps a fraction
    // from being taken for a length in points.
    kBoxPoint,  // fractions of the box it is placed in (0 at one edge, 1 at the other)
    kRectangle, // two corners, points
    // Read from three numbers: a flag for an integer percentage, the value, and the scale it is
    // out of.
    kPercent,   // SvgPercentValue
    // Any stored integer other than 0 reads as true.
    kBool,      //
    kInteger,   //
    // Kept as an integer, which SvgEnumCode narrows to int.
    kEnum,      // the code
    kRef,       // the id
    // Strings, streams and pictures all sit in the element's texts, found by the field's index;
    // the kind tells them apart.
    kString,    // UTF-8
    kStream,    // the raw bytes
    kPicture,   // the picture as PNG
    // The first of the kinds whose length varies; its reader answers an empty list, not nullopt,
    // when the value is absent.
    kRefs,      // ids
    kPath,      // path nodes, points
    kVertices,  // points
    // Read from one entry of the element's texts, not from its numbers as the other lists of plain
    // values are.
    kBools,     // flags
    kMatrix,    // six numbers
    kStops,     // gradient stops
};

// X(Name, kinds): the kinds as the bits of svg_kind_bits, joined with |.
#define SVG_PROPERTIES(X)                                                                          \
    X(A, Percent)                                                                                  \
    X(Alignment, Enum)                                                                             \
    X(AnchorFlags, Bools)                                                                          \
    X(Angle, Angle)                                                                                \
    X(ArrowScale, Percent)                                                                         \
    X(B, Percent)                                                                                  \
    X(BaselineShift, Percent)                                                                      \
    X(Black, Percent)                                                                              \
    X(BlendIdRefList, Refs)                                                                        \
    X(BlendSteps, Integer)                                                                         \
    X(Blue, Percent)                                                                               \
    X(Bold, Bool)                                                                                  \
    X(BoundingBox, Rectangle)                                                                      \
    X(CapStyle, Enum)                                                                              \
    X(CentrePoint, BoxPoint | Point)                                                               \
    X(ClippingPathIdRef, Ref)                                                                      \
    X(ColorRef, Ref)                                                                               \
    X(ColumnList, Vertices)                                                                        \
    X(ContentIdRef, Ref)                                                                           \
    X(CornerRadius, Length)                                                                        \
    X(Cyan, Percent)                                                                               \
    X(DashArray, Vertices)                                                                         \
    X(DistanceFromReference, Length)                                                               \
    X(EndAngle, Angle)                                                                             \
    X(EndArrow, Ref)                                                                               \
    X(EndIndex, Integer)                                                                           \
    X(EvenOddFill, Bool)                                                                           \
    X(FillId, Ref)                                                                                 \
    X(FillPattern, Enum)                                                                           \
    X(FirstIndent, Length)                                                                         \
    X(Font, Ref)                                                                                   \
    X(FontSize, Length)                                                                            \
    X(GradientRef, Ref)                                                                            \
    X(Green, Percent)                                                                              \
    X(HorizontalOffset, Length)                                                                    \
    X(Hue, Percent)                                                                                \
    X(I, Percent)                                                                                  \
    X(IdRefList, Refs)                                                                             \
    X(ImageFile, Picture)                                                                          \
    X(IsClosed, Bool)                                                                              \
    X(IsMaster, Bool)                                                                              \
    X(IsNonPrinting, Bool)                                                                         \
    X(IsVisible, Bool)                                                                             \
    X(Italics, Bool)                                                                               \
    X(JoinStyle, Enum)                                                                             \
    X(JoinType, Enum)                                                                              \
    X(L, Percent)                                                                                  \
    X(Layer, Ref)                                                                                  \
    X(LayerIdRef, Ref)                                                                             \
    X(Leading, Length | Percent)                                                                   \
    X(LeftIndent, Length)                                                                          \
    X(Lightness, Percent)                                                                          \
    X(Magenta, Percent)                                                                            \
    X(MiterLimit, Length)                                                                          \
    X(Name, String)                                                                                \
    X(NumPagesPerSpread, Integer)                                                                  \
    X(NumberOfColumns, Integer)                                                                    \
    X(Offset, Point)                                                                               \
    X(Opacity, Percent)                                                                            \
    X(Origin, Point)                                                                               \
    X(Overline, Enum)                                                                              \
    X(PageHeight, Length)                                                                          \
    X(PageWidth, Length)                                                                           \
    X(Panose, String)                                                                              \
    X(PantoneNumber, Integer)                                                                      \
    X(PathIdRef, Ref)                                                                              \
    X(PathPointList, Path)                                                                         \
    X(Pattern, Picture)                                                                            \
    X(PatternColor, Refs)                                                                          \
    X(PatternID, Integer)                                                                          \
    X(PointEnd, Point)                                                                             \
    X(PointStart, Point)                                                                           \
    X(Position, Length)                                                                            \
    X(Q, Percent)                                                                                  \
    X(Red, Percent)                                                                                \
    X(RightIndent, Length)                                                                         \
    X(Rotation, Integer)                                                                           \
    X(Saturation, Percent)                                                                         \
    X(ScaleMode, Integer)                                                                          \
    X(Scaling, Point)                                                                              \
    X(SpaceAfter, Length)                                                                          \
    X(SpaceBefore, Length)                                                                         \
    X(StartAngle, Angle)                                                                           \
    X(StartArrow, Ref)                                                                             \
    X(StartIndex, Integer)                                                                         \
    X(StepCount, Integer)                                                                          \
    X(StopList, Stops)                                                                             \
    X(StoryIdRef, Ref)                                                                             \
    X(StrikeThru, Enum)                                                                            \
    X(StrokeId, Ref)                                                                               \
    X(TabAlignment, Enum)                                                                          \
    X(TextPlacement, Enum)                                                                         \
    X(TextRotation, Angle)                                                                         \
    X(TextStream, Stream)                                                                          \
    X(Tint, Integer)                                                                               \
    X(Track, Percent)                                                                              \
    X(TransformationMatrix, Matrix)                                                                \
    X(TransparencyMode, Enum)                                                                      \
    X(Type, Enum)                                                                                  \
    X(Underline, Enum)                                                                             \
    X(Width, Length)                                                                               \
    X(WritingScript, Enum)                                                                         \
    X(Y, Percent)                                                                                  \
    X(Yellow, Percent)

namespace svg_kind_bits {
// Turns a kind into its mask: kPercent is 5, so its bit is 1 << 5 = 32. The 1 is unsigned so that
// a shift up to bit 31 stays well defined.
constexpr uint32_t Bit(SvgKind k) {
    return 1u << unsigned(k);
}

// Unscoped on purpose of use: the list writes bare names such as BoxPoint | Point, and joining
// unscoped enumerators with | gives a plain unsigned number. A new SvgKind needs an entry here too
// before a row of the list can name it.
enum : uint32_t {
    Length = Bit(SvgKind::kLength),
    Angle = Bit(SvgKind::kAngle),
    Point = Bit(SvgKind::kPoint),
    // 8, which with Point (4) gives the CentrePoint row the mask 12: that property can be read by
    // SvgBoxPoint or by SvgPointValue, whichever kind the element holds.
    BoxPoint = Bit(SvgKind::kBoxPoint),
    Rectangle = Bit(SvgKind::kRectangle),
    // 32, which with Length (1) gives the Leading row the mask 33.
    Percent = Bit(SvgKind::kPercent),
    Bool = Bit(SvgKind::kBool),
    Integer = Bit(SvgKind::kInteger),
    Enum = Bit(SvgKind::kEnum),
    // A single id; Refs below is a separate bit, so a property listed as Ref cannot be read as a
    // list of ids.
    Ref = Bit(SvgKind::kRef),
    String = Bit(SvgKind::kString),
    Stream = Bit(SvgKind::kStream),
    Picture = Bit(SvgKind::kPicture),
    Refs = Bit(SvgKind::kRefs),
    Path = Bit(SvgKind::kPath),
    Vertices = Bit(SvgKind::kVertices),
    Bools = Bit(SvgKind::kBools),
    Matrix = Bit(SvgKind::kMatrix),
    // The highest bit in use, 1 << 18 = 262144.
    Stops = Bit(SvgKind::kStops),
};
} // namespace svg_kind_bits

// Numbered by position in the list: A is 0, Alignment 1, AnchorFlags 2. These values index
// kSvgProperties, so no enumerator may be given a value of its own. With uint8_t underneath, the
// list can hold at most 256 properties; one more would not compile.
enum class SvgProperty : uint8_t {
// The kinds are dropped here; they matter only in the rows.
#define SVG_PROPERTY_ENUM(name, kinds) name,
    // Expands to A, Alignment, AnchorFlags and so on. Being a scoped enum, it can have an Angle of
    // its own beside svg_kind_bits::Angle.
    SVG_PROPERTIES(SVG_PROPERTY_ENUM)
#undef SVG_PROPERTY_ENUM
};

// The constants the renderer names properties by: kWidth, kFillId, ...
#define SVG_PROPERTY_CONSTANT(name, kinds) inline constexpr SvgProperty k##name = SvgProperty::name;
// The Width entry becomes inline constexpr SvgProperty kWidth = SvgProperty::Width. A property and
// a kind may share a spelling: kAngle alone is the property, SvgKind::kAngle the kind. Being
// inline, the constants can be defined in this header and still be one object across the program.
SVG_PROPERTIES(SVG_PROPERTY_CONSTANT)
#undef SVG_PROPERTY_CONSTANT

struct SvgPropertyRow {
    // Views the literal the preprocessor makes from the list entry, which lives as long as the
    // program, so the view never dangles.
    std::string_view name;
    // A row left at 0 would be readable as no kind, and each SvgKey made from it would fail to
    // compile.
    uint32_t kinds = 0; // bits of svg_kind_bits
};

namespace svg_detail {
// Builds the rows at compile time. The using directive stays inside the function, so the short
// kind names resolve in the list's second column without spilling into namespace convert, where
// names like Path or Point are easily taken.
constexpr auto PropertyRows() {
    using namespace svg_kind_bits;
    // The array's length is deduced from the number of rows, so adding a property needs no count
    // to be updated. Deduction wants every element to have the same type, hence the SvgPropertyRow
    // spelled out in each one.
    return std::array{
#define SVG_PROPERTY_ROW(name, kinds) SvgPropertyRow{#name, uint32_t(kinds)},
        SVG_PROPERTIES(SVG_PROPERTY_ROW)
#undef SVG_PROPERTY_ROW
    };
}
} // namespace svg_detail

// In the order of SvgProperty.
inline constexpr auto kSvgProperties = svg_detail::PropertyRows();
// Also one past the highest SvgProperty value, since the values run from 0 without gaps.
inline constexpr size_t kSvgPropertyCount = kSvgProperties.size();

// Indexes the table without a bounds check: p must be one of the enumerators, not a number cast to
// SvgProperty from elsewhere.
constexpr std::string_view SvgPropertyName(SvgProperty p) {
    return kSvgProperties[size_t(p)].name;
}

// Whether the renderer reads p as a value of kind k.
constexpr bool SvgReads(SvgProperty p, SvgKind k) {
    // The shift binds tighter than &, so this moves the bit of k to the lowest place and tests it.
    // For Leading, with mask 33, kPercent gives 33 >> 5 = 1 and so true, while kAngle gives 33 >>
    // 1 = 16, whose lowest bit is 0, and so false. As in SvgPropertyName, p must be a real
    // enumerator.
    return (kSvgProperties[size_t(p)].kinds >> unsigned(k) & 1) != 0;
}

// The property of that name, nullopt for one the renderer never reads.
constexpr std::optional<SvgProperty> SvgPropertyNamed(std::string_view name) {
    // A linear scan with an exact, case-sensitive match. The row found gives the answer by its
    // index: "Alignment" matches row 1, which is SvgProperty::Alignment. At run time a name that
    // is not in the list costs a comparison with every row.
    for (size_t i = 0; i < kSvgPropertyCount; ++i)
        if (kSvgProperties[i].name == name)
            return SvgProperty(i);
    // Also the answer for an empty name, as no row has one.
    return std::nullopt;
}

// What a reader of kind K takes: a property the list reads as K, checked
// while compiling (a name given as a literal is looked up then too).
template <SvgKind K> struct SvgKey {
    // What the readers look the field up by. K is part of the type only, so a key carries nothing
    // but this one value.
    SvgProperty property;
    // Not explicit, so a call can pass kWidth straight to a reader and have it converted. Since it
    // is consteval, the property must be a constant: one chosen at run time cannot become a key. A
    // throw cannot be part of a constant expression, so reaching it stops the compilation at the
    // call; no exception is ever raised in the running program.
    consteval SvgKey(SvgProperty p) : property(p) {
        if (!SvgReads(p, K))
            throw "the renderer's property list does not read this property as this kind";
    }
    // Looks the name up first and then goes through the constructor above, so a literal passes
    // both checks. For a kLength key, "Width" is accepted, "width" fails in Named because the case
    // differs, and "Angle" is found but then refused because its mask is 2 and bit 0 is not set.
    consteval SvgKey(const char* name) : SvgKey(Named(name)) {}

  private:
    // Separate from the constructor because the property has to be known before the delegated
    // constructor can check its kind.
    static consteval SvgProperty Named(const char* name) {
        auto p = SvgPropertyNamed(name);
        if (!p)
            throw "not a property of the renderer's list (SvgProperties.h)";
        // Reached only with a value in p, as the throw above ends the evaluation otherwise.
        return *p;
    }
};

} // namespace convert
