/*
 * Declares the host element classes for effects, each built by giving its getter list to
 * VDG_CLASS_BODY. The lists only name getters; the macro passed as X decides what an entry
 * becomes, and the order of entries sets the slot numbers. The classes derive from Element and
 * share no effect base, so code that handles them together has to work through Element, for
 * instance by class name or CallGetter.
 */
#pragma once
// Effects: blends, transparencies (lenses) and envelopes.
#include "host/VDGMacros.h"

// The two after GetRotationFlag: the distance between the steps along a
// path, and whether the blend follows the whole path.
#define VDG_BLEND_GETTERS(X, C)                                                                    \
    X(C, GetBlendIdRefList)                                                                        \
    X(C, GetBlendSteps)                                                                            \
    X(C, GetBlendType)                                                                             \
    X(C, GetFirstElementPercent)                                                                   \
    X(C, GetLastElementPercent)                                                                    \
    X(C, GetPathIdRef)                                                                             \
    X(C, GetRotation)                                                                              \
    X(C, GetRotationFlag)                                                                          \
    X(C, GetSpacing)                                                                               \
    X(C, GetUseFullPath)                                                                           \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetLayer)                                                                                 \
    X(C, GetVisible)                                                                               \
    X(C, GetLockPosition)
// GetSpacing and GetUseFullPath are slots 9 and 10; the entries from GetTransformationMatrix to
// GetLockPosition take slots 11 to 15.
class VD_EXPORT VDGBlend : public Element {
    VDG_CLASS_BODY(VDGBlend, VDG_BLEND_GETTERS)
};

// The two after GetOpacity: the opacity where a graded transparency ends,
// and where between start and end it is half way.
#define VDG_TRANSPARENCY_GETTERS(X, C)                                                             \
    X(C, GetOpacity)                                                                               \
    X(C, GetOpacityEnd)                                                                            \
    X(C, GetOpacityMidpoint)                                                                       \
    X(C, GetIsSnapshot)                                                                            \
    X(C, GetIsKnockout)                                                                            \
    X(C, GetIsIsolated)                                                                            \
    X(C, GetIsonlyonobject)                                                                        \
    X(C, GetIsonfill)                                                                              \
    X(C, GetIsonstroke)                                                                            \
    X(C, GetCentrePoint)                                                                           \
    X(C, GetMappingMode)                                                                           \
    X(C, GetTransparencyMode)
// GetIsonlyonobject, GetIsonfill and GetIsonstroke have a small letter after "Is", and that
// spelling counts: C++ names are case-sensitive, so a GetIsOnFill in a derived class would be a
// new function and not an override.
class VD_EXPORT VDGTransparency : public Element {
    VDG_CLASS_BODY(VDGTransparency, VDG_TRANSPARENCY_GETTERS)
};

// GetTransformationMatrix is slot 2 here but slot 11 in VDGBlend, so the two cannot be read by a
// common slot number.
#define VDG_ENVELOPE_GETTERS(X, C) X(C, GetPathPointList) X(C, GetTransformationMatrix)
class VD_EXPORT VDGEnvelope : public Element {
    VDG_CLASS_BODY(VDGEnvelope, VDG_ENVELOPE_GETTERS)
};
