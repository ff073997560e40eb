// cdrconv json on drawings made here: the streamed document as a whole, and
// what a failure half-way through it leaves.
#include "ProgramRun.h"
#include "support/DocumentBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace convert;

using Json = nlohmann::ordered_json;
using namespace docbuild;

namespace {
// One page with one rectangle, and a font whose name needs the charset.
std::vector<uint8_t> SmallDrawing() {
    const int v = 7;
    DocumentSpec d;
    d.version = v;
    d.doc = std::vector<Node>{FontTable(v, {{1, "Caf\xE9"}})};
    d.masterLayers = std::vector<Node>{Layer(v, {})};
    d.pages = {{Layer(v, {Rect(v, 1)})}};
    return riff::Build(Document(d)).bytes;
}

// What the plug-in makes of SmallDrawing, as the README describes the
// document: the publication with its lists, then the walk with its chunks.
const char* const kSmallDocument = R"(
{
  "source": "f.cdr",
  "format": "CDR7",
  "publication": {
    "id": 6,
    "type": "Publication",
    "class": "CorelPublication",
    "properties": {
      "DocumentUnit": {"length": 1, "unit": "pt"},
      "IsImported": true,
      "NumPagesPerSpread": {"uint32": 1},
      "NumTotalPages": {"uint32": 1},
      "Origin": {"point": [306.000000000935, 396.00000000120997], "unit": "pt"},
      "PageHeight": {"length": 792.0000000024199, "unit": "pt"},
      "PageWidth": {"length": 612.00000000187, "unit": "pt"}},
    "children": [
      {
        "id": 7,
        "type": "LayoutGridSettings",
        "class": "CorelLayoutGridSettings",
        "properties": {
          "GridHorizontalSpacing": {"length": 2.8346456693, "unit": "pt"},
          "GridSnapTo": true,
          "GridStyle": {"enum": "GridStyle", "code": 1}},
        "children": []},
      {
        "id": 8,
        "type": "FontList",
        "class": "VDGFontList",
        "properties": {},
        "children": [
          {
            "id": 9,
            "type": "Font",
            "class": "CorelFont",
            "properties": {"Name": "Caf\u00e9"},
            "children": []}]},
      {"id": 10, "type": "ArrowList", "class": "VDGArrowList", "properties": {}, "children": []},
      {"id": 11, "type": "ColorList", "class": "VDGColorList", "properties": {}, "children": []},
      {
        "id": 12,
        "type": "GradientList",
        "class": "VDGGradientList",
        "properties": {},
        "children": []},
      {"id": 13, "type": "FillList", "class": "VDGFillList", "properties": {}, "children": []},
      {
        "id": 14,
        "type": "StrokeList",
        "class": "VDGStrokeList",
        "properties": {},
        "children": []}]},
  "elements": [
    {"chunk": "begin"},
    {
      "id": 15,
      "type": "Layer",
      "class": "CorelLayer",
      "properties": {
        "IsLocked": false,
        "IsVisible": true,
        "IsNonPrinting": false,
        "IsMaster": false},
      "children": []},
    {"chunk": "begin"},
    {
      "id": 16,
      "type": "MasterSpreadList",
      "class": "VDGMasterSpreadList",
      "properties": {},
      "children": []},
    {
      "id": 17,
      "type": "MasterSpread",
      "class": "CorelMasterSpread",
      "properties": {},
      "children": [
        {
          "id": 18,
          "type": "MasterPage",
          "class": "CorelMasterPage",
          "properties": {},
          "children": []}]},
    {"chunk": "end"},
    {"chunk": "begin"},
    {
      "id": 19,
      "type": "RegularSpreadList",
      "class": "VDGRegularSpreadList",
      "properties": {},
      "children": []},
    {
      "id": 20,
      "type": "RegularSpread",
      "class": "CorelRegularSpread",
      "properties": {"Name": "Page 1"},
      "children": [
        {
          "id": 21,
          "type": "RegularPage",
          "class": "CorelRegularPage",
          "properties": {},
          "children": []}]},
    {
      "id": 22,
      "type": "LayerOverrides",
      "class": "CorelLayerOverrides",
      "properties": {
        "LayerIdRef": {"ref": 15},
        "PageIdRef": {"ref": 20},
        "IsLocked": false,
        "IsVisible": true,
        "IsNonPrinting": false},
      "children": []},
    {
      "id": 23,
      "type": "DummyElement",
      "class": "VDGDummyElement",
      "properties": {},
      "children": [
        {
          "id": 24,
          "type": "Rectangle",
          "class": "CorelRectangle",
          "properties": {
            "BoundingBox": {
              "rectangle": [[0.28346456693, 0.141732283465], [0.0, 0.0]],
              "unit": "pt"},
            "CornerRadius": {"length": 0.0, "unit": "pt"},
            "Layer": {"ref": 15},
            "LockPosition": false,
            "TransformationFlags": {"uint32": 107},
            "TransformationMatrix": {"matrix": [1.0, 0.0, 0.0, 1.0, 0.0, 0.0]}},
          "children": []}]},
    {
      "id": 25,
      "type": "DummyElement",
      "class": "VDGDummyElement",
      "properties": {},
      "children": []},
    {"chunk": "end"}]}
)";

// Enough rectangles for a few megabytes of JSON, then (when broken) a page
// whose record cannot be read when its turn comes.
std::vector<uint8_t> LargeDrawing(bool broken) {
    const int v = 7;
    std::vector<Node> rects;
    for (int i = 1; i <= 3000; ++i)
        rects.push_back(Rect(v, i));
    DocumentSpec d;
    d.version = v;
    d.pages = {{Layer(v, rects)}};
    if (broken) {
        objrec::LodaOptions bad;
        bad.offsets = std::vector<uint32_t>{0x7FFFFF00u, 0x7FFFFFF0u};
        d.after = {riff::List("page",
                              {objrec::Flgs(0),
                               objrec::Lgob({objrec::Loda(v, 0, {{1000, NameArgument("X")}}, bad)}),
                               riff::List("gobj", {Layer(v, {Rect(v, 5000)})})})};
    }
    return riff::Build(Document(d)).bytes;
}

class JsonDocument : public ::testing::Test {
  protected:
    // Runs with its own temporary folder, which must be empty afterwards.
    ProgramResult Run(const std::vector<std::string>& args) {
        ProgramResult r = RunCdrconvProgram(args, {{"TMPDIR", tmp.Path()}});
        EXPECT_EQ(tmp.List(), std::vector<std::string>{}) << "left in the temporary folder";
        return r;
    }
    ScratchDir tmp;
    ScratchDir dir;
};

TEST_F(JsonDocument, FixtureDrawingStreamsToTheExpectedDocument) {
    WriteBytes(dir / "f.cdr", SmallDrawing());
    Json expected = Json::parse(kSmallDocument);

    ProgramResult pretty = Run({"json", dir / "f.cdr"});
    ASSERT_EQ(pretty.exitCode, 0) << pretty.err;
    EXPECT_EQ(pretty.err, "");
    EXPECT_EQ(Json::parse(pretty.out), expected) << pretty.out;
    // The layout is dump(1)'s, and the numbers here print the same either way.
    EXPECT_EQ(pretty.out, expected.dump(1) + "\n");

    ProgramResult compact = Run({"json", dir / "f.cdr", "--compact", "-o", dir / "f.json"});
    ASSERT_EQ(compact.exitCode, 0) << compact.err;
    EXPECT_EQ(compact.out + compact.err, "");
    EXPECT_EQ(ReadText(dir / "f.json"), expected.dump() + "\n");
}

TEST_F(JsonDocument, AFailureHalfWayLeavesNoFile) {
    std::string in = dir / "in.cdr";
    WriteBytes(in, LargeDrawing(true));

    // The damaged page is said and the rest delivered; with --strict the
    // same damage ends the walk after the first megabytes were written.
    ProgramResult lenient = Run({"json", in, "-o", dir / "whole.json"});
    EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
    EXPECT_EQ(lenient.err.rfind("cdrconv: " + in + ": warning: damaged: page record at offset ", 0),
              0u)
        << lenient.err;
    EXPECT_EQ(std::count(lenient.err.begin(), lenient.err.end(), '\n'), 1) << lenient.err;
    std::filesystem::remove(dir / "whole.json");

    // On standard output a first piece of the document had gone out when
    // the walk failed: with a file, the failure comes after it was begun.
    ProgramResult streamed = Run({"json", in, "--compact", "--strict"});
    EXPECT_EQ(streamed.exitCode, 1);
    EXPECT_FALSE(streamed.out.empty());
    EXPECT_EQ(
        streamed.err.rfind("cdrconv: " + in + ": damaged, refused with --strict: page record", 0),
        0u)
        << streamed.err;
    EXPECT_EQ(std::count(streamed.err.begin(), streamed.err.end(), '\n'), 1) << streamed.err;

    for (const char* target : {"old.json", "new.json"}) {
        SCOPED_TRACE(target);
        WriteBytes(dir / "old.json", {'{', '}'});
        ProgramResult r = Run({"json", in, "-o", dir / target, "--strict"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, streamed.err);
        EXPECT_EQ(ReadText(dir / "old.json"), "{}");
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.cdr", "old.json"}));
    }
}

TEST_F(JsonDocument, AnOutputThatCannotBeWrittenIsNamed) {
    std::string in = dir / "in.cdr";
    std::string out = dir / "missing/x.json";
    // Small: the output fails when it is first written, at the end; large:
    // while the import is still going.
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        WriteBytes(in, large ? LargeDrawing(false) : SmallDrawing());
        ProgramResult r = Run({"json", in, "-o", out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "cdrconv: " + out + ": cannot write: No such file or directory\n");
        EXPECT_EQ(dir.List(), std::vector<std::string>{"in.cdr"});
    }
    // The whole large document, when it can be written.
    ProgramResult r = Run({"json", in, "-o", dir / "x.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json doc = Json::parse(ReadText(dir / "x.json"));
    size_t rectangles = 0;
    for (const Json& e : doc["elements"])
        for (const Json& child : e.value("children", Json::array()))
            rectangles += child["type"] == "Rectangle";
    EXPECT_EQ(rectangles, 3000u);
}
} // namespace
