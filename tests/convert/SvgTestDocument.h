#pragma once
// Small import documents, written the way the json command writes them, for
// the renderer's tests: a publication with its resource lists, layers, a
// master spread and regular spreads with their shapes.
#include "SvgTestScene.h"
#include "convert/json/ValueJson.h"

#include <string>
#include <vector>

namespace convert {

namespace svgtest {

// Values as ValueJson writes them.
Json Len(double points);
Json Pt(double x, double y);
// A point in fractions of a box (a gradient's centre).
Json BoxPt(double x, double y);
Json Box(double x1, double y1, double x2, double y2);
Json Mat(double a, double b, double c, double d, double e, double f);
Json Ref(uint64_t id);
Json Refs(const std::vector<uint64_t>& ids);
Json Pct(int value, int of);
Json Enum(int code);
Json Deg(double degrees);
// A path point list; each node is (type, in, at, out) with in = at = out
// for straight corners.
struct Node {
    int type;
    double x, y;
};
Json Corners(const std::vector<Node>& nodes);

Json Element(uint64_t id, const std::string& type, Json properties = Json::object(),
             Json children = Json::array());

class Doc {
  public:
    // A page of width x height points, its origin at the page's centre.
    Doc(double width = 200, double height = 100, bool facing = false);

    uint64_t NextId() { return next_++; }
    // Resources in the publication's lists; each returns the element's id.
    uint64_t Rgb(int r, int g, int b);
    uint64_t Cmyk(int c, int m, int y, int k);
    uint64_t SolidFill(uint64_t color);
    // Stops as (position percent, colour id); type: 0 linear, 1 radial.
    uint64_t Fountain(int type, const std::vector<std::pair<double, uint64_t>>& stops,
                      double angle = 0, Json centre = BoxPt(0.5, 0.5));
    // A fill of any kind, answering these properties.
    uint64_t Fill(Json properties);
    uint64_t Stroke(uint64_t color, double width, Json extra = Json::object());
    uint64_t Arrow(const std::vector<Node>& nodes, bool closed);
    // panose: the twenty hex digits the font answers, "" for none.
    uint64_t Font(const std::string& name, const std::string& panose = "");
    uint64_t Layer(const std::string& name, bool visible = true, bool printing = true);

    void MasterSpread();
    // A regular spread; shapes added after it belong to it.
    uint64_t Spread(const std::string& name = "");
    // A delivered element (shapes go in a container as the walk delivers
    // them); returns its id.
    uint64_t Add(Json element, bool inContainer = true);
    // A story of one paragraph run and one character run over all its bytes.
    // extra: further character attributes.
    uint64_t Story(const std::string& bytes, uint64_t font, double size, uint64_t fill,
                   int alignment = 0, Json extra = Json::object());
    void AddBlend(uint64_t a, uint64_t b, int steps);
    void AddTextFlow(uint64_t story, const std::vector<uint64_t>& frames);

    Json json;

  private:
    Json& List(const std::string& type);
    uint64_t next_ = 1;
};

// The renderer's pages of a document.
std::vector<std::string> Render(const Json& doc, bool allLayers = false,
                                std::vector<std::string>* warnings = nullptr,
                                bool textAsPaths = false);

// How often needle occurs in text.
size_t Count(const std::string& text, const std::string& needle);
// The first whole tag that opens with prefix ("<rect id=\"e5\"" ...), or "".
std::string Tag(const std::string& svg, const std::string& prefix);
// The value of an attribute in a tag, or "".
std::string Attr(const std::string& tag, const std::string& name);

} // namespace svgtest

} // namespace convert
