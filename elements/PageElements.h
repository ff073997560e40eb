#pragma once
// The frame of the document as host elements: publication, layout grid,
// spreads, pages, layers and their per-page overrides, guides, text wrap
// settings and the property-less container.
#include "host/VDGPageElements.h"
#include "host/VDTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class BaseClass;
class DrawingObjectclass;
class GuideData;
class PaperAttribs;

// The page setup copy is owned (null: no page setup, every getter that reads
// it answers null).
class CorelPublication : public VDGPublication {
  public:
    CorelPublication(PaperAttribs* paperAttribs, uint32_t pageCount);
    ~CorelPublication() override;

    Value* GetDocumentUnit() override;
    Value* GetIsImported() override;
    Value* GetNumPagesPerSpread() override;
    Value* GetNumTotalPages() override;
    Value* GetOrigin() override;
    Value* GetPageHeight() override;
    Value* GetPageWidth() override;

  private:
    PaperAttribs* paperAttribs;
    uint32_t pageCount;
};

class CorelLayoutGridSettings : public VDGLayoutGridSettings {
  public:
    explicit CorelLayoutGridSettings(PaperAttribs* paperAttribs); // owned
    ~CorelLayoutGridSettings() override;

    Value* GetGridHorizontalSpacing() override;
    Value* GetGridOrigin() override;
    Value* GetGridSnapTo() override;
    Value* GetGridStyle() override;
    Value* GetGridSubdivisions() override;
    Value* GetGridVerticalSpacing() override;

  private:
    PaperAttribs* paperAttribs;
};

// `owned` is always null where the converters build spreads; it is kept and
// destroyed with the spread.
class CorelMasterSpread : public VDGMasterSpread {
  public:
    CorelMasterSpread(BaseClass* owned, VDID spreadId);
    ~CorelMasterSpread() override;

    Value* GetName() override;

    VDID GetSpreadId() const { return spreadId; }

  private:
    VDID spreadId;
    BaseClass* owned;
};

class CorelRegularSpread : public VDGRegularSpread {
  public:
    // pageName is copied; null: no name.
    CorelRegularSpread(BaseClass* owned, VDID spreadId, const char* pageName);
    ~CorelRegularSpread() override;

    Value* GetName() override;

    VDID GetSpreadId() const { return spreadId; }

  private:
    VDID spreadId;
    BaseClass* owned;
    std::string pageName;
    bool hasName;
};

class CorelMasterPage : public VDGMasterPage {
  public:
    CorelMasterPage();
    ~CorelMasterPage() override;
};

class CorelRegularPage : public VDGRegularPage {
  public:
    CorelRegularPage();
    ~CorelRegularPage() override;

    Value* GetAppliedMasterIdRef() override;
};

// The layer's object record is owned.
class CorelLayer : public VDGLayer {
  public:
    CorelLayer(std::unique_ptr<DrawingObjectclass> record, VDID layerId);
    ~CorelLayer() override;

    Value* GetIsLocked() override;
    Value* GetName() override;
    Value* GetIsVisible() override;
    Value* GetIsNonPrinting() override;
    Value* GetIsMaster() override;

    // The id the layer was converted under (the walk's current layer).
    VDID LayerId() const { return layerId; }

  private:
    DrawingObjectclass* record;
    VDID layerId;
};

// A page's own settings of a master layer; the record is owned.
class CorelLayerOverrides : public VDGLayerOverrides {
  public:
    CorelLayerOverrides(std::unique_ptr<DrawingObjectclass> record, VDID layerId, VDID pageId);
    ~CorelLayerOverrides() override;

    Value* GetLayerIdRef() override;
    Value* GetPageIdRef() override;
    Value* GetIsLocked() override;
    Value* GetIsVisible() override;
    Value* GetIsNonPrinting() override;

  private:
    DrawingObjectclass* record;
    VDID layerId;
    VDID pageId;
};

// The guide data is owned (null: every getter answers null).
class CorelGuide : public VDGGuide {
  public:
    CorelGuide(std::unique_ptr<GuideData> guide, VDID layerId, uint32_t flags);
    ~CorelGuide() override;

    Value* GetLayer() override;
    Value* GetPosition() override;
    Value* GetRotation() override;
    Value* GetLocked() override;

  private:
    GuideData* guide;
    VDID layerId;
    uint32_t flags;
};

// The wrap offset copy (points) is owned; null: no offset.
class CorelTextWrapSettings : public VDGTextWrapSettings {
  public:
    explicit CorelTextWrapSettings(std::unique_ptr<double> wrapOffset);
    ~CorelTextWrapSettings() override;

    Value* GetBottomOffset() override;
    Value* GetLeftOffset() override;
    Value* GetMode() override;
    Value* GetRightOffset() override;
    Value* GetSide() override;
    Value* GetTopOffset() override;
    Value* GetType() override;
    Value* GetUniformOffsets() override;

  private:
    double* wrapOffset;
};

class CorelDummyElement : public VDGDummyElement {
  public:
    CorelDummyElement();
    ~CorelDummyElement() override;

    Value* GetLabel() override;
};
