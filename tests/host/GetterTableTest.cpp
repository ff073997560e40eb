/*
 * Checks the registry of host classes and the ordered getter table that belongs to each class. Two
 * helpers turn a class name into its getter names and a getter into its 1-based position, and the
 * order tests are written on top of them. The first tests check that registry entries are
 * consistent with the objects they create, the next ones pin getter positions, and the last ones
 * call table entries on objects with overrides. A bare host object answers null from its getters,
 * so a non-null value in the dispatch tests shows that an override was reached.
 */
#include "host/VDGElements.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// An unregistered class and a registered class without getters both give an empty list. A test
// that has to tell them apart must ask Find itself.
std::vector<std::string> NamesOf(const char* className) {
    std::vector<std::string> names;
    const VDGClassInfo* info = VDGClassRegistry::Find(className);
    if (!info)
        return names;
    for (const VDGetter& g : info->getters())
        names.push_back(g.name);
    return names;
}

// 1-based slot of a getter; 0 when the class lacks it.
int SlotOf(const char* className, const char* getter) {
    // The list is built anew on each call, and an unregistered class ends in 0 too, because its
    // list is empty. Otherwise the first match counts: a getter at index 3 is slot 4.
    std::vector<std::string> names = NamesOf(className);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == getter)
            return static_cast<int>(i) + 1;
    return 0;
}

TEST(VDGClassRegistry, EveryClassIsWellFormed) {
    // Lives across the whole loop, so a name repeated anywhere in the registry makes insert report
    // false.
    std::set<std::string> classNames;
    for (const VDGClassInfo& info : VDGClassRegistry::All()) {
        // Adds the class name to failures in this pass, since several of the checks below don't
        // print it.
        SCOPED_TRACE(info.name);
        EXPECT_TRUE(classNames.insert(info.name).second) << "listed twice";
        // Compares addresses, so Find has to return the listed entry itself and not an equal copy.
        // The loop variable must stay a reference for this to hold.
        EXPECT_EQ(VDGClassRegistry::Find(info.name), &info);
        // create hands over a new object, which is deleted through an Element pointer at the end
        // of each pass.
        std::unique_ptr<Element> e(info.create());
        // Stops the test on null, because the lines below dereference e.
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->GetHostClassName(), info.name);
        // The virtual hook and the class's own table are the same table.
        EXPECT_EQ(e->Getters().data(), info.getters().data());
        // An equal start address alone would also fit a view that covers just part of the table,
        // so the length is compared as well.
        EXPECT_EQ(e->Getters().size(), info.getters().size());
        // Starts empty for each class: different classes may share a getter name, but one class
        // may not list it twice.
        std::set<std::string> getterNames;
        for (const VDGetter& g : e->Getters()) {
            EXPECT_EQ(std::strncmp(g.name, "Get", 3), 0) << g.name;
            EXPECT_TRUE(getterNames.insert(g.name).second) << g.name << " twice";
            // This is the baseline for the dispatch tests further down. An unanswered getter gives
            // null, so there is no result to free here.
            EXPECT_EQ(g.call(e.get()), nullptr) << g.name << " of the bare class";
        }
    }
    // An unknown name and a null pointer are both ordinary misses that return null.
    EXPECT_EQ(VDGClassRegistry::Find("VDGNothing"), nullptr);
    EXPECT_EQ(VDGClassRegistry::Find(nullptr), nullptr);
}

// Works in one direction: dropping or renaming a listed class fails, while a registry entry that
// is not in this list passes.
TEST(VDGClassRegistry, HoldsEveryClassTheDocumentModelUses) {
    for (const char* name : {"VDGPublication",
                             "VDGLayoutGridSettings",
                             "VDGMasterSpread",
                             "VDGRegularSpread",
                             "VDGMasterPage",
                             "VDGRegularPage",
                             "VDGLayer",
                             "VDGLayerOverrides",
                             "VDGGuide",
                             "VDGTextWrapSettings",
                             "VDGDummyElement",
                             "VDGRectangle",
                             "VDGEllipse",
                             "VDGLine",
                             "VDGBezier",
                             "VDGGroup",
                             "VDGCompositePath",
                             "VDGClipGroup",
                             "VDGPicture",
                             "VDGColor",
                             "VDGRGB",
                             "VDGCMYK",
                             "VDGHLS",
                             "VDGLAB",
                             "VDGYIQ",
                             "VDGPantoneSpot",
                             "VDGPantoneHexaChrome",
                             "VDGFill",
                             "VDGGradient",
                             "VDGStroke",
                             "VDGArrow",
                             "VDGFont",
                             "VDGParentStory",
                             "VDGChildStory",
                             "VDGCharacterRun",
                             "VDGCharacterAttributes",
                             "VDGParagraphRun",
                             "VDGParagraphAttributes",
                             "VDGHyphenationAttributes",
                             "VDGJustificationAttributes",
                             "VDGTabRun",
                             "VDGTab",
                             "VDGText",
                             "VDGTextLocation",
                             "VDGTextPath",
                             "VDGTextFlow",
                             "VDGBlend",
                             "VDGTransparency",
                             "VDGEnvelope",
                             "VDGArrowList",
                             "VDGCharacterRunList",
                             "VDGColorList",
                             "VDGFillList",
                             "VDGFontList",
                             "VDGGradientList",
                             "VDGGuideList",
                             "VDGMasterSpreadList",
                             "VDGParagraphRunList",
                             "VDGRegularSpreadList",
                             "VDGStrokeList",
                             "VDGTabList",
                             "VDGTabRunList"}) {
        EXPECT_NE(VDGClassRegistry::Find(name), nullptr) << name;
    }
    // An empty list would also come from an unknown class. The check has meaning because the loop
    // above has already looked for VDGColorList in the registry.
    EXPECT_TRUE(NamesOf("VDGColorList").empty());
    EXPECT_EQ(NamesOf("VDGDummyElement").size(), 1u);
}

// Where the plug-in's elements place their getters: a fixed slot, or right
// between two neighbours.
struct Slot {
    // The name is looked up in the registry exactly as written; a misspelt one shows up as slot 0
    // in the failure.
    const char* cls;
    const char* getter;
    // Counted from 1, to match what SlotOf returns.
    int slot;
};
// The three getters must sit in consecutive slots, in the order before, getter, after. Where the
// run starts is left open.
struct Between {
    const char* cls;
    const char* before;
    const char* getter;
    const char* after;
};

// Slots are absolute, so a getter inserted early in a class shifts the later ones. One added ahead
// of GetRed in VDGRGB would move it from 3 to 4 and fail its row. Slots without a row, such as
// slot 2 of VDGRGB, are not checked by name.
TEST(VDGGetterOrder, FixedSlots) {
    const Slot slots[] = {
        {"VDGLayoutGridSettings", "GetGridStyle", 4},
        {"VDGLayerOverrides", "GetCustomColor", 3},
        {"VDGGuide", "GetLayer", 1},
        {"VDGGuide", "GetPosition", 2},
        {"VDGGuide", "GetRotation", 3},
        {"VDGGuide", "GetLocked", 4},
        {"VDGTextWrapSettings", "GetBottomOffset", 1},
        {"VDGTextWrapSettings", "GetLeftOffset", 2},
        {"VDGTextWrapSettings", "GetRightOffset", 4},
        {"VDGTextWrapSettings", "GetTopOffset", 6},
        {"VDGTextWrapSettings", "GetNoise", 9}, // the first block has eight
        {"VDGRegularPage", "GetBottomMargin", 2},
        {"VDGCompositePath", "GetIdRefList", 1},
        {"VDGCompositePath", "GetTransformationMatrix", 2},
        {"VDGCompositePath", "GetTransformationFlags", 3},
        {"VDGCompositePath", "GetLayer", 4},
        {"VDGCompositePath", "GetFillId", 5},
        {"VDGCompositePath", "GetStrokeId", 6},
        {"VDGCompositePath", "GetVisible", 7},
        {"VDGCompositePath", "GetLockPosition", 8},
        {"VDGClipGroup", "GetClippingPathIdRef", 1},
        {"VDGClipGroup", "GetContentIdRef", 2},
        {"VDGClipGroup", "GetLayer", 3},
        {"VDGClipGroup", "GetTransformationFlags", 5},
        {"VDGFill", "GetColorRef", 2},
        {"VDGFill", "GetFillPattern", 4},
        {"VDGFill", "GetGradientRef", 5},
        {"VDGGradient", "GetName", 1},
        {"VDGGradient", "GetStopList", 2},
        {"VDGGradient", "GetType", 3},
        {"VDGGradient", "GetCentrePoint", 4},
        {"VDGGradient", "GetAngle", 5},
        {"VDGStroke", "GetCapStyle", 1},
        {"VDGStroke", "GetColorRef", 2},
        {"VDGStroke", "GetJoinStyle", 3},
        {"VDGStroke", "GetOverprint", 4},
        {"VDGArrow", "GetPathPointList", 1},
        {"VDGArrow", "GetIsDefined", 2},
        {"VDGArrow", "GetIsClosed", 4},
        {"VDGArrow", "GetFirstNodeClosed", 5},
        {"VDGArrow", "GetFirstNodeOpen", 6},
        {"VDGFont", "GetName", 1},
        {"VDGRGB", "GetBlue", 1},
        {"VDGRGB", "GetRed", 3},
        {"VDGCMYK", "GetBlack", 1},
        {"VDGCMYK", "GetYellow", 4},
        {"VDGHLS", "GetSaturation", 3},
        {"VDGLAB", "GetA", 1},
        {"VDGLAB", "GetL", 3},
        {"VDGYIQ", "GetY", 3},
        {"VDGPantoneSpot", "GetTint", 2},
        {"VDGParentStory", "GetOnPath", 2},
        {"VDGParentStory", "GetHasPath", 3},
        {"VDGCharacterRun", "GetCharacterStyleID", 1},
        {"VDGCharacterRun", "GetEndIndex", 2},
        {"VDGCharacterRun", "GetStartIndex", 4},
        {"VDGParagraphRun", "GetEndIndex", 1},
        {"VDGParagraphRun", "GetStartIndex", 3},
        {"VDGHyphenationAttributes", "GetHyphenFlag", 1},
        {"VDGHyphenationAttributes", "GetHyphenationType", 5},
        {"VDGHyphenationAttributes", "GetHyphenValue3", 6},
        {"VDGHyphenationAttributes", "GetHyphenValue2", 7},
        {"VDGHyphenationAttributes", "GetHyphenate", 8},
        {"VDGHyphenationAttributes", "GetHyphenValue1", 9},
        {"VDGHyphenationAttributes", "GetHyphenZone", 10},
        {"VDGTabRun", "GetEndIndex", 1},
        {"VDGTabRun", "GetStartIndex", 2},
        {"VDGTabRun", "GetDefaultTabInterval", 3},
        {"VDGTab", "GetAlignmentCharacter", 1},
        {"VDGTab", "GetLeader", 2},
        {"VDGTab", "GetPosition", 3},
        {"VDGTab", "GetTabAlignment", 4},
        {"VDGTextLocation", "GetStoryIdRef", 1},
        {"VDGTextLocation", "GetTransformationMatrix", 2},
        {"VDGTextLocation", "GetTransformationFlags", 3},
        {"VDGTextLocation", "GetAnchorPoint", 4},
        {"VDGTextLocation", "GetLayer", 5},
        {"VDGTextLocation", "GetLockPosition", 6},
        {"VDGTextLocation", "GetVisible", 7},
        {"VDGTextLocation", "GetTextDirection", 8},
        {"VDGTextPath", "GetStoryIdRef", 1},
        {"VDGTextPath", "GetOrientation", 2},
        {"VDGTextPath", "GetVerticalPlacement", 3},
        {"VDGTextPath", "GetTextPlacement", 4},
        {"VDGTextPath", "GetHorizontalOffset", 5},
        {"VDGTextPath", "GetDistanceFromReference", 6},
        {"VDGTextPath", "GetOnPath", 7},
        {"VDGTextPath", "GetTransformationFlags", 9},
        {"VDGBlend", "GetBlendIdRefList", 1},
        {"VDGBlend", "GetBlendSteps", 2},
        {"VDGBlend", "GetBlendType", 3},
        {"VDGBlend", "GetFirstElementPercent", 4},
        {"VDGBlend", "GetLastElementPercent", 5},
        {"VDGBlend", "GetPathIdRef", 6},
        {"VDGBlend", "GetRotation", 7},
        {"VDGBlend", "GetRotationFlag", 8},
        {"VDGTransparency", "GetOpacity", 1},
        {"VDGEnvelope", "GetPathPointList", 1},
        {"VDGEnvelope", "GetTransformationMatrix", 2},
    };
    // Uses EXPECT so that one run reports all the misplaced getters, not just the first.
    for (const Slot& s : slots)
        EXPECT_EQ(SlotOf(s.cls, s.getter), s.slot) << s.cls << "::" << s.getter;
    // An exact size, so adding a getter to VDGTextPath fails here even when the pinned slots stay
    // put. The sizes below are lower bounds and leave room for growth.
    EXPECT_EQ(NamesOf("VDGTextPath").size(), 12u);
    EXPECT_GE(NamesOf("VDGLayoutGridSettings").size(), 7u); // six slots, then GetIsGridOn
    EXPECT_GT(SlotOf("VDGLayoutGridSettings", "GetIsGridOn"), 6);
    EXPECT_GE(NamesOf("VDGClipGroup").size(), 4u);
    // The rows above pin slots 1 to 8, so this asks for at least two more getters after them.
    EXPECT_GE(NamesOf("VDGBlend").size(), 10u);
    EXPECT_GE(NamesOf("VDGFont").size(), 3u);
}

// Positions are relative here: if GetModel were in slot 5, GetLPIRuling would have to be in 4 and
// GetName in 6. Getters added before such a run do not disturb it.
TEST(VDGGetterOrder, PlacedBetweenNeighbours) {
    const Between cases[] = {
        {"VDGPublication", "GetCreationDateTime", "GetDocumentUnit", "GetFileKind"},
        {"VDGPublication", "GetIsFirstPageRight", "GetIsImported", "GetLastPrintedDateTime"},
        {"VDGRegularSpread", "GetZoomCenter", "GetName", "GetZoomType"},
        {"VDGLayer", "GetCustomColor", "GetIsLocked", "GetLockGuides"},
        {"VDGLayer", "GetLockGuides", "GetName", "GetShowGuides"},
        {"VDGLayerOverrides", "GetCustomColor", "GetIsLocked", "GetLockGuides"},
        {"VDGLayerOverrides", "GetLockGuides", "GetName", "GetShowGuides"},
        {"VDGColor", "GetLPIRuling", "GetModel", "GetName"},
        {"VDGFill", "GetOffset", "GetOverprint", "GetPattern"},
        {"VDGGradient", "GetTransformationMatrix", "GetStepCount", "GetVectorLength"},
    };
    for (const Between& b : cases) {
        int slot = SlotOf(b.cls, b.getter);
        // A missing getter has slot 0 and is reported here. The next check would then expect -1,
        // which SlotOf does not return.
        EXPECT_GT(slot, 0) << b.cls << "::" << b.getter;
        EXPECT_EQ(SlotOf(b.cls, b.before), slot - 1) << b.cls << "::" << b.getter;
        EXPECT_EQ(SlotOf(b.cls, b.after), slot + 1) << b.cls << "::" << b.getter;
    }
    // Later than a neighbour, and the positional getters after one.
    EXPECT_EQ(SlotOf("VDGStroke", "GetWidth"), SlotOf("VDGStroke", "GetTransparentBackground") + 1);
    EXPECT_EQ(SlotOf("VDGStroke", "GetArrowScale"), SlotOf("VDGStroke", "GetPattern") + 1);
    EXPECT_EQ(SlotOf("VDGTransparency", "GetMappingMode"),
              SlotOf("VDGTransparency", "GetCentrePoint") + 1);
    // Together with the two VDGLayer rows above, these offsets fix a run of eight: GetCustomColor,
    // GetIsLocked, GetLockGuides, GetName, GetShowGuides, GetIsVisible, GetIsNonPrinting,
    // GetIsMaster.
    const int show = SlotOf("VDGLayer", "GetShowGuides");
    EXPECT_EQ(SlotOf("VDGLayer", "GetIsVisible"), show + 1);
    EXPECT_EQ(SlotOf("VDGLayer", "GetIsNonPrinting"), show + 2);
    EXPECT_EQ(SlotOf("VDGLayer", "GetIsMaster"), show + 3);
    // GetCustomColor is pinned to slot 3 in this class, which puts GetShowGuides in 7 and so
    // GetIsMaster in 10.
    EXPECT_EQ(SlotOf("VDGLayerOverrides", "GetIsMaster"),
              SlotOf("VDGLayerOverrides", "GetShowGuides") + 3);
    // Presence is checked first because a missing getter counts as 0, and the size check below
    // would then accept any table of two getters.
    EXPECT_GT(SlotOf("VDGText", "GetTextOnPathOtherSide"), 0);
    // Exactly two getters follow this one. The cast keeps the comparison between signed values.
    EXPECT_EQ(static_cast<int>(NamesOf("VDGText").size()),
              SlotOf("VDGText", "GetTextOnPathOtherSide") + 2);
}

// --- dispatch through the table -----------------------------------------------

class PluginRectangle : public VDGRectangle {
  public:
    // Returns a new value that the caller has to delete; the tests put each result straight into a
    // unique_ptr.
    Value* GetCornerRadius() override {
        return ValueUtil::CreateValueLength(4.5, UNITS::LINEAR::kPoints, nullptr);
    }
};

// Calls go through a plain Element pointer, so the table entry has to find the override by virtual
// dispatch. The object is on the stack and must not be given an owner.
TEST(VDGGetterTable, CallsReachThePluginOverride) {
    PluginRectangle r;
    Element* e = &r;
    int answered = 0;
    for (const VDGetter& g : e->Getters()) {
        std::unique_ptr<Value> v(g.call(e));
        if (std::strcmp(g.name, "GetCornerRadius") == 0) {
            // Null and the type tag are both checked before the static_cast below, which does no
            // checking of its own.
            ASSERT_NE(v, nullptr);
            ASSERT_EQ(v->GetType(), VT::kLength);
            EXPECT_DOUBLE_EQ(static_cast<ValueLength*>(v.get())->GetValue(), 4.5);
            ++answered;
        } else {
            // The other entries must stay null, which shows that each name is wired to its own
            // method and not to the overridden one.
            EXPECT_EQ(v, nullptr) << g.name;
        }
    }
    // Without the count, a table lacking GetCornerRadius would pass the loop unnoticed; a count of
    // 2 would mean it is listed twice.
    EXPECT_EQ(answered, 1);
    std::unique_ptr<Value> byName(e->CallGetter("GetCornerRadius"));
    EXPECT_NE(byName, nullptr);
    // An unknown or null name gives null, just like a getter that has no answer, so the result
    // alone does not tell these cases apart.
    EXPECT_EQ(e->CallGetter("GetNoSuchThing"), nullptr);
    EXPECT_EQ(e->CallGetter(nullptr), nullptr);
}

// An element assembled from parts that each derive virtually from the host
// class and answer some of its getters.
class IndentPart : public virtual VDGParagraphAttributes {
  public:
    Value* GetFirstIndent() override {
        return ValueUtil::CreateValueLength(1.0, UNITS::LINEAR::kPoints, nullptr);
    }
};
// Overrides a different getter from IndentPart. If both parts overrode the same one, Assembled
// would not compile without an override of its own.
class AlignPart : public virtual VDGParagraphAttributes {
  public:
    Value* GetAlignment() override { return ValueUtil::CreateValueAlignmentEnum(2, nullptr); }
};
// Unrelated to Element. As the first base, with a virtual table and 24 bytes of its own, it keeps
// the host part away from the start of the object in usual layouts, so a call that skipped the
// pointer adjustment would go astray.
class Pad {
  public:
    virtual ~Pad() = default;
    char pad[24] = {};
};
// Virtual inheritance gives the parts one shared VDGParagraphAttributes, so a single table call
// can reach an override from either part.
class Assembled : public Pad, public IndentPart, public AlignPart {};

TEST(VDGGetterTable, CallsReachOverridesThroughVirtualBases) {
    auto* a = new Assembled();
    // The conversion compiles because the shared base is unambiguous; with ordinary inheritance
    // there would be two of them. The owner later deletes the whole object through Element.
    std::unique_ptr<Element> owner(static_cast<VDGParagraphAttributes*>(a));
    Element* e = owner.get();
    // Neither part overrides the class name, so the assembled object still reports the host class.
    EXPECT_STREQ(e->GetHostClassName(), "VDGParagraphAttributes");
    std::unique_ptr<Value> indent(e->CallGetter("GetFirstIndent"));
    std::unique_ptr<Value> align(e->CallGetter("GetAlignment"));
    ASSERT_NE(indent, nullptr);
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(indent->GetType(), VT::kLength);
    // An ASSERT, unlike the line above, because the cast to ValueEnum depends on this type.
    ASSERT_EQ(align->GetType(), VT::kEnumeration);
    EXPECT_EQ(static_cast<ValueEnum*>(align.get())->GetCode(), 2);
    // Neither part answers this getter, so the host's null comes through.
    EXPECT_EQ(e->CallGetter("GetLeftIndent"), nullptr);
}

} // namespace
