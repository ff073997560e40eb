/*
 * Builds small drawings as JSON in memory, renders them to SVG and picks strings out of the result
 * for checking. The value helpers wrap numbers in tagged objects, Element() makes nodes of them,
 * and Doc gathers the nodes in one tree. Definitions such as colours, fills and fonts go into
 * lists under the publication, while layers, spreads and stories go into "elements" in the order
 * of the calls. Nodes refer to each other by id only, so a colour is made first and its returned
 * id handed to the fill, whose id goes on to a story. Render() loads the finished tree into a
 * scene and draws its pages.
 */
#include "SvgTestDocument.h"

#include "SvgTestScene.h"
#include "convert/svg/SvgRender.h"

namespace convert {

namespace svgtest {

namespace {
// Packs three bytes into 24 bits and reads them back as four 6-bit indices into the alphabet:
// "Man" is 0x4D616E and becomes "TWFu". The casts through uint8_t keep bytes above 0x7F from being
// sign-extended over their neighbours.
std::string Base64(const std::string& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round for strings shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                     uint8_t(bytes[i + 2]);
        for (int k = 18; k >= 0; k -= 6)
            out += abc[(v >> k) & 63];
    }
    // One or two bytes are left over: the missing ones count as zero bits and "=" fills the group
    // up to four characters, so "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}
} // namespace

Json Len(double points) {
    return Json{{"length", points}, {"unit", "pt"}};
}
Json Pt(double x, double y) {
    return Json{{"point", {x, y}}, {"unit", "pt"}};
}
// Differs from Pt() in the unit alone, so code reading the point has to look at the unit to tell
// the two apart.
Json BoxPt(double x, double y) {
    return Json{{"point", {x, y}}, {"unit", "box"}};
}
Json Box(double x1, double y1, double x2, double y2) {
    return Json{{"rectangle", {{x1, y1}, {x2, y2}}}, {"unit", "pt"}};
}
Json Mat(double a, double b, double c, double d, double e, double f) {
    return Json{{"matrix", {a, b, c, d, e, f}}};
}
Json Ref(uint64_t id) {
    return Json{{"ref", id}};
}
Json Refs(const std::vector<uint64_t>& ids) {
    return Json{{"refs", ids}};
}
// The value and its whole are stored side by side and not divided: Pct(51, 255) keeps both
// numbers.
Json Pct(int value, int of) {
    return Json{{"percent", value}, {"of", of}};
}
Json Enum(int code) {
    return Json{{"enum", "Test"}, {"code", code}};
}
Json Deg(double degrees) {
    return Json{{"angle", degrees}, {"unit", "deg"}};
}

// Both handles of a node sit on the node itself, which makes every segment between the nodes a
// straight line.
Json Corners(const std::vector<Node>& nodes) {
    Json path = Json::array();
    for (const Node& n : nodes)
        path.push_back(
            Json{{"type", n.type}, {"in", {n.x, n.y}}, {"at", {n.x, n.y}}, {"out", {n.x, n.y}}});
    return Json{{"path", path}, {"unit", "pt"}};
}

Json Element(uint64_t id, const std::string& type, Json properties, Json children) {
    return Json{{"id", id},
                {"type", type},
                {"class", "Test"},
                {"properties", std::move(properties)},
                {"children", std::move(children)}};
}

// Facing pages put two pages on a spread and the origin on the line between them; a single page
// has it in its middle. For pages of 200 by 100 that is (200, 50) against (100, 50).
Doc::Doc(double width, double height, bool facing) {
    Json pub = Element(NextId(), "Publication",
                       Json{{"NumPagesPerSpread", Json{{"uint32", facing ? 2 : 1}}},
                            {"Origin", Pt(facing ? width : width / 2, height / 2)},
                            {"PageHeight", Len(height)},
                            {"PageWidth", Len(width)}});
    // The lists have to be in place before pub is copied into json below; additions to pub after
    // that would not reach the document.
    for (const char* list :
         {"FontList", "ArrowList", "ColorList", "GradientList", "FillList", "StrokeList"})
        pub["children"].push_back(Element(NextId(), list));
    json = Json{{"source", "test.cdr"},
                {"format", "CDR9"},
                {"publication", pub},
                {"elements", Json::array()}};
}

// Gives a reference into the tree itself, so pushing to it changes the document. An unknown type
// throws instead of creating a list, which makes a misspelt name fail at once.
Json& Doc::List(const std::string& type) {
    for (Json& list : json["publication"]["children"])
        if (list["type"] == type)
            return list["children"];
    throw std::logic_error("no list " + type);
}

// The components are a child element of the colour, out of 255 here and out of 100 in Cmyk(); the
// Model code, 0 or 1, goes with the kind of child.
uint64_t Doc::Rgb(int r, int g, int b) {
    uint64_t id = NextId();
    Json space = Element(NextId(), "RGB",
                         Json{{"Blue", Pct(b, 255)}, {"Green", Pct(g, 255)}, {"Red", Pct(r, 255)}});
    List("ColorList")
        .push_back(Element(id, "Color", Json{{"Model", Enum(0)}}, Json::array({space})));
    return id;
}

uint64_t Doc::Cmyk(int c, int m, int y, int k) {
    uint64_t id = NextId();
    Json space = Element(NextId(), "CMYK",
                         Json{{"Black", Pct(k, 100)},
                              {"Cyan", Pct(c, 100)},
                              {"Magenta", Pct(m, 100)},
                              {"Yellow", Pct(y, 100)}});
    List("ColorList")
        .push_back(Element(id, "Color", Json{{"Model", Enum(1)}}, Json::array({space})));
    return id;
}

// Both references name the colour; the pattern code 0 sets this fill apart from the one Fountain()
// makes with code 1.
uint64_t Doc::SolidFill(uint64_t color) {
    uint64_t id = NextId();
    List("FillList")
        .push_back(Element(
            id, "Fill",
            Json{{"ColorRef", Ref(color)}, {"FillPattern", Enum(0)}, {"GradientRef", Ref(color)}}));
    return id;
}

// Makes two elements, a gradient and a fill that refers to it, and returns the fill's id, so the
// result can stand wherever that of SolidFill() does. The stops stay in the caller's order,
// unsorted.
uint64_t Doc::Fountain(int type, const std::vector<std::pair<double, uint64_t>>& stops,
                       double angle, Json centre) {
    uint64_t gid = NextId();
    Json list = Json::array();
    for (auto [position, color] : stops)
        list.push_back(Json{
            {"midpoint", 50.0}, {"position", position}, {"color", Ref(color)}, {"opacity", 1.0}});
    List("GradientList")
        .push_back(Element(gid, "Gradient",
                           Json{{"StopList", Json{{"stops", list}}},
                                {"Type", Enum(type)},
                                {"CentrePoint", std::move(centre)},
                                {"Angle", Deg(angle)},
                                {"StepCount", Json{{"int32", 0}}}}));
    uint64_t id = NextId();
    List("FillList")
        .push_back(Element(
            id, "Fill",
            Json{{"ColorRef", Ref(gid)}, {"FillPattern", Enum(1)}, {"GradientRef", Ref(gid)}}));
    return id;
}

uint64_t Doc::Fill(Json properties) {
    uint64_t id = NextId();
    List("FillList").push_back(Element(id, "Fill", std::move(properties)));
    return id;
}

uint64_t Doc::Stroke(uint64_t color, double width, Json extra) {
    uint64_t id = NextId();
    Json props = Json{{"CapStyle", Enum(1)},       {"ColorRef", Ref(color)},
                      {"JoinStyle", Enum(2)},      {"Width", Len(width)},
                      {"MiterLimit", Len(2.4142)}, {"ArrowScale", Json{{"fraction", 1.0}}}};
    // Applied after the defaults, so a property in extra replaces the default of the same name,
    // and a new name is added.
    for (auto& [k, v] : extra.items())
        props[k] = v;
    List("StrokeList").push_back(Element(id, "Stroke", props));
    return id;
}

uint64_t Doc::Arrow(const std::vector<Node>& nodes, bool closed) {
    uint64_t id = NextId();
    List("ArrowList")
        .push_back(
            Element(id, "Arrow", Json{{"PathPointList", Corners(nodes)}, {"IsClosed", closed}}));
    return id;
}

uint64_t Doc::Font(const std::string& name, const std::string& panose) {
    uint64_t id = NextId();
    Json properties{{"Name", name}};
    // Without a Panose string the property is left out altogether, not stored empty.
    if (!panose.empty())
        properties["Panose"] = panose;
    List("FontList").push_back(Element(id, "Font", properties));
    return id;
}

// The printing flag is stored inverted. The layer is a sibling of what is added later, not its
// parent, so the order of the calls matters.
uint64_t Doc::Layer(const std::string& name, bool visible, bool printing) {
    uint64_t id = NextId();
    json["elements"].push_back(Element(
        id, "Layer", Json{{"Name", name}, {"IsVisible", visible}, {"IsNonPrinting", !printing}}));
    return id;
}

void Doc::MasterSpread() {
    json["elements"].push_back(Element(NextId(), "MasterSpreadList"));
    // C++ leaves open which of the nested NextId() calls runs first, so nothing should count on
    // the page's id being above or below the spread's.
    json["elements"].push_back(Element(NextId(), "MasterSpread", Json::object(),
                                       Json::array({Element(NextId(), "MasterPage")})));
}

uint64_t Doc::Spread(const std::string& name) {
    uint64_t id = NextId();
    json["elements"].push_back(Element(id, "RegularSpread", Json{{"Name", name}},
                                       Json::array({Element(NextId(), "RegularPage")})));
    return id;
}

uint64_t Doc::Add(Json element, bool inContainer) {
    // The id is read before the element is moved from. It is the element's own id that is
    // returned, also when a DummyElement with another id is wrapped round it.
    uint64_t id = element["id"].get<uint64_t>();
    if (inContainer)
        json["elements"].push_back(
            Element(NextId(), "DummyElement", Json::object(), Json::array({std::move(element)})));
    else
        json["elements"].push_back(std::move(element));
    return id;
}

// One character run and one paragraph run cover the whole text. The returned id is that of the
// ParentStory, the outermost of the nested elements.
uint64_t Doc::Story(const std::string& bytes, uint64_t font, double size, uint64_t fill,
                    int alignment, Json extra) {
    uint64_t id = NextId();
    // The end index is inclusive and counts bytes: "hello" runs from 0 to 4. Empty text gets 0,
    // since size() - 1 would wrap round to a huge number.
    auto end = Json{{"uint32", bytes.empty() ? 0 : bytes.size() - 1}};
    auto start = Json{{"uint32", 0}};
    Json attrs = Element(NextId(), "CharacterAttributes",
                         Json{{"Font", Ref(font)},
                              {"FontSize", Len(size)},
                              {"FillId", Ref(fill)},
                              {"Bold", false},
                              {"Italics", false}});
    // These go to the character attributes only and win over the ones set above; the paragraph's
    // attributes take nothing but the alignment.
    for (auto& [k, v] : extra.items())
        attrs["properties"][k] = v;
    Json charRun = Element(NextId(), "CharacterRun", Json{{"EndIndex", end}, {"StartIndex", start}},
                           Json::array({attrs}));
    Json paraAttrs = Element(NextId(), "ParagraphAttributes", Json{{"Alignment", Enum(alignment)}});
    Json paraRun = Element(NextId(), "ParagraphRun", Json{{"EndIndex", end}, {"StartIndex", start}},
                           Json::array({paraAttrs}));
    // The text travels as Base64, so bytes of any code page fit in a JSON string; "bytes" is the
    // length before encoding.
    Json child = Element(
        NextId(), "ChildStory",
        Json{
            {"TextStream", Json{{"stream", Base64(bytes)}, {"bytes", bytes.size()}, {"text", ""}}}},
        Json::array(
            {Element(NextId(), "ParagraphRunList", Json::object(), Json::array({paraRun})),
             Element(NextId(), "CharacterRunList", Json::object(), Json::array({charRun}))}));
    json["elements"].push_back(Element(id, "ParentStory", Json::object(), Json::array({child})));
    return id;
}

void Doc::AddBlend(uint64_t a, uint64_t b, int steps) {
    json["elements"].push_back(Element(NextId(), "Blend",
                                       Json{{"BlendIdRefList", Refs({a, b})},
                                            {"BlendSteps", Json{{"uint32", steps}}},
                                            {"Rotation", Json{{"int32", 0}}}}));
}

// The frames are listed in the order given, and the ids are not checked against the document.
void Doc::AddTextFlow(uint64_t story, const std::vector<uint64_t>& frames) {
    json["elements"].push_back(Element(
        NextId(), "DummyElement", Json::object(),
        Json::array({Element(NextId(), "TextFlow",
                             Json{{"IdRefList", Refs(frames)}, {"StoryIdRef", Ref(story)}})})));
}

// Each call loads a scene of its own, so the same document can be drawn repeatedly with different
// options.
std::vector<std::string> Render(const Json& doc, bool allLayers, std::vector<std::string>* warnings,
                                bool textAsPaths) {
    SvgOptions options;
    options.allLayers = allLayers;
    options.textAsPaths = textAsPaths;
    SvgScene scene;
    LoadScene(doc, scene);
    return RenderSvgPages(scene, options, warnings);
}

// Moves on by one character after a match, so overlapping ones count too: "aa" is found three
// times in "aaaa".
size_t Count(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// Returns the first match from the prefix through the next ">", or the rest of the text if there
// is none; no match gives an empty string.
std::string Tag(const std::string& svg, const std::string& prefix) {
    size_t at = svg.find(prefix);
    if (at == std::string::npos)
        return std::string();
    size_t end = svg.find('>', at);
    return svg.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
}

// The space before the name keeps "width" from matching inside "stroke-width". A missing attribute
// and an empty one both come back as an empty string.
std::string Attr(const std::string& tag, const std::string& name) {
    std::string key = " " + name + "=\"";
    size_t at = tag.find(key);
    if (at == std::string::npos)
        return std::string();
    at += key.size();
    return tag.substr(at, tag.find('"', at) - at);
}

} // namespace svgtest

} // namespace convert
