/*
 * Answers the host's questions about the publication, grid, spreads, pages, layers, guides and
 * text wrap. Elements that are given a page setup, record, guide or offset own it, read it when
 * asked and delete it in their destructors. Where that data is null, getters that need it answer
 * null; some getters answer a constant or null whatever the data. Layers and layer overrides read
 * locked, visible and non-printing from the flags word through the same helpers, so a change there
 * reaches both.
 */
#include "elements/PageElements.h"

#include "elements/ElementValues.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"
#include "records/DrawingObject.h"
#include "records/PageSetup.h"

using namespace elements;

// --- publication and layout grid ------------------------------------------------

CorelPublication::CorelPublication(PaperAttribs* paperAttribs, uint32_t pageCount)
    : paperAttribs(paperAttribs), pageCount(pageCount) {}
// The layout grid deletes its page setup too, so the two elements must each get a copy of their
// own.
CorelPublication::~CorelPublication() {
    delete paperAttribs;
}

Value* CorelPublication::GetDocumentUnit() {
    return ValueUtil::CreateValueLength(int32_t{1}, UNITS::LINEAR::kPoints, nullptr);
}
Value* CorelPublication::GetIsImported() {
    return Bool16Value(1);
}
Value* CorelPublication::GetNumPagesPerSpread() {
    if (!paperAttribs)
        return nullptr;
    return ValueUtil::CreateValueUnInteger32(paperAttribs->facingPages != 0 ? 2u : 1u, nullptr);
}
Value* CorelPublication::GetNumTotalPages() {
    return ValueUtil::CreateValueUnInteger32(pageCount, nullptr);
}
Value* CorelPublication::GetOrigin() {
    if (!paperAttribs)
        return nullptr;
    // With facing pages the origin sits where the two pages meet.
    double x =
        paperAttribs->facingPages != 0 ? paperAttribs->pageWidth : paperAttribs->pageWidth * 0.5;
    // A page 600 wide and 800 high puts the origin at (300, 400) alone and at (600, 400) with
    // facing pages.
    return Point(x, paperAttribs->pageHeight * 0.5);
}
Value* CorelPublication::GetPageHeight() {
    return paperAttribs ? Length(paperAttribs->pageHeight) : nullptr;
}
Value* CorelPublication::GetPageWidth() {
    return paperAttribs ? Length(paperAttribs->pageWidth) : nullptr;
}

CorelLayoutGridSettings::CorelLayoutGridSettings(PaperAttribs* paperAttribs)
    : paperAttribs(paperAttribs) {}
CorelLayoutGridSettings::~CorelLayoutGridSettings() {
    delete paperAttribs;
}

Value* CorelLayoutGridSettings::GetGridHorizontalSpacing() {
    return paperAttribs ? Length(paperAttribs->gridSpacingX) : nullptr;
}
Value* CorelLayoutGridSettings::GetGridOrigin() {
    return nullptr;
}
Value* CorelLayoutGridSettings::GetGridSnapTo() {
    return Bool16Value(1);
}
Value* CorelLayoutGridSettings::GetGridStyle() {
    if (!paperAttribs)
        return nullptr;
    // The answer runs against the flag: 0 gives 1, anything else gives 0.
    return ValueUtil::CreateValueGridStyleEnum(paperAttribs->gridFlag == 0 ? 1 : 0, nullptr);
}
Value* CorelLayoutGridSettings::GetGridSubdivisions() {
    return nullptr;
}
Value* CorelLayoutGridSettings::GetGridVerticalSpacing() {
    return nullptr;
}

// --- spreads and pages ------------------------------------------------------------

CorelMasterSpread::CorelMasterSpread(BaseClass* owned, VDID spreadId)
    : spreadId(spreadId), owned(owned) {}
CorelMasterSpread::~CorelMasterSpread() {
    delete owned;
}
Value* CorelMasterSpread::GetName() {
    return nullptr;
}

// hasName keeps a null name apart from an empty one, which the string alone cannot. In the
// initializers pageName means the parameter, so the test sees the pointer passed in, and null is
// replaced by "" because a std::string must not be built from a null pointer.
CorelRegularSpread::CorelRegularSpread(BaseClass* owned, VDID spreadId, const char* pageName)
    : spreadId(spreadId), owned(owned), pageName(pageName ? pageName : ""),
      hasName(pageName != nullptr) {}
CorelRegularSpread::~CorelRegularSpread() {
    delete owned;
}
Value* CorelRegularSpread::GetName() {
    return hasName ? StringValue(pageName.c_str()) : nullptr;
}

CorelMasterPage::CorelMasterPage() = default;
CorelMasterPage::~CorelMasterPage() = default;

CorelRegularPage::CorelRegularPage() = default;
CorelRegularPage::~CorelRegularPage() = default;
Value* CorelRegularPage::GetAppliedMasterIdRef() {
    return nullptr;
}

// --- layers -----------------------------------------------------------------------

namespace {

// Same test and result as LockValue: 0x10 answers 16, not 1.
Value* LayerLocked(const DrawingObjectclass* r) {
    if (!r || !r->flags)
        return nullptr;
    return Bool16Value(static_cast<int32_t>(*r->flags & 0x10));
}
// Bit 8 set hides the layer.
Value* LayerVisible(const DrawingObjectclass* r) {
    if (!r || !r->flags)
        return nullptr;
    // Flags 0x100 shift to 1, then invert and mask to 0, hidden; flags 0 give 1, visible. The mask
    // drops the other bits the inversion has set.
    return Bool16Value(static_cast<int32_t>(~(*r->flags >> 8) & 1));
}
// Bit 3 is set on the layers that do not print (grid, guides, desktop).
Value* LayerNonPrinting(const DrawingObjectclass* r) {
    if (!r || !r->flags)
        return nullptr;
    return Bool16Value(static_cast<int32_t>((*r->flags >> 3) & 1));
}
Value* LayerMaster(const DrawingObjectclass* r) {
    if (!r || !r->flags)
        return nullptr;
    // Shifting bit 16 down to bit 0 keeps it from being lost when Bool16Value narrows to 16 bits:
    // 0x10000 gives 1.
    return Bool16Value(static_cast<int32_t>((*r->flags >> 16) & 1));
}

} // namespace

CorelLayer::CorelLayer(std::unique_ptr<DrawingObjectclass> record, VDID layerId)
    : record(record.release()), layerId(layerId) {}
CorelLayer::~CorelLayer() {
    delete record;
}

Value* CorelLayer::GetIsLocked() {
    return LayerLocked(record);
}
Value* CorelLayer::GetName() {
    // A record without a name also answers null, through StringValue.
    return record ? StringValue(record->name) : nullptr;
}
Value* CorelLayer::GetIsVisible() {
    return LayerVisible(record);
}
Value* CorelLayer::GetIsNonPrinting() {
    return LayerNonPrinting(record);
}
Value* CorelLayer::GetIsMaster() {
    return LayerMaster(record);
}

CorelLayerOverrides::CorelLayerOverrides(std::unique_ptr<DrawingObjectclass> record, VDID layerId,
                                         VDID pageId)
    : record(record.release()), layerId(layerId), pageId(pageId) {}
CorelLayerOverrides::~CorelLayerOverrides() {
    delete record;
}

// Both ids go out as they were given, with no Translate call, and do not depend on the record.
Value* CorelLayerOverrides::GetLayerIdRef() {
    return VdidValue(layerId);
}
Value* CorelLayerOverrides::GetPageIdRef() {
    return VdidValue(pageId);
}
Value* CorelLayerOverrides::GetIsLocked() {
    return LayerLocked(record);
}
Value* CorelLayerOverrides::GetIsVisible() {
    return LayerVisible(record);
}
Value* CorelLayerOverrides::GetIsNonPrinting() {
    return LayerNonPrinting(record);
}

// --- guides and text wrap -----------------------------------------------------------

CorelGuide::CorelGuide(std::unique_ptr<GuideData> guide, VDID layerId, uint32_t flags)
    : guide(guide.release()), layerId(layerId), flags(flags) {}
CorelGuide::~CorelGuide() {
    delete guide;
}

Value* CorelGuide::GetLayer() {
    // A guide element without data withholds its layer too, though layerId is held separately.
    return guide ? VdidValue(layerId) : nullptr;
}
Value* CorelGuide::GetPosition() {
    return guide ? Point(guide->guidePoint.x, guide->guidePoint.y) : nullptr;
}
Value* CorelGuide::GetRotation() {
    return guide ? Angle(guide->angle) : nullptr;
}
Value* CorelGuide::GetLocked() {
    // A zero flags word counts as no information and answers null, so an unlocked 0 needs some
    // other bit: 0x08 answers 0, 0x10 answers 16.
    if (!guide || flags == 0)
        return nullptr;
    return Bool16Value(static_cast<int32_t>(flags & 0x10));
}

// One double is held for all four sides, so an offset of 5 answers 5 points for top, bottom, left
// and right alike. It is released with plain delete, so it must be a single value and not an
// array.
CorelTextWrapSettings::CorelTextWrapSettings(std::unique_ptr<double> wrapOffset)
    : wrapOffset(wrapOffset.release()) {}
CorelTextWrapSettings::~CorelTextWrapSettings() {
    delete wrapOffset;
}

Value* CorelTextWrapSettings::GetBottomOffset() {
    return wrapOffset ? Length(*wrapOffset) : nullptr;
}
Value* CorelTextWrapSettings::GetLeftOffset() {
    return wrapOffset ? Length(*wrapOffset) : nullptr;
}
Value* CorelTextWrapSettings::GetMode() {
    return nullptr;
}
Value* CorelTextWrapSettings::GetRightOffset() {
    return wrapOffset ? Length(*wrapOffset) : nullptr;
}
Value* CorelTextWrapSettings::GetSide() {
    return nullptr;
}
Value* CorelTextWrapSettings::GetTopOffset() {
    return wrapOffset ? Length(*wrapOffset) : nullptr;
}
Value* CorelTextWrapSettings::GetType() {
    return nullptr;
}
Value* CorelTextWrapSettings::GetUniformOffsets() {
    return nullptr;
}

CorelDummyElement::CorelDummyElement() = default;
CorelDummyElement::~CorelDummyElement() = default;
Value* CorelDummyElement::GetLabel() {
    return nullptr;
}
