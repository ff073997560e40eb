// The scene the renderer draws from, filled from a real import: every shape
// kind answers in the scene what the getters of its delivered element
// answered, read here from the host values themselves.
#include "convert/svg/scene/SvgScene.h"
#include "PageDrawing.h"
#include "ProgramRun.h"
#include "convert/import/Importer.h"
#include "convert/import/PluginModule.h"
#include "convert/picture/Dib.h"
#include "convert/svg/model/SvgElementReader.h"
#include "convert/svg/model/SvgValues.h"
#include "host/VDElement.h"
#include "host/VDValue.h"
#include "support/DocumentBuilder.h"
#include "support/ExampleRecords.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

using namespace convert;

namespace {

using riff::Node;

// What the getters of one shape answered, in points and degrees.
struct Answers {
    std::string type;
    // Empty when the getter gave no value or one of another type. The test compares the optionals
    // themselves, so a value missing on one side only is a failure, not a skipped check.
    std::optional<std::array<double, 6>> matrix;
    std::optional<std::pair<SvgPoint, SvgPoint>> box;
    std::vector<SvgPathNode> path;
    std::optional<double> cornerRadius, startAngle, endAngle;
    std::optional<uint64_t> story;
    std::optional<RgbImage> picture;
};

// Takes ownership of the raw pointer the getter returns. A null result becomes an empty pointer,
// which is why each caller tests v before asking its type.
std::unique_ptr<Value> Call(Element& e, const char* getter) {
    return std::unique_ptr<Value>(e.CallGetter(getter));
}

// Checks the unit but converts nothing: with another unit the expectation fails and the raw
// coordinates still go through.
SvgPoint InPoints(const VDPoint& p, int32_t unit) {
    EXPECT_EQ(unit, UNITS::LINEAR::kPoints); // what the plug-in answers in
    return {p.x, p.y};
}

// The scene keeps angles in degrees, so radians are scaled here: a value of pi/2 becomes 90. A
// value in another unit is returned as it is.
double InDegrees(const ValueAngle& a) {
    return a.GetUnit() == UNITS::ANGULAR::kRadians ? a.GetValue() * 180 / M_PI : a.GetValue();
}

// Puts the same getters to every kind of shape and lets the type of the answer decide. A getter
// that gives nothing fitting leaves its field empty, and the scene must then be empty there too.
Answers Ask(Element& e) {
    Answers a;
    const char* host = e.GetHostClassName();
    a.type = std::string(host).substr(3); // "VDGRectangle" -> "Rectangle"
    if (auto v = Call(e, "GetTransformationMatrix"); v && v->GetType() == VT::kMatrix) {
        const VDMatrix& m = static_cast<ValueMatrix&>(*v).GetMatrix();
        a.matrix = std::array<double, 6>{m[0], m[1], m[2], m[3], m[4], m[5]};
    }
    if (auto v = Call(e, "GetBoundingBox"); v && v->GetType() == VT::kRectangle) {
        // The reference points into the value owned by v, which lives until the end of the if
        // statement, so the corners must be copied out within it.
        auto& r = static_cast<ValueRectangle&>(*v);
        a.box = std::make_pair(InPoints(r.GetCorner1(), r.GetUnit()),
                               InPoints(r.GetCorner2(), r.GetUnit()));
    }
    if (auto v = Call(e, "GetPathPointList"); v && v->GetType() == VT::kPathPointList)
        for (const auto& item : static_cast<ValuePathPointList&>(*v).Items())
            a.path.push_back({int(item.point.type), InPoints(item.point.incoming, item.unit),
                              InPoints(item.point.anchor, item.unit),
                              InPoints(item.point.outgoing, item.unit)});
    if (auto v = Call(e, "GetCornerRadius"); v && v->GetType() == VT::kLength) {
        auto& l = static_cast<ValueLength&>(*v);
        EXPECT_EQ(l.GetUnit(), UNITS::LINEAR::kPoints);
        a.cornerRadius = l.GetValue();
    }
    if (auto v = Call(e, "GetStartAngle"); v && v->GetType() == VT::kAngle)
        a.startAngle = InDegrees(static_cast<ValueAngle&>(*v));
    if (auto v = Call(e, "GetEndAngle"); v && v->GetType() == VT::kAngle)
        a.endAngle = InDegrees(static_cast<ValueAngle&>(*v));
    if (auto v = Call(e, "GetStoryIdRef"); v && v->GetType() == VT::kVDID)
        a.story = static_cast<ValueVDID&>(*v).GetValue();
    if (auto v = Call(e, "GetImageFile"); v && v->GetType() == VT::kSysFile) {
        // The file lives only as long as the element: decode it now.
        std::ifstream in(static_cast<ValueSysFile&>(*v).GetFile().GetPath(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        a.picture = DecodeBmpFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    return a;
}

// Fills the scene as the renderer's own sink does, and asks every shape's
// getters on the side while the element still lives.
class AskingSink : public ImportSink {
  public:
    // Only a reference is kept, so the scene must outlive the sink.
    explicit AskingSink(SvgScene& scene) : scene_(scene) {}
    void OnPublication(Element& publication) override {
        scene_.SetPublication(SvgReadElement(publication, "WINDOWS-1252"));
    }
    void OnMark(const ImportMark&) override {}
    void OnElement(Element& element) override {
        Visit(element);
        // Add gets just the delivered element, while Visit also records the shapes nested below
        // it. The test looks all of them up by id, so the scene has to find nested elements as
        // well.
        scene_.Add(SvgReadElement(element, "WINDOWS-1252"));
    }
    void OnEnd() override { scene_.Finish(); }

    // Keyed by element id, the same key the scene is searched with after the import.
    std::map<uint64_t, Answers> answers;

  private:
    // Walks the whole tree under an element. Elements outside the set are not asked anything, but
    // their children are still visited, so a shape inside a container is reached. Null children
    // are skipped.
    void Visit(Element& e) {
        static const std::set<std::string> shapes = {
            "VDGRectangle", "VDGEllipse",      "VDGLine",   "VDGBezier",
            "VDGPolygon",   "VDGTextLocation", "VDGPicture"};
        if (shapes.count(e.GetHostClassName()))
            answers[e.GetId()] = Ask(e);
        for (Element* c : e.GetChildren())
            if (c)
                Visit(*c);
    }
    SvgScene& scene_;
};

// A version-7 page with one shape of every kind, each moved off the origin
// (and one turned) so that the matrices say something.
std::string EveryShapeDrawing(const ScratchDir& dir) {
    using docbuild::ObjectSpec;
    const int v = 7;
    // Shared by the bitmap table and the picture object below; the two must agree for the picture
    // to find its pixels.
    const uint32_t bitmapId = 3;
    // Each of the 15 pixels gets its own colour, so swapped rows or columns would show. The
    // largest coordinates, x = 4 and y = 2, give (160, 160, 80), so no channel leaves the range of
    // a byte.
    exrec::Picture picture = exrec::Picture::Filled(5, 3, [](int32_t x, int32_t y) {
        return exrec::Rgb{uint8_t(40 * x), uint8_t(80 * y), uint8_t(200 - 30 * x)};
    });
    auto placed = [&](ObjectSpec object, double x, double y) {
        return exrec::Placed(v, object, exrec::Move(x, y));
    };
    // The first number differs for each object, and the text record repeats the 6 of the object it
    // hangs on. The picture's placement turns without scaling, since 0.8 squared plus 0.6 squared
    // is 1.
    std::vector<Node> objects = {
        placed({1, 1, {{30, objrec::Rectangle(v, 400000, 250000, 30000)}}, {}}, 100000, 200000),
        placed({2, 2, {{30, objrec::Ellipse(v, 300000, 200000, 30000000, 300000000, 1)}}, {}},
               -50000, 10000),
        placed({3, 3, {{30, objrec::Curve(v, {{0, 0}, {250000, 120000}}, {4, 0x40})}}, {}}, 7000,
               9000),
        placed({4,
                3,
                {{30, objrec::Curve(v, {{0, 0}, {100000, 300000}, {200000, -100000}, {300000, 0}},
                                    {12, 0xC0, 0xC0, 0x80})}},
                {}},
               -20000, -30000),
        placed({5,
                20,
                {{30, objrec::Polygon({{0, 200000}, {60000, 80000}, {190000, 60000}},
                                      {12, 0x40, 0x40})},
                 {11000, exrec::PolygonParameters(5, 1)}},
                {}},
               300000, -100000),
        placed({6, 4, {{30, exrec::TextAnchor(v, 0, 0)}}, {docbuild::Text(v, {6}, "Hi")}}, 15000,
               25000),
        exrec::Placed(v, {7, 5, {{30, exrec::PictureGeometry(v, bitmapId, 120000, 72000)}}, {}},
                      exrec::Placement{0.8, -0.6, 5000, 0.6, 0.8, 7000}),
    };
    docbuild::DocumentSpec d;
    d.version = v;
    d.doc = std::vector<Node>{exrec::BitmapTable(v, {{bitmapId, picture}})};
    d.pages = {{docbuild::Layer(v, objects, "Shapes")}};
    riff::Built built = riff::Build(docbuild::Document(d));
    std::string path = dir / "every-shape.cdr";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is handed back.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()),
               std::streamsize(built.bytes.size()));
    return path;
}

// Compares exactly, without a tolerance: the scene has to give back the very doubles the getters
// answered, not rounded ones.
void ExpectSamePoint(const SvgPoint& got, const SvgPoint& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
}

// One import fills both sides: the sink stores the getters' answers by id while the scene is built
// from the same elements. Everything is compared after the run, so the scene must answer from what
// it kept itself.
TEST(SvgScene, AnswersTheGeometryTheGettersOfEveryShapeKindAnswered) {
    ScratchDir dir;
    std::string path = EveryShapeDrawing(dir);
    auto module = PluginModule::Load(std::string(CDR_BUILD_DIR) + "/lib/cdrimport.so");
    SvgScene scene;
    AskingSink sink(scene);
    RunImport(*module, path, ImportOptions(), sink);

    // A multiset, because two of the seven shapes arrive as Bezier. The final check on it also
    // catches an import that delivers no shapes, where the loop below would compare nothing.
    std::multiset<std::string> kinds;
    for (const auto& [id, want] : sink.answers) {
        SCOPED_TRACE(want.type + " " + std::to_string(id));
        kinds.insert(want.type);
        const SvgElement* got = scene.Find(id);
        // An assertion rather than an expectation, as got is dereferenced in the lines that
        // follow.
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(SvgElementType(*got), want.type);
        EXPECT_EQ(SvgMatrixNumbers(*got, "TransformationMatrix"), want.matrix);
        auto box = SvgRectangle(*got, "BoundingBox");
        // Stops the test when only one side has a box, so that want.box can be dereferenced inside
        // the if.
        ASSERT_EQ(box.has_value(), want.box.has_value());
        if (box) {
            ExpectSamePoint(box->first, want.box->first, "first corner");
            ExpectSamePoint(box->second, want.box->second, "second corner");
        }
        SvgPathNodeList list = SvgPathNodes(*got, "PathPointList");
        std::vector<SvgPathNode> nodes(list.begin(), list.end());
        // The sizes must match before the loop, which indexes want.path by the scene's node count.
        // Shapes without a path pass with zero on both sides.
        ASSERT_EQ(nodes.size(), want.path.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].type, want.path[i].type) << "node " << i;
            ExpectSamePoint(nodes[i].in, want.path[i].in, "in " + std::to_string(i));
            ExpectSamePoint(nodes[i].at, want.path[i].at, "at " + std::to_string(i));
            ExpectSamePoint(nodes[i].out, want.path[i].out, "out " + std::to_string(i));
        }
        EXPECT_EQ(SvgLength(*got, "CornerRadius"), want.cornerRadius);
        EXPECT_EQ(SvgAngle(*got, "StartAngle"), want.startAngle);
        EXPECT_EQ(SvgAngle(*got, "EndAngle"), want.endAngle);
        EXPECT_EQ(SvgRef(*got, "StoryIdRef"), want.story);
        const std::string* png = SvgPicturePng(*got, "ImageFile");
        // The scene holds PNG bytes and the getter gave a bitmap file, so the two are compared as
        // decoded RGB pixels. This assertion guards the use of want.picture below.
        ASSERT_EQ(png != nullptr, want.picture.has_value());
        if (png) {
            // Encoded for speed, the picture keeps every pixel.
            RgbImage back = pagetest::DecodePngRgb(*png);
            EXPECT_EQ(back.width, want.picture->width);
            EXPECT_EQ(back.height, want.picture->height);
            EXPECT_EQ(back.rgb, want.picture->rgb);
        }
    }
    // The plug-in hands a polygon over as the Bezier of its expanded outline.
    EXPECT_EQ(kinds, (std::multiset<std::string>{"Rectangle", "Ellipse", "Line", "Bezier", "Bezier",
                                                 "TextLocation", "Picture"}));
}

} // namespace

// The id index against a map: growth, the first element staying under its
// id, erasing only the element named, and the entries after an erased one
// still found (a probe must not stop at the gap it leaves). Ids come
// counting up, as a drawing delivers them, and scattered.
TEST(SvgIdIndex, AnswersAsAMapThroughGrowthAndErasure) {
    // Only the addresses matter here: the index stores pointers and the elements stay blank. The
    // vector is never resized, so both pointers remain valid.
    std::vector<SvgElement> elements(2);
    const SvgElement* a = &elements[0];
    const SvgElement* b = &elements[1];
    SvgIdIndex index;
    std::map<uint64_t, const SvgElement*> want;
    // Id 0 is refused and never found.
    EXPECT_FALSE(index.Emplace(0, a));
    EXPECT_EQ(index.Find(0), nullptr);
    // A fixed non-zero seed makes every run go through the same ids. Zero would be stuck, since
    // shifts and xors of zero give zero again.
    uint64_t scattered = 88172645463325252u;
    auto next = [&] {
        scattered ^= scattered << 13;
        scattered ^= scattered >> 7;
        scattered ^= scattered << 17;
        // Keeps ids within 1 to 5000, so 0 never comes up and repeats are frequent over the 17000
        // scattered rounds.
        return scattered % 5000 + 1;
    };
    // Rounds 0 to 2999 insert the new ids 1 to 3000 in order. After that every fourth round erases
    // and the others insert, often under an id already taken.
    for (int round = 0; round < 20000; ++round) {
        uint64_t id = round < 3000 ? uint64_t(round + 1) : next();
        // Every third round uses b. Id 1 from round 0 thus holds b and id 2 from round 1 holds a,
        // so a later erasure may name the wrong element for its id and must then change nothing.
        const SvgElement* e = round % 3 ? a : b;
        if (round >= 3000 && round % 4 == 0) {
            index.EraseIf(id, e);
            auto it = want.find(id);
            if (it != want.end() && it->second == e)
                want.erase(it);
        } else {
            // Both report true only for a new id. On a duplicate both keep the first element and
            // return false.
            EXPECT_EQ(index.Emplace(id, e), want.emplace(id, e).second) << id;
        }
    }
    EXPECT_EQ(index.Size(), want.size());
    // Runs one past each end of the ids used, so 0 and 5001 check that absent ids give null, as do
    // the erased ones in between.
    for (uint64_t id = 0; id <= 5001; ++id) {
        auto it = want.find(id);
        EXPECT_EQ(index.Find(id), it == want.end() ? nullptr : it->second) << id;
    }
    size_t visited = 0;
    index.ForEach([&](uint64_t id, const SvgElement* e) {
        ++visited;
        // For an id the map lacks, at throws and the test fails. The count afterwards catches
        // entries the walk left out.
        EXPECT_EQ(want.at(id), e);
    });
    EXPECT_EQ(visited, want.size());
}
