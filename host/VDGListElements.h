#pragma once
// The list elements: containers whose children are the members. They have
// no getters.
#include "host/VDGMacros.h"

// Every list class, for code that treats them alike.
#define VDG_LIST_CLASSES(X)                                                                        \
    X(VDGArrowList)                                                                                \
    X(VDGCharacterRunList)                                                                         \
    X(VDGColorList)                                                                                \
    X(VDGFillList)                                                                                 \
    X(VDGFontList)                                                                                 \
    X(VDGGradientList)                                                                             \
    X(VDGGuideList)                                                                                \
    X(VDGMasterSpreadList)                                                                         \
    X(VDGParagraphRunList)                                                                         \
    X(VDGRegularSpreadList)                                                                        \
    X(VDGStrokeList)                                                                               \
    X(VDGTabList)                                                                                  \
    X(VDGTabRunList)

#define VDG_DECLARE_LIST_CLASS_(C)                                                                 \
    class VD_EXPORT C : public Element {                                                           \
        VDG_EMPTY_CLASS_BODY(C)                                                                    \
    };
VDG_LIST_CLASSES(VDG_DECLARE_LIST_CLASS_)
