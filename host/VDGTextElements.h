/*
 * Declares the text elements by pairing each class with an X-macro list of its getter names. A
 * list takes a macro X and a class C and applies X to the class and one name at a time, and
 * VDG_CLASS_BODY receives the class together with its list. Each class derives directly from
 * Element, so a getter name that recurs in several lists is a separate method in each class.
 * Existing comments number getters as slots by their place in the list, which makes the order of
 * entries part of what a maintainer has to keep.
 */
#pragma once
// Text: stories and their runs and attributes, tabs, and the frames a story
// is set in (text frames, text locations, text on paths, text flows).
#include "host/VDGMacros.h"

// GetName: the story's name.
#define VDG_PARENT_STORY_GETTERS(X, C)                                                             \
    X(C, GetName)                                                                                  \
    X(C, GetOnPath)                                                                                \
    X(C, GetHasPath)                                                                               \
    X(C, GetTextDirection)                                                                         \
    X(C, GetTOCStyle)                                                                              \
    X(C, GetIndexStyle)
// Slots follow list order: GetName is 1, GetHasPath is 3 and GetIndexStyle is 6. A name added
// after GetIndexStyle leaves those numbers alone, but the line that used to be last then needs a
// backslash.
class VD_EXPORT VDGParentStory : public Element {
    // The list goes in by its bare name, without arguments, so it stays unexpanded until the body
    // macro supplies an X. The first argument must be the enclosing class, because a macro has no
    // other way to learn which class it stands in.
    VDG_CLASS_BODY(VDGParentStory, VDG_PARENT_STORY_GETTERS)
};

// The entries have no commas or semicolons between them, so X must bring whatever punctuation its
// expansion needs. They give names only; a return type has to come from the definition of X or
// from something it looks up by class and name.
#define VDG_CHILD_STORY_GETTERS(X, C)                                                              \
    X(C, GetInlineObjectList)                                                                      \
    X(C, GetTextDirection)                                                                         \
    X(C, GetTextStream)
// A sibling of VDGParentStory, not a subclass, so code written against a parent story cannot be
// handed one of these. GetTextDirection exists in both but is slot 2 here and slot 4 there.
class VD_EXPORT VDGChildStory : public Element {
    VDG_CLASS_BODY(VDGChildStory, VDG_CHILD_STORY_GETTERS)
};

// GetFlags: the run's kind flags (0 for plain text).
#define VDG_CHARACTER_RUN_GETTERS(X, C)                                                            \
    X(C, GetCharacterStyleID)                                                                      \
    X(C, GetEndIndex)                                                                              \
    X(C, GetFlags)                                                                                 \
    X(C, GetStartIndex)
// The three run classes share no run base, and their index getters sit at different slots: end and
// start are 2 and 4 here, 1 and 3 in VDGParagraphRun, 1 and 2 in VDGTabRun. Code that handles runs
// alike has to go by name and by class.
class VD_EXPORT VDGCharacterRun : public Element {
    VDG_CLASS_BODY(VDGCharacterRun, VDG_CHARACTER_RUN_GETTERS)
};

// Backslashes join these lines before comments are removed, so a // comment placed inside the list
// would swallow every entry after it. Notes on single getters therefore stand above the #define.
#define VDG_CHARACTER_ATTRIBUTES_GETTERS(X, C)                                                     \
    X(C, GetBaselineShift)                                                                         \
    X(C, GetBold)                                                                                  \
    X(C, GetCharacterCase)                                                                         \
    X(C, GetCharacterPosition)                                                                     \
    X(C, GetFillId)                                                                                \
    X(C, GetFont)                                                                                  \
    X(C, GetFontSize)                                                                              \
    X(C, GetHorizontalScale)                                                                       \
    X(C, GetItalics)                                                                               \
    X(C, GetKerning)                                                                               \
    X(C, GetLanguage)                                                                              \
    X(C, GetLeading)                                                                               \
    X(C, GetOverline)                                                                              \
    X(C, GetStrikeThru)                                                                            \
    X(C, GetStrokeId)                                                                              \
    X(C, GetTextRotation)                                                                          \
    X(C, GetTrack)                                                                                 \
    X(C, GetUnderline)                                                                             \
    X(C, GetVerticalScale)                                                                         \
    X(C, GetWritingScript)
// The list has 20 names in alphabetical order, but keeping the alphabet when adding one would
// renumber slots. A name put between GetFont and GetFontSize would move GetFontSize from 7 to 8
// and shift the thirteen after it as well.
class VD_EXPORT VDGCharacterAttributes : public Element {
    VDG_CLASS_BODY(VDGCharacterAttributes, VDG_CHARACTER_ATTRIBUTES_GETTERS)
};

// Slot 2, GetParagraphStyleID: the named paragraph style of the run.
#define VDG_PARAGRAPH_RUN_GETTERS(X, C)                                                            \
    X(C, GetEndIndex)                                                                              \
    X(C, GetParagraphStyleID)                                                                      \
    X(C, GetStartIndex)
// The end index comes before the start index in the list, so a positional reading has to take slot
// 3 as the start and slot 1 as the end.
class VD_EXPORT VDGParagraphRun : public Element {
    VDG_CLASS_BODY(VDGParagraphRun, VDG_PARAGRAPH_RUN_GETTERS)
};

// GetLeading is listed here as slot 8 and in the character attributes as slot 12. The two are
// unrelated methods, and a change to one list does not carry over to the other.
#define VDG_PARAGRAPH_ATTRIBUTES_GETTERS(X, C)                                                     \
    X(C, GetAlignment)                                                                             \
    X(C, GetDropCapDistanceFromText)                                                               \
    X(C, GetDropCapDropOrHangingIndent)                                                            \
    X(C, GetDropCapNumberOfCharacters)                                                             \
    X(C, GetDropCapNumberOfLines)                                                                  \
    X(C, GetFirstIndent)                                                                           \
    X(C, GetKeepWithNext)                                                                          \
    X(C, GetLeading)                                                                               \
    X(C, GetLeftIndent)                                                                            \
    X(C, GetRightIndent)                                                                           \
    X(C, GetSpaceAfter)                                                                            \
    X(C, GetSpaceBefore)                                                                           \
    X(C, GetWidowControl)
// Plug-ins may build one element from several parts that each derive
// virtually from this class.
class VD_EXPORT VDGParagraphAttributes : public Element {
    // With virtual derivation, an element built from several parts holds a single
    // VDGParagraphAttributes, so converting it to this class is unambiguous. Going back from this
    // class to one of the parts takes dynamic_cast, because static_cast cannot go down from a
    // virtual base.
    VDG_CLASS_BODY(VDGParagraphAttributes, VDG_PARAGRAPH_ATTRIBUTES_GETTERS)
};

// The numbered names do not stand in numeric order: GetHyphenValue3, 2 and 1 are slots 6, 7 and 9,
// with GetHyphenate between them at 8. Sorting them would change which slot each one has.
#define VDG_HYPHENATION_ATTRIBUTES_GETTERS(X, C)                                                   \
    X(C, GetHyphenFlag)                                                                            \
    X(C, GetConsecutiveHyphensLimit)                                                               \
    X(C, GetConsecutiveHyphensUnlimited)                                                           \
    X(C, GetDictionaryLanguage)                                                                    \
    X(C, GetHyphenationType)                                                                       \
    X(C, GetHyphenValue3)                                                                          \
    X(C, GetHyphenValue2)                                                                          \
    X(C, GetHyphenate)                                                                             \
    X(C, GetHyphenValue1)                                                                          \
    X(C, GetHyphenZone)                                                                            \
    X(C, GetKinsokushori)                                                                          \
    X(C, GetCustomKinsokuShori)
// The last two names differ in spelling as well as in prefix, Kinsokushori against KinsokuShori. X
// receives them as exact tokens, so an override or a call has to repeat the capital S of the
// second.
class VD_EXPORT VDGHyphenationAttributes : public Element {
    VDG_CLASS_BODY(VDGHyphenationAttributes, VDG_HYPHENATION_ATTRIBUTES_GETTERS)
};

// Glyph scale, letter space and word space each appear as desired, maximum and minimum, grouped by
// limit and not by quantity. The maximum is six slots after the desired value and the minimum nine
// after: letter space has slots 3, 9 and 12.
#define VDG_JUSTIFICATION_ATTRIBUTES_GETTERS(X, C)                                                 \
    X(C, GetCJKSpacing)                                                                            \
    X(C, GetDesiredGlyphScale)                                                                     \
    X(C, GetDesiredLetterSpace)                                                                    \
    X(C, GetDesiredWordSpace)                                                                      \
    X(C, GetFlushZone)                                                                             \
    X(C, GetKanaCompression)                                                                       \
    X(C, GetKinsokushori)                                                                          \
    X(C, GetMaximumGlyphScale)                                                                     \
    X(C, GetMaximumLetterSpace)                                                                    \
    X(C, GetMaximumWordSpace)                                                                      \
    X(C, GetMinimumGlyphScale)                                                                     \
    X(C, GetMinimumLetterSpace)                                                                    \
    X(C, GetMinimumWordSpace)                                                                      \
    X(C, GetSingleWordJustify)
// GetKinsokushori is declared here and in VDGHyphenationAttributes, at slots 7 and 11. Neither
// class derives from the other, so an element of one kind does not answer for the other.
class VD_EXPORT VDGJustificationAttributes : public Element {
    VDG_CLASS_BODY(VDGJustificationAttributes, VDG_JUSTIFICATION_ATTRIBUTES_GETTERS)
};

// A list short enough for one line needs no backslashes; the entries are still separate uses of X
// and expand from left to right.
#define VDG_TAB_RUN_GETTERS(X, C) X(C, GetEndIndex) X(C, GetStartIndex) X(C, GetDefaultTabInterval)
// The list names the range and the default interval but no getter for the tabs themselves, which
// have a class of their own in VDGTab.
class VD_EXPORT VDGTabRun : public Element {
    VDG_CLASS_BODY(VDGTabRun, VDG_TAB_RUN_GETTERS)
};

#define VDG_TAB_GETTERS(X, C)                                                                      \
    X(C, GetAlignmentCharacter)                                                                    \
    X(C, GetLeader)                                                                                \
    X(C, GetPosition)                                                                              \
    X(C, GetTabAlignment)                                                                          \
    X(C, GetIsDefault)
// GetIsDefault stands last, outside the alphabetical order of the four before it, so those keep
// slots 1 to 4.
class VD_EXPORT VDGTab : public Element {
    VDG_CLASS_BODY(VDGTab, VDG_TAB_GETTERS)
};

// The two after GetTextOnPathOtherSide: where the lines sit vertically in the
// frame, and how far the first baseline is from its top.
#define VDG_TEXT_GETTERS(X, C)                                                                     \
    X(C, GetBoundingBox)                                                                           \
    X(C, GetColumnWidth)                                                                           \
    X(C, GetInsetBox)                                                                              \
    X(C, GetNumberOfColumns)                                                                       \
    X(C, GetSpaceBetweenColumns)                                                                   \
    X(C, GetStoryIdRef)                                                                            \
    X(C, GetTextDirection)                                                                         \
    X(C, GetColumnList)                                                                            \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTextOnPathIdRef)                                                                       \
    X(C, GetTextOnPathOffset)                                                                      \
    X(C, GetTextOnPathOtherSide)                                                                   \
    X(C, GetVerticalJustification)                                                                 \
    X(C, GetFirstBaselineOffset)
// The frame refers to its story through GetStoryIdRef, slot 6 here. The same name is slot 1 in
// VDGTextLocation and VDGTextPath and slot 2 in VDGTextFlow, and no class in this header gathers
// the four, so a caller has to know which kind of element it holds.
class VD_EXPORT VDGText : public Element {
    VDG_CLASS_BODY(VDGText, VDG_TEXT_GETTERS)
};

// The matrix has a companion GetTransformationFlags here and in the text path list, directly after
// it in both. The list of VDGText has the matrix alone, so code shared between the frame kinds
// cannot count on the flags.
#define VDG_TEXT_LOCATION_GETTERS(X, C)                                                            \
    X(C, GetStoryIdRef)                                                                            \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetAnchorPoint)                                                                           \
    X(C, GetLayer)                                                                                 \
    X(C, GetLockPosition)                                                                          \
    X(C, GetVisible)                                                                               \
    X(C, GetTextDirection)
// Unlike VDGTextPath, this class lists an anchor point and a text direction. Layer, lock and
// visibility are in both lists, in the same order but at slots 5 to 7 here and 10 to 12 there.
class VD_EXPORT VDGTextLocation : public Element {
    VDG_CLASS_BODY(VDGTextLocation, VDG_TEXT_LOCATION_GETTERS)
};

#define VDG_TEXT_PATH_GETTERS(X, C)                                                                \
    X(C, GetStoryIdRef)                                                                            \
    X(C, GetOrientation)                                                                           \
    X(C, GetVerticalPlacement)                                                                     \
    X(C, GetTextPlacement)                                                                         \
    X(C, GetHorizontalOffset)                                                                      \
    X(C, GetDistanceFromReference)                                                                 \
    X(C, GetOnPath)                                                                                \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetTransformationFlags)                                                                   \
    X(C, GetLayer)                                                                                 \
    X(C, GetLockPosition)                                                                          \
    X(C, GetVisible)
// GetOnPath also appears in VDGParentStory, as a separate method of an unrelated class. VDGText
// lists its own path getters under GetTextOnPath names, so text on a path can be described by
// either class and the names do not match.
class VD_EXPORT VDGTextPath : public Element {
    VDG_CLASS_BODY(VDGTextPath, VDG_TEXT_PATH_GETTERS)
};

// With C as VDGTextFlow this expands to X(VDGTextFlow, GetIdRefList) X(VDGTextFlow,
// GetStoryIdRef), and the longer lists work the same way.
#define VDG_TEXT_FLOW_GETTERS(X, C) X(C, GetIdRefList) X(C, GetStoryIdRef)
class VD_EXPORT VDGTextFlow : public Element {
    VDG_CLASS_BODY(VDGTextFlow, VDG_TEXT_FLOW_GETTERS)
};
