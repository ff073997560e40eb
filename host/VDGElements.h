/*
 * Gathers the element headers and describes their classes as data, so that code can list them or
 * make one from its name. VDG_GETTER_CLASSES applies X to one class name after another; the
 * registry's table comes from passing it, and then VDG_LIST_CLASSES, a macro that writes one
 * VDGClassInfo. A new class with getters needs its header included here and an entry in the list:
 * without the entry it still compiles, but Find returns null for it. A caller looks up a name,
 * checks for null, calls create and then owns the element.
 */
#pragma once
// Every VDG element class of the host, and a registry of them.
#include "host/VDGColorElements.h"
#include "host/VDGEffectElements.h"
#include "host/VDGListElements.h"
#include "host/VDGPageElements.h"
#include "host/VDGShapeElements.h"
#include "host/VDGTextElements.h"

// Every element class with getters (the lists are VDG_LIST_CLASSES).
#define VDG_GETTER_CLASSES(X)                                                                      \
    X(VDGPublication)                                                                              \
    X(VDGLayoutGridSettings)                                                                       \
    X(VDGMasterSpread)                                                                             \
    X(VDGRegularSpread)                                                                            \
    X(VDGMasterPage)                                                                               \
    X(VDGRegularPage)                                                                              \
    X(VDGLayer)                                                                                    \
    X(VDGLayerOverrides)                                                                           \
    X(VDGGuide)                                                                                    \
    X(VDGTextWrapSettings)                                                                         \
    X(VDGDummyElement)                                                                             \
    X(VDGRectangle)                                                                                \
    X(VDGEllipse)                                                                                  \
    X(VDGLine)                                                                                     \
    X(VDGBezier)                                                                                   \
    X(VDGPolygon)                                                                                  \
    X(VDGGroup)                                                                                    \
    X(VDGCompositePath)                                                                            \
    X(VDGClipGroup)                                                                                \
    X(VDGPicture)                                                                                  \
    X(VDGColor)                                                                                    \
    X(VDGRGB)                                                                                      \
    X(VDGCMYK)                                                                                     \
    X(VDGHLS)                                                                                      \
    X(VDGLAB)                                                                                      \
    X(VDGYIQ)                                                                                      \
    X(VDGPantoneSpot)                                                                              \
    X(VDGPantoneHexaChrome)                                                                        \
    X(VDGFill)                                                                                     \
    X(VDGGradient)                                                                                 \
    X(VDGStroke)                                                                                   \
    X(VDGArrow)                                                                                    \
    X(VDGFont)                                                                                     \
    X(VDGParentStory)                                                                              \
    X(VDGChildStory)                                                                               \
    X(VDGCharacterRun)                                                                             \
    X(VDGCharacterAttributes)                                                                      \
    X(VDGParagraphRun)                                                                             \
    X(VDGParagraphAttributes)                                                                      \
    X(VDGHyphenationAttributes)                                                                    \
    X(VDGJustificationAttributes)                                                                  \
    X(VDGTabRun)                                                                                   \
    X(VDGTab)                                                                                      \
    X(VDGText)                                                                                     \
    X(VDGTextLocation)                                                                             \
    X(VDGTextPath)                                                                                 \
    X(VDGTextFlow)                                                                                 \
    X(VDGBlend)                                                                                    \
    X(VDGTransparency)                                                                             \
    X(VDGEnvelope)

// One entry per VDG class: its name, a way to make a bare one (the caller
// owns it) and its getters in slot order.
struct VD_EXPORT VDGClassInfo {
    // The class's identifier, such as "VDGFill", made by the preprocessor from the list entry. In
    // the registry it points to a string literal, so it lasts as long as the program and must not
    // be freed. Find compares it exactly: "vdgfill" finds nothing.
    const char* name;
    // The registry fills this with a function that calls new without arguments, so a listed class
    // needs an accessible default constructor and may not be abstract. Each call makes a separate
    // element that draws an id of its own, even if it is thrown away at once. It can be deleted
    // through the Element pointer because that destructor is virtual.
    Element* (*create)();
    // Gives the getters without an element at hand, which the virtual Element::Getters would need.
    // The result is a span: it refers to the getters and does not own them.
    VDGetterList (*getters)();
};

// Has static members only and keeps no changing state: both read one constant table, so callers
// need no lock. Find walks the table in order and returns a pointer to the first match, which
// belongs to the table and must not be deleted. All hands out the same entries, so an address from
// one can be compared with an address from the other.
class VD_EXPORT VDGClassRegistry {
  public:
    // Every VDG class, the ones with getters first, then the lists.
    static std::span<const VDGClassInfo> All();
    // Null when no class has that name.
    static const VDGClassInfo* Find(const char* name);
};
