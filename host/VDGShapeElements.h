#pragma once
// Shapes: rectangles, ellipses, lines, curves, polygons, groups, compound
// paths, clip groups and pictures.
#include "host/VDGMacros.h"

#define VDG_RECTANGLE_GETTERS(X, C)                                                                \
    X(C, GetBoundingBox)                                                                           \
    X(C, GetCornerRadius)                                                                          \
    X(C, GetFillId)                                                                                \
    X(C, GetLayer)                                                                                 \
    X(C, GetLockPosition)                                                                          \
    X(C, GetStrokeId)                                                                              \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetVisible)
class VD_EXPORT VDGRectangle : public Element {
    VDG_CLASS_BODY(VDGRectangle, VDG_RECTANGLE_GETTERS)
};

#define VDG_ELLIPSE_GETTERS(X, C)                                                                  \
    X(C, GetBoundingBox)                                                                           \
    X(C, GetLayer)                                                                                 \
    X(C, GetLockPosition)                                                                          \
    X(C, GetVisible)                                                                               \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetStartAngle)                                                                            \
    X(C, GetEndAngle)                                                                              \
    X(C, GetFillId)                                                                                \
    X(C, GetStrokeId)                                                                              \
    X(C, GetJoinType)
class VD_EXPORT VDGEllipse : public Element {
    VDG_CLASS_BODY(VDGEllipse, VDG_ELLIPSE_GETTERS)
};

#define VDG_LINE_GETTERS(X, C)                                                                     \
    X(C, GetBoundingBox)                                                                           \
    X(C, GetLayer)                                                                                 \
    X(C, GetLockPosition)                                                                          \
    X(C, GetPointEnd)                                                                              \
    X(C, GetPointStart)                                                                            \
    X(C, GetVisible)                                                                               \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetFillId)                                                                                \
    X(C, GetStrokeId)
class VD_EXPORT VDGLine : public Element {
    VDG_CLASS_BODY(VDGLine, VDG_LINE_GETTERS)
};

#define VDG_BEZIER_GETTERS(X, C)                                                                   \
    X(C, GetBoundingBox)                                                                           \
    X(C, GetLayer)                                                                                 \
    X(C, GetLockPosition)                                                                          \
    X(C, GetRegularPageIdRef)                                                                      \
    X(C, GetVisible)                                                                               \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetPathPointList)                                                                         \
    X(C, GetFillId)                                                                                \
    X(C, GetStrokeId)                                                                              \
    X(C, GetIsClosed)                                                                              \
    X(C, GetEvenOddFill)                                                                           \
    X(C, GetAnchorFlags)
class VD_EXPORT VDGBezier : public Element {
    VDG_CLASS_BODY(VDGBezier, VDG_BEZIER_GETTERS)
};

// A regular polygon kept as such by the host (the plug-in hands polygons
// over as curves).
#define VDG_POLYGON_GETTERS(X, C)                                                                  \
    X(C, GetBoundingBox)                                                                           \
    X(C, GetLayer)                                                                                 \
    X(C, GetLockPosition)                                                                          \
    X(C, GetNumberOfSides)                                                                         \
    X(C, GetVisible)                                                                               \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetPathPointList)                                                                         \
    X(C, GetFillId)                                                                                \
    X(C, GetStrokeId)
class VD_EXPORT VDGPolygon : public Element {
    VDG_CLASS_BODY(VDGPolygon, VDG_POLYGON_GETTERS)
};

#define VDG_GROUP_GETTERS(X, C)                                                                    \
    X(C, GetBoundingBox)                                                                           \
    X(C, GetIdRefList)                                                                             \
    X(C, GetLayer)                                                                                 \
    X(C, GetLockPosition)                                                                          \
    X(C, GetVisible)                                                                               \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetFillId)                                                                                \
    X(C, GetStrokeId)
class VD_EXPORT VDGGroup : public Element {
    VDG_CLASS_BODY(VDGGroup, VDG_GROUP_GETTERS)
};

#define VDG_COMPOSITE_PATH_GETTERS(X, C)                                                           \
    X(C, GetIdRefList)                                                                             \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetLayer)                                                                                 \
    X(C, GetFillId)                                                                                \
    X(C, GetStrokeId)                                                                              \
    X(C, GetVisible)                                                                               \
    X(C, GetLockPosition)                                                                          \
    X(C, GetJoinPaths)
class VD_EXPORT VDGCompositePath : public Element {
    VDG_CLASS_BODY(VDGCompositePath, VDG_COMPOSITE_PATH_GETTERS)
};
// Another name some code uses for the same host class.
using VDGCompoundPath = VDGCompositePath;

#define VDG_CLIP_GROUP_GETTERS(X, C)                                                               \
    X(C, GetClippingPathIdRef)                                                                     \
    X(C, GetContentIdRef)                                                                          \
    X(C, GetLayer)                                                                                 \
    X(C, GetVisible)                                                                               \
    X(C, GetTransformationFlags)
class VD_EXPORT VDGClipGroup : public Element {
    VDG_CLASS_BODY(VDGClipGroup, VDG_CLIP_GROUP_GETTERS)
};

#define VDG_PICTURE_GETTERS(X, C)                                                                  \
    X(C, GetBoundingBox)                                                                           \
    X(C, GetImageFile)                                                                             \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetLayer)                                                                                 \
    X(C, GetVisible)                                                                               \
    X(C, GetLockPosition)                                                                          \
    X(C, GetFillId)                                                                                \
    X(C, GetStrokeId)                                                                              \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetOffsetAcross)                                                                          \
    X(C, GetOffsetDown)                                                                            \
    X(C, GetRelativeBoundingBox)                                                                   \
    X(C, GetAlternativeText)
class VD_EXPORT VDGPicture : public Element {
    VDG_CLASS_BODY(VDGPicture, VDG_PICTURE_GETTERS)
};
