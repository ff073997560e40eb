#pragma once
// The frame of a document: publication, layout grid, spreads, pages, layers,
// guides, text wrap settings and the property-less container element.
#include "host/VDGMacros.h"

#define VDG_PUBLICATION_GETTERS(X, C)                                                              \
    X(C, GetAuthor)                                                                                \
    X(C, GetCreationDateTime)                                                                      \
    X(C, GetDocumentUnit)                                                                          \
    X(C, GetFileKind)                                                                              \
    X(C, GetIsFirstPageRight)                                                                      \
    X(C, GetIsImported)                                                                            \
    X(C, GetLastPrintedDateTime)                                                                   \
    X(C, GetModificationDateTime)                                                                  \
    X(C, GetNumPagesPerSpread)                                                                     \
    X(C, GetNumTotalPages)                                                                         \
    X(C, GetOrigin)                                                                                \
    X(C, GetPageHeight)                                                                            \
    X(C, GetPageWidth)                                                                             \
    X(C, GetTitle)
class VD_EXPORT VDGPublication : public Element {
    VDG_CLASS_BODY(VDGPublication, VDG_PUBLICATION_GETTERS)
};

// Slot 1 the horizontal spacing, slot 2 where the grid starts, slot 3 whether
// objects snap to it, slot 4 its style, slot 5 the lines between two major
// ones, slot 6 the vertical spacing.
#define VDG_LAYOUT_GRID_SETTINGS_GETTERS(X, C)                                                     \
    X(C, GetGridHorizontalSpacing)                                                                 \
    X(C, GetGridOrigin)                                                                            \
    X(C, GetGridSnapTo)                                                                            \
    X(C, GetGridStyle)                                                                             \
    X(C, GetGridSubdivisions)                                                                      \
    X(C, GetGridVerticalSpacing)                                                                   \
    X(C, GetIsGridOn)
class VD_EXPORT VDGLayoutGridSettings : public Element {
    VDG_CLASS_BODY(VDGLayoutGridSettings, VDG_LAYOUT_GRID_SETTINGS_GETTERS)
};

#define VDG_MASTER_SPREAD_GETTERS(X, C)                                                            \
    X(C, GetName)                                                                                  \
    X(C, GetPrefix)                                                                                \
    X(C, GetView)                                                                                  \
    X(C, GetZoomCenter)                                                                            \
    X(C, GetZoomType)
class VD_EXPORT VDGMasterSpread : public Element {
    VDG_CLASS_BODY(VDGMasterSpread, VDG_MASTER_SPREAD_GETTERS)
};

#define VDG_REGULAR_SPREAD_GETTERS(X, C)                                                           \
    X(C, GetView)                                                                                  \
    X(C, GetZoomCenter)                                                                            \
    X(C, GetName)                                                                                  \
    X(C, GetZoomType)                                                                              \
    X(C, GetIsFirstRegularSpread)                                                                  \
    X(C, GetIsLastRegularSpread)
class VD_EXPORT VDGRegularSpread : public Element {
    VDG_CLASS_BODY(VDGRegularSpread, VDG_REGULAR_SPREAD_GETTERS)
};

#define VDG_MASTER_PAGE_GETTERS(X, C)                                                              \
    X(C, GetBottomMargin)                                                                          \
    X(C, GetColumnGutter)                                                                          \
    X(C, GetLeftMargin)                                                                            \
    X(C, GetNumberOfColumns)                                                                       \
    X(C, GetOrientation)                                                                           \
    X(C, GetRightMargin)                                                                           \
    X(C, GetTopMargin)
class VD_EXPORT VDGMasterPage : public Element {
    VDG_CLASS_BODY(VDGMasterPage, VDG_MASTER_PAGE_GETTERS)
};

// GetAppliedMasterIdRef: the master page the page is based on.
#define VDG_REGULAR_PAGE_GETTERS(X, C)                                                             \
    X(C, GetAppliedMasterIdRef)                                                                    \
    X(C, GetBottomMargin)                                                                          \
    X(C, GetColumnGutter)                                                                          \
    X(C, GetLeftMargin)                                                                            \
    X(C, GetNumberOfColumns)                                                                       \
    X(C, GetOrientation)                                                                           \
    X(C, GetRightMargin)                                                                           \
    X(C, GetTopMargin)
class VD_EXPORT VDGRegularPage : public Element {
    VDG_CLASS_BODY(VDGRegularPage, VDG_REGULAR_PAGE_GETTERS)
};

// The three after GetShowGuides: whether the layer is shown, whether it
// prints, and whether it belongs to the master page.
#define VDG_LAYER_GETTERS(X, C)                                                                    \
    X(C, GetCustomColor)                                                                           \
    X(C, GetIsLocked)                                                                              \
    X(C, GetLockGuides)                                                                            \
    X(C, GetName)                                                                                  \
    X(C, GetShowGuides)                                                                            \
    X(C, GetIsVisible)                                                                             \
    X(C, GetIsNonPrinting)                                                                         \
    X(C, GetIsMaster)                                                                              \
    X(C, GetIsActiveLayer)
class VD_EXPORT VDGLayer : public Element {
    VDG_CLASS_BODY(VDGLayer, VDG_LAYER_GETTERS)
};

// A page's own settings of one master layer: the layer and the page it
// applies to, then the layer's getters.
#define VDG_LAYER_OVERRIDES_GETTERS(X, C)                                                          \
    X(C, GetLayerIdRef)                                                                            \
    X(C, GetPageIdRef)                                                                             \
    X(C, GetCustomColor)                                                                           \
    X(C, GetIsLocked)                                                                              \
    X(C, GetLockGuides)                                                                            \
    X(C, GetName)                                                                                  \
    X(C, GetShowGuides)                                                                            \
    X(C, GetIsVisible)                                                                             \
    X(C, GetIsNonPrinting)                                                                         \
    X(C, GetIsMaster)                                                                              \
    X(C, GetIsActiveLayer)
class VD_EXPORT VDGLayerOverrides : public Element {
    VDG_CLASS_BODY(VDGLayerOverrides, VDG_LAYER_OVERRIDES_GETTERS)
};

#define VDG_GUIDE_GETTERS(X, C)                                                                    \
    X(C, GetLayer)                                                                                 \
    X(C, GetPosition)                                                                              \
    X(C, GetRotation)                                                                              \
    X(C, GetLocked)
class VD_EXPORT VDGGuide : public Element {
    VDG_CLASS_BODY(VDGGuide, VDG_GUIDE_GETTERS)
};

// First block: the four offsets with, between them, how text wraps
// (GetMode), on which sides (GetSide), what outline it follows (GetType) and
// whether one offset serves all sides (GetUniformOffsets).
#define VDG_TEXT_WRAP_SETTINGS_GETTERS(X, C)                                                       \
    X(C, GetBottomOffset)                                                                          \
    X(C, GetLeftOffset)                                                                            \
    X(C, GetMode)                                                                                  \
    X(C, GetRightOffset)                                                                           \
    X(C, GetSide)                                                                                  \
    X(C, GetTopOffset)                                                                             \
    X(C, GetType)                                                                                  \
    X(C, GetUniformOffsets)                                                                        \
    X(C, GetNoise)                                                                                 \
    X(C, GetSmoothness)                                                                            \
    X(C, GetThreshold)                                                                             \
    X(C, GetInvert)                                                                                \
    X(C, GetOutsideEdgesOnly)                                                                      \
    X(C, GetRestrictToBox)                                                                         \
    X(C, GetPathIndex)                                                                             \
    X(C, GetWrapText)
class VD_EXPORT VDGTextWrapSettings : public Element {
    VDG_CLASS_BODY(VDGTextWrapSettings, VDG_TEXT_WRAP_SETTINGS_GETTERS)
};

// A container without properties of its own; GetLabel would name what it
// holds.
#define VDG_DUMMY_ELEMENT_GETTERS(X, C) X(C, GetLabel)
class VD_EXPORT VDGDummyElement : public Element {
    VDG_CLASS_BODY(VDGDummyElement, VDG_DUMMY_ELEMENT_GETTERS)
};
