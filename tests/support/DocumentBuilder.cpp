/*
 * Turns short descriptions of a drawing into a tree of RIFF nodes. The small builders each make
 * one list or chunk, taking the record bytes from objrec and resrec, and Document puts the
 * finished parts in file order under the form of the version. The version is passed down through
 * nearly all calls because it decides field widths, padding and sometimes the nesting, so one
 * document must use the same number throughout. Nothing checks that it does, nor that ids named in
 * one part exist in another.
 */
#include "DocumentBuilder.h"

namespace docbuild {

using riff::Chunk;
using riff::List;

using objrec::Wide;

namespace {

// A record of its own for a layer or page: the name is its only argument.
Node OwnRecord(int version, const std::string& name) {
    // An unnamed layer still gets its record, only with an empty argument list.
    std::vector<objrec::Arg> args;
    if (!name.empty())
        args.push_back({1000, NameArgument(name)});
    return objrec::Lgob({objrec::Loda(version, 0, args)});
}

} // namespace

std::string FormType(int version) {
    static const char* const kTypes[] = {"CDR5", "CDR6", "CDR7", "CDR8", "CDR9", "CDRA"};
    // Version 5 takes entry 0 and version 10 entry 5, \"CDRA\". The index is not checked, so the
    // version must be from 5 to 10.
    return kTypes[version - 5];
}

Node Object(int version, const ObjectSpec& desc) {
    std::vector<objrec::Arg> args = desc.args;
    // Only a rectangle without arguments gets the default geometry. Other types keep their empty
    // list, which lets a test build an object with no geometry at all.
    if (args.empty() && desc.objectType == 1)
        args.push_back({30, objrec::Rectangle(version, 1000, 500, 0)});
    std::vector<Node> children = {objrec::Spnd(version, desc.id), objrec::Flgs(0)};
    children.insert(children.end(), desc.chunks.begin(), desc.chunks.end());
    children.push_back(objrec::Lgob({objrec::Loda(version, desc.objectType, args)}));
    return List("obj ", std::move(children));
}

// The parts go through Object, so type 1 with empty arguments gets the default rectangle here too.
Node Shape(int version, int32_t id, uint32_t objectType, std::vector<objrec::Arg> args,
           std::vector<Node> chunks) {
    ObjectSpec object;
    object.id = id;
    object.objectType = objectType;
    object.args = std::move(args);
    object.chunks = std::move(chunks);
    return Object(version, object);
}

Node Rect(int version, int32_t id) {
    ObjectSpec desc;
    desc.id = id;
    return Object(version, desc);
}

// Each id makes one frame with all else at its defaults. The frames share a single paragraph, and
// with no ids the chunk has text but no frame.
Node Text(int version, const std::vector<uint32_t>& frameIds, const std::string& text) {
    std::vector<objrec::TextFrame> frames;
    for (uint32_t id : frameIds) {
        objrec::TextFrame frame;
        frame.id = id;
        frames.push_back(frame);
    }
    objrec::TextParagraph paragraph;
    paragraph.chars = objrec::Chars(text);
    return Chunk("txsm", objrec::TextData(version, frames, {paragraph}));
}

// Unlike Object, this adds no default geometry, and the group's own \"lgob\" list comes before the
// members, so that it isn't taken for something that follows them.
Node Group(int version, int32_t id, std::vector<Node> members, uint32_t objectType,
           std::vector<objrec::Arg> args) {
    // The id comes first: pattern lists read it from the first chunk.
    std::vector<Node> children = {objrec::Spnd(version, id), objrec::Flgs(0),
                                  objrec::Lgob({objrec::Loda(version, objectType, args)})};
    children.insert(children.end(), members.begin(), members.end());
    return List("grp ", std::move(children));
}

Node BlendGroup(int version, int32_t id, std::vector<Node> members, int16_t steps) {
    return Group(version, id, std::move(members), 7, {{3000, BlendArgument(steps)}});
}

Bytes BlendArgument(int16_t steps) {
    Bytes b;
    // The two bytes of the step count and 70 zero bytes make the 72 of the whole argument.
    b.s16(steps).fill(70);
    return b;
}

Bytes LensArgument(int version, uint32_t type, const std::vector<resrec::ColorSpec>& colors) {
    // A colour the caller left out becomes a default ColorSpec, so a type 4 lens given one colour
    // still has both of its places filled.
    auto color = [&](size_t i) {
        return resrec::ColorStructure(i < colors.size() ? colors[i] : resrec::ColorSpec{});
    };
    Bytes b;
    // The narrow form starts with five bytes. Type 2 adds 2 + 13 and comes to 20 bytes, type 1
    // adds three bytes and a colour, and other types end after the five.
    if (!Wide(version)) {
        b.u8(static_cast<uint8_t>(type)).fill(4);
        if (type == 1)
            b.u8(0).u16(500).append(color(0));
        else if (type == 2)
            b.u16(2).fill(13);
        return b;
    }
    b.u32(type).u32(0);
    // The number of bytes the record needs after its eight-byte head. Types outside 1 to 4 have
    // none and stay at eight bytes.
    size_t rest = 0;
    if (version == 6)
        rest = (type >= 1 && type <= 4) ? 48 : 0;
    else
        rest = type == 1 ? 113 : (type >= 2 && type <= 4) ? 112 : 0;
    // Both branches write four bytes before the first colour, which puts it at offset 12 in either
    // type.
    if (type == 1)
        b.u16(0).u16(500).append(color(0));
    else if (type == 4)
        b.u32(1).append(color(0)).u32(2).append(color(1));
    // A type 1 lens is filled up to 8 + 48 = 56 bytes in version 6 and to 8 + 113 = 121 from
    // version 7 on. The check matters because the sizes are unsigned: for contents already longer,
    // the difference would wrap to a huge count.
    size_t wanted = 8 + rest;
    if (b.size() < wanted)
        b.fill(wanted - b.size());
    return b;
}

// The length grows with the version: 8 bytes in version 5, 12 in version 6 and 16 from version 7
// on.
Bytes PowerClipArgument(int version, uint32_t groupId) {
    Bytes b;
    b.u32(groupId).u32(0);
    if (version == 6)
        b.fill(4);
    else if (version >= 7)
        b.fill(8);
    return b;
}

Bytes NameArgument(const std::string& name) {
    return Bytes().cstr(name);
}

// The layer's own record goes before its objects and is written even without a name, whereas Page
// leaves its record out when the name is empty.
Node Layer(int version, std::vector<Node> objects, const std::string& name) {
    std::vector<Node> children = {objrec::Flgs(0), OwnRecord(version, name)};
    children.insert(children.end(), objects.begin(), objects.end());
    return List("layr", std::move(children));
}

Node Page(int version, std::vector<Node> layers, const std::string& name) {
    std::vector<Node> children = {objrec::Flgs(0)};
    if (!name.empty())
        children.push_back(OwnRecord(version, name));
    children.push_back(List("gobj", std::move(layers)));
    return List("page", std::move(children));
}

Node Paper(int version, int32_t width, int32_t height) {
    resrec::PaperSpec paper;
    paper.width = width;
    paper.height = height;
    return Chunk("mcfg", resrec::PaperRecord(version, paper));
}

Node FontTable(int version, const std::vector<std::pair<uint32_t, std::string>>& fonts) {
    std::vector<Node> children;
    for (const auto& [id, name] : fonts)
        children.push_back(Chunk("font", resrec::FontRecord(version, id, Bytes().cstr(name))));
    return List("fntt", std::move(children));
}

Node OutlineTable(int version, const std::vector<resrec::OutlineSpec>& outlines) {
    std::vector<Node> children;
    for (const auto& outline : outlines)
        children.push_back(Chunk("outl", resrec::OutlineRecord(version, outline)));
    return List("otlt", std::move(children));
}

Node ArrowTable(int version, const std::vector<resrec::ArrowSpec>& arrows) {
    std::vector<Node> children;
    for (const auto& arrow : arrows)
        children.push_back(Chunk("arrw", resrec::ArrowRecord(version, arrow)));
    return List("arrt", std::move(children));
}

Node FillTable(int version, const std::vector<resrec::FillSpec>& fills) {
    std::vector<Node> children;
    for (const auto& fill : fills) {
        // The chunk's name changes after version 6 together with the nesting, so both choices have
        // to switch at the same version.
        Node record = Chunk(version <= 6 ? "fill" : "fild", resrec::FillRecord(version, fill));
        children.push_back(version <= 6 ? record : List("filc", {record}));
    }
    return List("filt", std::move(children));
}

Node StyleTable(int version, const std::vector<resrec::StyleRecordSpec>& styles) {
    std::vector<Node> children;
    for (const auto& style : styles)
        children.push_back(List("styl", {Chunk("styd", resrec::StyleRecord(version, style))}));
    return List("stlt", std::move(children));
}

Node StyleSheet(int version, const resrec::StyleSheetSpec& sheet) {
    // The sheet's content arrives as ready bytes and goes into the list as it is, with no chunk
    // header put around it.
    return List("stlt", {riff::Raw(resrec::StyleSheetContent(version, sheet))});
}

Node LinkTable(int version, const std::vector<resrec::LinkSpec>& links) {
    return Chunk("lnkt", resrec::LinkTableRecord(version, links));
}

Node GuideTable(int version, const std::vector<resrec::GuideSpec>& guides) {
    return Chunk("guid", resrec::GuidesRecord(version, guides));
}

Node PatternBitmapTable(const std::vector<riff::Bytes>& bitmaps) {
    std::vector<Node> children;
    for (const riff::Bytes& b : bitmaps)
        children.push_back(Chunk("bmpf", b));
    return List("bpft", std::move(children));
}

Node BitmapTable(int version, const std::vector<uint32_t>& ids) {
    std::vector<Node> children;
    for (uint32_t id : ids) {
        Bytes b;
        // The id is the only part whose width changes, so a chunk holds 14 bytes in the wide
        // versions and 12 in version 5.
        if (Wide(version))
            b.u32(id);
        else
            b.u16(static_cast<uint16_t>(id));
        b.fill(10, 0xAB); // stands in for the picture
        children.push_back(Chunk("bmp ", b));
    }
    return List("bmpt", std::move(children));
}

Node PatternList(std::vector<Node> groups, const std::string& type) {
    return List(type, std::move(groups));
}

Node UilList(const std::vector<UidrSpec>& colors) {
    std::vector<Node> children;
    for (const UidrSpec& c : colors) {
        Bytes b;
        // The colour follows 4 + 4 + 8 bytes, so blue is at offset 16, green at 17 and red at 18,
        // in a chunk of 20 bytes.
        b.u32(0).u32(c.fillId).fill(8, 0x11).u8(c.blue).u8(c.green).u8(c.red).u8(0);
        children.push_back(Chunk("uidr", b));
    }
    return List("uil ", std::move(children));
}

Node Document(const DocumentSpec& desc) {
    const int v = desc.version;
    std::vector<Node> top;
    // A doc without a value leaves out the whole list, while an empty one still gives a \"doc \"
    // list, holding the paper if that is wanted.
    if (desc.doc) {
        std::vector<Node> doc;
        // Both sizes are the same letter page: 2159000 is 215.9 mm in ten-thousandths of a
        // millimetre, and 8500 is 8.5 inches in thousandths.
        if (desc.paper)
            doc.push_back(Wide(v) ? Paper(v, 2159000, 2794000) : Paper(v, 8500, 11000));
        doc.insert(doc.end(), desc.doc->begin(), desc.doc->end());
        top.push_back(List("doc ", std::move(doc)));
    }
    // Written even when the caller gives no layers, because the first \"page\" list counts as the
    // master. Without it the first real page would be taken for the master.
    top.push_back(Page(v, desc.masterLayers ? *desc.masterLayers
                                            : std::vector<Node>{Layer(v, {}), Layer(v, {})}));
    // A short name list leaves the remaining pages unnamed, and names beyond the last page are
    // ignored.
    for (size_t i = 0; i < desc.pages.size(); ++i)
        top.push_back(Page(v, desc.pages[i], i < desc.pageNames.size() ? desc.pageNames[i] : ""));
    top.insert(top.end(), desc.after.begin(), desc.after.end());
    std::vector<Node> head = desc.before;
    // Only the nodes in top are compressed; those from before stay readable in front of the
    // \"cmpr\" list. The version chunk goes ahead of them all, with 700 for version 7. An
    // uncompressed document gets no such chunk unless the caller puts one in before.
    if (desc.compressed) {
        // The expansion steps over the first chunk unread; files have their
        // version chunk there.
        head.insert(head.begin(), riff::Chunk("vrsn", Bytes().u16(uint16_t(v * 100))));
        head.push_back(riff::CmprList(top));
    } else {
        head.insert(head.end(), top.begin(), top.end());
    }
    return riff::Riff(FormType(v), std::move(head));
}

} // namespace docbuild
