#pragma once
// The record readers: one class per file version, each deriving from the one
// before and overriding only the layouts that changed. A reader has no state;
// it reads one record at the current position of the store's stream buffer
// and hands out a new model object that the caller owns.
//
// The implementations live beside the record families they read:
//   Outline/Arrow (Outline.cpp), PSElement/Fill (Fill.cpp), Color (Color.cpp),
//   Font (Font.cpp), Style/StyleList (Style.cpp, StyleRecord.cpp; the style
//   sheet of versions 7-10 in StyleSheet.cpp), LinkStruct/Dimension/
//   PaperAttribs/Guides (PageSetup.cpp), objects (ObjectRecord.cpp,
//   ObjectLayout.cpp), text (TextRecord.cpp), bitmaps (Bitmap.cpp).
// The object and text readers of version 5 serve every version: they read
// through the layout row of VersionIndex().
#include "host/VDFile.h"

#include <cstdint>

class Outline;
class PSElement;
class Color;
class Arrow;
class Font;
class FillBase;
class CRStyle;
class StyleList;
class LinkStruct;
class Dimension;
class PaperAttribs;
class DrawingObjectclass;
class TextBoxElement;
class Guides;
struct RawObjectRecord; // records/RawObjectRecord.h

class Corel5StructReader {
  public:
    Corel5StructReader();
    // Each Read operation sets *out to null, then to the new object, and
    // returns 1 (ReadStyleList of versions 5 and 6: leaves *out, returns 0).
    virtual int32_t ReadOutline(Outline** out);           // slot 0
    virtual int32_t ReadPSElement(PSElement** out);       // slot 1
    virtual int32_t ReadColor(Color** out);               // slot 2
    virtual int32_t ReadArrow(Arrow** out);               // slot 3
    virtual int32_t ReadFont(Font** out);                 // slot 4
    virtual int32_t ReadFill(FillBase** out);             // slot 5: FillSolid, FillGradient or null
    virtual int32_t ReadStyle(CRStyle** out);             // slot 6
    virtual int32_t ReadStyleList(StyleList** out);       // slot 7
    virtual int32_t ReadLinkStruct(LinkStruct** out);     // slot 8
    virtual int32_t ReadDimension(Dimension** out);       // slot 9
    virtual int32_t ReadPaperAttribs(PaperAttribs** out); // slot 10
    virtual int32_t ReadObject(DrawingObjectclass** out); // slot 11
    virtual int32_t ReadTextBox(TextBoxElement** out);    // slot 12
    // Slot 13: writes the bitmap at the current position (R) as a BMP
    // temporary file; 0 = a file was delivered in *file with its 40-byte info
    // header in header, 1 = none.
    virtual uint16_t ExtractBitmap(VDSysFileRef* file, uint8_t header[40]);
    virtual int32_t ReadGuides(Guides** out); // slot 14
    virtual ~Corel5StructReader();            // slot 15

    // The object-list pair the chunk parsers call directly: reads the list at
    // the current position into the raw record (textPosition: where the text
    // chunk's size field stands, when the list has text), and frees it.
    virtual int32_t ReadObjectList(RawObjectRecord* raw, int64_t* textPosition);
    virtual void ReleaseObjectRecord(RawObjectRecord* raw);

    // The version index (0..5) this reader reads.
    virtual uint32_t VersionIndex() const { return 0; }
};

class Corel6StructReader : public Corel5StructReader {
  public:
    int32_t ReadOutline(Outline** out) override;
    int32_t ReadPSElement(PSElement** out) override;
    int32_t ReadArrow(Arrow** out) override;
    int32_t ReadFont(Font** out) override;
    int32_t ReadFill(FillBase** out) override;
    int32_t ReadStyle(CRStyle** out) override;
    int32_t ReadLinkStruct(LinkStruct** out) override;
    int32_t ReadPaperAttribs(PaperAttribs** out) override;
    uint16_t ExtractBitmap(VDSysFileRef* file, uint8_t header[40]) override;
    int32_t ReadGuides(Guides** out) override;
    uint32_t VersionIndex() const override { return 1; }
};

class Corel7StructReader : public Corel6StructReader {
  public:
    int32_t ReadStyleList(StyleList** out) override;
    int32_t ReadPaperAttribs(PaperAttribs** out) override;
    uint16_t ExtractBitmap(VDSysFileRef* file, uint8_t header[40]) override;
    uint32_t VersionIndex() const override { return 2; }
};

class Corel8StructReader : public Corel7StructReader {
  public:
    int32_t ReadPaperAttribs(PaperAttribs** out) override;
    uint32_t VersionIndex() const override { return 3; }
};

class Corel9StructReader : public Corel8StructReader {
  public:
    int32_t ReadStyleList(StyleList** out) override;
    int32_t ReadPaperAttribs(PaperAttribs** out) override;
    uint32_t VersionIndex() const override { return 4; }
};

class CorelAStructReader : public Corel9StructReader {
  public:
    int32_t ReadStyleList(StyleList** out) override;
    int32_t ReadPaperAttribs(PaperAttribs** out) override;
    uint32_t VersionIndex() const override { return 5; }
};

// A new record reader for version index 0..5 (null for any other index).
Corel5StructReader* CreateStructReader(uint32_t versionIndex);
