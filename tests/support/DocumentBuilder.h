#pragma once
// Whole drawings of each version, from a readable description, built from the
// record writers of ResourceRecords.h and ObjectRecords.h.
//
//   using namespace docbuild;
//   DocumentSpec d;
//   d.version = 7;
//   d.doc = {Paper(7, 2159000, 2794000), FillTable(7, {solid})};
//   d.pages = {{Layer(7, {Rect(7, 1).Tag("first"), Group(7, 2, {Rect(7, 3)})})}};
//   riff::Built file = riff::Build(Document(d));
//
// A document is the RIFF form of the version with an optional "doc " list,
// the master page (its first "page" list) and the further pages, each page a
// "page" list whose "gobj" list holds its "layr" lists. Values are given as
// stored in the file (lengths in the version's units). `version` is 5 to 10.
#include "ObjectRecords.h"
#include "ResourceRecords.h"
#include "RiffBuilder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace docbuild {

using riff::Bytes;
using riff::Node;

// "CDR5" … "CDR9", "CDRA".
std::string FormType(int version);

// --- objects -------------------------------------------------------------------------
struct ObjectSpec {
    int32_t id = 1;
    uint32_t objectType = 1; // rectangle
    // The arguments of the "loda" record; none given: a rectangle geometry.
    std::vector<objrec::Arg> args;
    // Chunks of the object list before its "lgob" list (for example "txsm").
    std::vector<Node> chunks;
};
Node Object(int version, const ObjectSpec& desc);
// The same from its parts, for lists of objects written one per line.
Node Shape(int version, int32_t id, uint32_t objectType, std::vector<objrec::Arg> args,
           std::vector<Node> chunks = {});
// A small rectangle.
Node Rect(int version, int32_t id);
// A "txsm" text chunk of frames with these ids and one paragraph.
Node Text(int version, const std::vector<uint32_t>& frameIds, const std::string& text = "A");

// A "grp " list: its own record (object type, arguments) and its members.
Node Group(int version, int32_t id, std::vector<Node> members, uint32_t objectType = 0,
           std::vector<objrec::Arg> args = {});
// A blend group (object type 7, versions 7 to 10) with its 72-byte blend
// argument.
Node BlendGroup(int version, int32_t id, std::vector<Node> members, int16_t steps = 5);

// Argument contents.
Bytes BlendArgument(int16_t steps);
// A lens record of the version: type and the colours it carries (type 1: one,
// type 4: two), at the offsets the version stores them.
Bytes LensArgument(int version, uint32_t type, const std::vector<resrec::ColorSpec>& colors = {});
// The power-clip argument naming a pattern or clip group.
Bytes PowerClipArgument(int version, uint32_t groupId);
// A name argument (the bytes and a zero).
Bytes NameArgument(const std::string& name);

// --- page structure ------------------------------------------------------------------
// A "layr" list: its record (with the name when given) and its objects.
Node Layer(int version, std::vector<Node> objects, const std::string& name = "");
// A "page" list: its record (with the name when given) and a "gobj" list of
// the layers.
Node Page(int version, std::vector<Node> layers, const std::string& name = "");

// --- the "doc " list -----------------------------------------------------------------
// The "mcfg" chunk with the page size (file units).
Node Paper(int version, int32_t width, int32_t height);
// A "fntt" list of (font id, name).
Node FontTable(int version, const std::vector<std::pair<uint32_t, std::string>>& fonts);
Node OutlineTable(int version, const std::vector<resrec::OutlineSpec>& outlines);
Node ArrowTable(int version, const std::vector<resrec::ArrowSpec>& arrows);
// Versions 5 and 6: a "filt" list of "fill" chunks; later: a "filt" list of
// "filc" lists each holding one "fild" chunk.
Node FillTable(int version, const std::vector<resrec::FillSpec>& fills);
// Versions 5 and 6: an "stlt" list of "styl" lists each holding one "styd".
Node StyleTable(int version, const std::vector<resrec::StyleRecordSpec>& styles);
// Versions 7 to 10: the style sheet as one "stlt" list.
Node StyleSheet(int version, const resrec::StyleSheetSpec& sheet);
Node LinkTable(int version, const std::vector<resrec::LinkSpec>& links);
Node GuideTable(int version, const std::vector<resrec::GuideSpec>& guides);
// A "bmpt" list of "bmp " chunks with these ids (16-bit in version 5).
Node BitmapTable(int version, const std::vector<uint32_t>& ids);
// The "bpft" list of the two-colour patterns' bitmaps, each given as the
// data of its "bmpf" chunk (resrec::PatternBitmap).
Node PatternBitmapTable(const std::vector<riff::Bytes>& bitmaps);
// A "vect" (or "clpt") list of pattern groups.
Node PatternList(std::vector<Node> groups, const std::string& type = "vect");
// A "uil " list of "uidr" colour chunks: (fill id, blue, green, red).
struct UidrSpec {
    uint32_t fillId = 0;
    uint8_t blue = 0, green = 0, red = 0;
};
Node UilList(const std::vector<UidrSpec>& colors);

// --- the document ----------------------------------------------------------------------
struct DocumentSpec {
    int version = 5;
    // The children of the "doc " list; default: the page setup of a letter
    // page. No value: the document has no "doc " list.
    std::optional<std::vector<Node>> doc = std::vector<Node>{};
    bool paper = true; // put Paper(...) first in the "doc " list
    // The master page's layers; default: two empty layers.
    std::optional<std::vector<Node>> masterLayers;
    // The layers of each further page, and their names (by index; missing
    // or empty: the page record has no name).
    std::vector<std::vector<Node>> pages;
    std::vector<std::string> pageNames;
    // Top-level nodes before the "doc " list and after the last page.
    std::vector<Node> before;
    std::vector<Node> after;
    // Store everything after a leading "vrsn" chunk (and `before`) in one
    // compressed "cmpr" list.
    bool compressed = false;
};
Node Document(const DocumentSpec& desc);

} // namespace docbuild
