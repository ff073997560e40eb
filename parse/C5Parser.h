#pragma once
// The chunk parsers: they walk the RIFF tree of a drawing, hand each record to
// the record reader of the file's version and register what they find in the
// store (resources, links, guides, the page setup, and the document order of
// master page, pages, layers, objects and groups). They also keep the decoded
// resource records that the publication's list elements are built from.
//
// One class per version, each deriving from the one before and overriding only
// a walk that changed; what a walk reads differently by version stands in its
// row (parse/ParserSupport.h). All reading goes through the store's current
// stream buffer.
#include "io/ChunkWalk.h"
#include "io/HostChannel.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

class Font;
class CRStyle;
class Outline;
class Color;
class FillGradient;
class Arrow;
class FillBase;
class Guides;
struct RawObjectRecord;

// Lists nested deeper than this (groups in groups, pattern groups reached from
// objects) are taken for a broken file: the walk stops with a read error rather
// than exhausting the stack.
constexpr int32_t kMaxNestingDepth = 128;

class C5Parser {
  public:
    C5Parser();
    // Frees the list nodes and the guides, not the records in the lists:
    // ReleaseResources and ReleaseStyles own that.
    virtual ~C5Parser();                             // slot 0
    virtual int32_t ParsePages();                    // slot 1
    virtual int16_t ParseDocument();                 // slot 2
    virtual int32_t ParseMasterPage();               // slot 3
    virtual int32_t ParseMasterLayer();              // slot 4
    virtual int32_t ParsePage();                     // slot 5
    virtual int32_t ParsePageLayer();                // slot 6
    virtual int32_t ParseObject();                   // slot 7
    virtual int32_t ParseGroup();                    // slot 8
    virtual int16_t ParseDocList(int64_t size);      // slot 9
    virtual int32_t ParseFontTable(int64_t size);    // slot 10
    virtual int32_t ParseOutlineTable(int64_t size); // slot 11
    virtual int32_t ParseArrowTable(int64_t size);   // slot 12
    virtual int32_t ParseFillTable(int64_t size);    // slot 13
    virtual int16_t ParseStyleTable(int64_t size);   // slot 14
    // selector 1: styleListA into resolvedStylesA; 2 and 3: styleListB into
    // resolvedStylesB. 0 when a parent style is missing.
    virtual int16_t ResolveStyles(int32_t selector); // slot 15
    virtual int16_t FindStyle(CRStyle** out, uint32_t id,
                              std::list<CRStyle*>* list); // slot 16
    virtual int32_t ParseBitmapTable(int64_t size);       // slot 17
    virtual int32_t ParseLinkTable(int64_t size);         // slot 18
    virtual void Unused();                                // slot 19
    virtual void ReleaseResources();                      // slot 20
    virtual void ReleaseStyles();                         // slot 21
    virtual int32_t ParseGuides(int64_t size);            // slot 22
    virtual int32_t ParsePatternList(int64_t size);       // slot 23

    C5Parser(const C5Parser&) = delete;
    C5Parser& operator=(const C5Parser&) = delete;

    std::list<Font*> fontList;
    std::list<CRStyle*> styleListB;      // every style type but 1, 115 and 247
    std::list<CRStyle*> styleListA;      // types 1, 115 and 247
    std::list<CRStyle*> resolvedStylesB; // styleListB with the parents merged in
    std::list<CRStyle*> resolvedStylesA;
    std::list<Outline*> outlineList;
    std::list<Color*> colorList; // in the order of the colour table's entries
    std::list<FillGradient*> gradientList;
    std::list<Arrow*> arrowList;
    std::list<FillBase*> fillList;
    Guides* guides = nullptr; // owned
    int64_t endPosition = 0;  // stream length - 1
    uint32_t pageCount = 0;
    uint32_t pageLayerCount = 0;
    uint32_t masterLayerCount = 0;
    // Why the parse could not go on, for the host's error text (empty when
    // it did not fail, or failed where nothing could say more).
    std::string failure;
    // The document ends inside its pages: everything read whole before the
    // cut is registered, and the walks stop there.
    bool documentCut = false;
    // The warnings of damage given so far.
    int64_t warningCount = 0;
    // The master page was read whole: no damage before or in it, and a
    // compressed document cut by damage still had pages after it. Guides and
    // page layers find their master layer by its index in the layer table,
    // which holds only when this is true.
    bool masterPageSound = false;
    // The page layers left out for that reason have been said to be.
    bool pageLayersWarned = false;
    // Where the "doc " list starts and ends (-1: not found): the pages
    // follow it.
    int64_t docListAt = -1;
    int64_t docListEnd = -1;

  protected:
    // Pieces of the object and group handlers that every version shares.
    // The story of an object with text: one story, one relation per frame.
    void RegisterStory(const RawObjectRecord& raw, uint32_t position, uint32_t objectId);
    // A pattern or clip group the record refers to is parsed where it is first
    // met, unless it is in the document already.
    void ParsePatternReference(const RawObjectRecord& raw);
    // The layer lists of a page, up to limit ("lgob" lists skipped; any
    // other list ends the walk); each goes to the master or page layer
    // handler. pageAt: the page list's "LIST" id, where a damaged walk finds
    // the page's end.
    void WalkPageLists(int64_t limit, bool master, int64_t pageAt);
    // The objects and groups of a layer or group, up to limit; "lgob" lists
    // are skipped when skipLgob is set (layers), and any other list ends the
    // walk. Returns the position where the walk stopped. containerAt: the
    // container's "LIST" id, where a damaged walk finds its end (-1: unknown).
    // checkEnd: the limit is the container's end, and a walk that goes past
    // it is damage (the master page's layers are walked to the document's
    // end instead, and end where a list beyond them begins).
    int64_t WalkMembers(int64_t limit, bool skipLgob, int64_t containerAt, const char* container,
                        bool checkEnd = true);
    // The style table of versions 7 to 10: the whole list read at once.
    int16_t ParseStyleSheet(int64_t size);

    // At the end of the page walk: a drawing without a page setup gives no
    // publication, and the host's error text says which list lacked it.
    void SayWhyNoPublication();
    // Keeps why the parse failed at `at` (format with one %llx), unless a
    // reason is kept already.
    void NoteFailure(const char* format, int64_t at, const std::string& why = {});
    // Damaged and cut documents (C5Recovery.cpp).
    // A warning of something left out (kWarningLeftOut), or of the kind given.
    void Warn(const std::string& text);
    void Warn(WarningCode code, const std::string& text);
    // The end of the list whose "LIST" id is at `at`: -1 when its header is
    // beyond the document, -2 when its size cannot hold a list.
    int64_t ListEndAt(int64_t at);
    // The document ends inside the list at `at` (`inside`: a container, whose
    // contents read so far stay); the walks stop.
    void NoteCut(int64_t at, const std::string& what, bool inside);
    // Reads the object or group record at `at` into raw. A record that cannot
    // be read is left out with a warning and the stream moves to the end of
    // its list; false then.
    bool ReadRecordOrLeaveOut(RawObjectRecord* raw, int64_t at);
    // The object or group list at `at` (stream at its id); one that fails is
    // left out with a warning and the walk goes on after it.
    void ParseMemberOrLeaveOut(int64_t at, bool group);
    // Called from a read-error handler of a container's walk: the rest of the
    // container is left out with a warning and the stream moves to its end
    // (or the cut is noted). Rethrows when the container's end is unknown.
    void LeaveRestOut(int64_t containerAt, const char* container, int64_t failedAt);

    // A list of another type than the walk of the container at containerAt
    // expects (`expected`, in words): the walk ends there when the list lies
    // beyond the container's end; inside it, the list is left out with a
    // warning and the walk goes on after it, or, when it does not fit the
    // container, the rest of the container is left out.
    ChunkStep OtherList(const ChunkHeader& chunk, int64_t containerAt, const char* container,
                        const char* expected);
    // A chunk other than a list met in the walk of a container: passed by its
    // size, with a warning when its id is none a chunk can have (a damaged
    // list's, most likely).
    ChunkStep OtherChunk(const ChunkHeader& chunk, int64_t containerAt, const char* container);
    // A list of the "doc " list whose type no list has: said when the type
    // is damaged (a byte off a list read there, or no id at all).
    void DocListTypeCheck(const ChunkHeader& chunk);
    // A chunk passed by its size that starts inside the container at
    // containerAt and runs past its end: said (the rest of the container is
    // left out) and the stream moved to the container's end; true then.
    bool RunsPastContainer(const ChunkHeader& chunk, int64_t containerAt, const char* container);
    // After the walk of the container at containerAt has run to its limit:
    // a chunk (at lastAt) whose size took the walk past the container's end
    // hid what followed it there, which is said; the stream goes to the end.
    void CheckWalkEnd(int64_t containerAt, const char* container, int64_t lastAt);

    int32_t nestingDepth = 0;
    friend class NestingGuard;
};

class C6Parser : public C5Parser {
  public:
    ~C6Parser() override;
};

class C7Parser : public C6Parser {
  public:
    ~C7Parser() override;
    int16_t ParseStyleTable(int64_t size) override;
};

// Versions 8 to 10 walk objects and groups as version 7 does; what differs is
// in their record readers, which the store hands out.
class C8Parser : public C7Parser {
  public:
    ~C8Parser() override;
};

class C9Parser : public C8Parser {
  public:
    ~C9Parser() override;
};

class CAParser : public C9Parser {
  public:
    ~CAParser() override;
};

// A new parser for version index 0..5 (null for any other index).
C5Parser* CreateParser(uint32_t versionIndex);
