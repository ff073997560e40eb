#pragma once
// The conversion routines: they turn what the document store holds into host
// elements, reading records again from the file at their stored positions.
// The publication's lists are made once by GetPublication; the delivery walk
// calls the others one entry at a time. Each returns the element it built
// (the caller owns it) or null when there is nothing to deliver.
//
// Every routine takes the reader for its parser, its store and the ids of the
// layer and page being delivered.
#include "host/VDTypes.h"
#include "store/StoreKeys.h"

#include <cstdint>
#include <memory>
#include <vector>

class CharAttribSet;
class Color;
class DrawFileImporter;
class DrawingObjectclass;
class Element;
class LinkedFrameStruct;
class PowerClipElement;
class SpacingAttribs;
class TabAttribs;
class TextBoxElement;

// --- resources (ConvertResources.cpp) ------------------------------------------
Element* MakeFontList(DrawFileImporter* reader);
Element* MakeArrowList(DrawFileImporter* reader);
Element* MakeColorList(DrawFileImporter* reader);
Element* MakeGradientList(DrawFileImporter* reader);
Element* MakeFillList(DrawFileImporter* reader);
Element* MakeStrokeList(DrawFileImporter* reader);
// The paints of the parser's pattern fills (ConvertPattern.cpp): writes out
// each fill's tile, sets its stand-in colour and adds that colour, owned by
// the fill in the colour table, to the colour list.
void AddPatternColors(DrawFileImporter* reader, Element* colorList);
// The colour-space element of a colour model; a CorelDummyElement for a
// colour without one.
Element* MakeColorSpaceElement(DrawFileImporter* reader, const Color* color);

// --- page structure (ConvertPage.cpp) ------------------------------------------
// The drawing-object record of the list at that position (the caller owns it).
DrawingObjectclass* ReadObjectAt(DrawFileImporter* reader, uint32_t position);
Element* MakeLayer(DrawFileImporter* reader, int64_t index);
Element* MakeLayerOverrides(DrawFileImporter* reader, uint32_t position);
Element* MakeMasterSpread(DrawFileImporter* reader, VDID spreadId);
Element* MakeRegularSpread(DrawFileImporter* reader, VDID spreadId, const char* pageName);
Element* MakeGuideList(DrawFileImporter* reader);

// --- objects (ConvertObject.cpp, ConvertGroup.cpp, ConvertPicture.cpp) --------
Element* MakeObject(DrawFileImporter* reader, VDID parseId, uint32_t position, uint32_t fileId);
Element* MakeGroup(DrawFileImporter* reader, int64_t index, VDID parseId, uint32_t position);
// Takes the record (deleted when no picture is built).
Element* MakePicture(DrawFileImporter* reader, std::unique_ptr<DrawingObjectclass> record,
                     VDID parseId, uint32_t layerId);
Element* MakePowerClip(DrawFileImporter* reader, const PowerClipElement* powerClip, VDID clippedId,
                       uint32_t layerId);
// The blend parameters of the blend control object at that position (no
// steps when the record carries no blend).
CBlendAttribs ReadBlendSource(DrawFileImporter* reader, VDID parseId, uint32_t position,
                              uint32_t fileId);

// --- polygons (ConvertPolygon.cpp) ---------------------------------------------
// Rebuilds the record's position from its polygon parameters and first
// segment. Bad input: a polygon that would have more points than pointLimit
// is refused as a read error; one without sides or step keeps its segment.
void ExpandPolygon(DrawingObjectclass* record, int64_t pointLimit);
// The same, with the length of the current stream as the limit.
void ExpandPolygon(DrawingObjectclass* record);

// --- text frames (ConvertText.cpp) ---------------------------------------------
// Takes the record (it becomes the frame's).
Element* MakeParagraphText(DrawFileImporter* reader, std::unique_ptr<DrawingObjectclass> record,
                           VDID parseId, uint32_t layerId, uint32_t fileId);
Element* MakeShapeText(DrawFileImporter* reader, uint32_t textFileId);
Element* MakeArtisticText(DrawFileImporter* reader, const DrawingObjectclass* record,
                          uint32_t layerId);
Element* MakeTextPath(DrawFileImporter* reader, uint32_t textFileId, uint32_t pathType);
Element* MakeTextFlows(DrawFileImporter* reader);
// Forgets the frames of linked paragraph texts met so far (a new file).
void ResetLinkedFrames();

// --- stories (ConvertStory.cpp) ------------------------------------------------
Element* MakeStory(DrawFileImporter* reader, VDID storyId, uint32_t position);
void MakeStoryRuns(DrawFileImporter* reader, Element* childStory, const TextBoxElement* text);
Element* MakeCharacterRunList(DrawFileImporter* reader, const TextBoxElement* text);
// Takes set and spacing.
Element* MakeCharacterRun(uint32_t start, uint32_t end, CharAttribSet* set, SpacingAttribs* spacing,
                          uint32_t doubleByteMark);
Element* MakeTabRun(const TabAttribs* tabs, uint32_t start, uint32_t end);

// The vertical flag of a text: set when its pathFlag is present and non-zero.
int16_t VerticalFlag(const TextBoxElement* text);
