#pragma once
// Embedding the converter: open a CorelDRAW 5-10 drawing from a file or from
// memory, and get its pages as SVG, PNG or PDF, its stored preview, its
// import as JSON text or as a walk over the document model. Errors are
// thrown as cdrconv::Error with the message the command line would print.
//
//   cdrconv::Drawing drawing("a.cdr");
//   cdrconv::PngOptions png;
//   png.width = 800;
//   for (size_t n = 1; n <= drawing.PageCount(); ++n)
//       save(drawing.Png(n, png));
//
// The reader plug-in keeps one document store per process, so imports are
// made one at a time (the library serialises them); parallel work wants
// processes. A Drawing imports when first asked for something that needs
// the import (pages, sizes, warnings) and then keeps its pages; Json() and
// Walk() import again each time. No file the library makes outlives the
// call that made it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#define CDRCONV_VERSION_MAJOR 0
#define CDRCONV_VERSION_MINOR 1

namespace cdrconv {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    ~Error() override;
};

// "cdrconv VERSION".
std::string Version();

struct Options {
    std::string plugin;         // the reader module; "": the one installed beside the library
    bool firstPageOnly = false; // import page 1 alone
    std::string charset = "WINDOWS-1252"; // of the drawing's 8-bit texts
    bool allLayers = false;               // draw hidden layers too
    bool strict = false;                  // any damage is an Error instead of a warning
    // A table of spot colours, one "N #rrggbb [name]" per line; "": the file
    // CDRCONV_SPOT_PALETTE names, if any. A table with a bad line throws.
    std::string spotPalette;
    bool textAsPaths = false; // draw text as the outlines of its glyphs
};

struct PngOptions {
    int width = 0;          // pixels across; 0: from dpi
    double dpi = 0;         // 0: 96 (a point is 96/72 pixels)
    std::string background; // "": transparent; #rrggbb, #rgb, white, black, ...
};

// What the plug-in or the renderer could not read and left out, or drew
// only approximately.
struct Warning {
    std::string text;    // as the command prints it after "warning: " (and "damaged: ")
    bool damage = false; // the import found damage there; else the renderer drew approximately
    int64_t offset = -1; // the offset in the file the warning names first; -1: none
};

struct Size {
    double width = 0, height = 0; // points
};

// A value of the document model, as typed as the json command writes it.
// A property's value is a record whose type names its kind: "length"
// {length, unit}, "point" {point [x, y], unit}, "matrix" {matrix [6]},
// "ref" {ref: id}, "enum" {enum, code, name}, "bool", "uint32", "percent",
// "path", "stops", "file", ...; a plain text is a string.
struct Value {
    enum class Kind { kNull, kBool, kInteger, kReal, kString, kList, kRecord };
    Kind kind = Kind::kNull;
    std::string type; // of a record: its first field's name; "" otherwise
    bool boolean = false;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    std::vector<Value> items;                          // of a list
    std::vector<std::pair<std::string, Value>> fields; // of a record, in order

    // The field of that name, or nullptr.
    const Value* Field(const std::string& name) const;
    // A record's main part (the field its type names: 1 of {length: 1,
    // unit: pt}); the value itself when it is not a record.
    const Value& Main() const;
    // A record's "unit" field, "" when it has none.
    std::string Unit() const;
    // An integer or real as a double.
    double Number() const { return kind == Kind::kInteger ? double(integer) : real; }
};

struct Element {
    uint64_t id = 0;
    std::string type;  // the host's class without "VDG" ("Rectangle")
    std::string klass; // the plug-in's class ("CorelRectangle")
    std::vector<std::pair<std::string, Value>> properties; // getter names without "Get"
    std::vector<Element> children;

    const Value* Property(const std::string& name) const;
};

// One step of the walk, in the order the import delivers them.
struct ModelItem {
    enum class Kind { kPublication, kElement, kChunkBegin, kChunkEnd, kReferral };
    Kind kind = Kind::kElement;
    Element element;       // of the publication and of an element
    uint64_t referral = 0; // the id a referral names
};

// The form type ("CDR7", as the file writes it) when the plug-in takes the
// file, "" when it does not; throws Error when the file cannot be read.
std::string Probe(const std::string& path, const std::string& plugin = std::string());

class Drawing {
  public:
    // Checks the file is one the plug-in takes; throws Error (unreadable, not
    // a drawing). The import waits for the first call that needs it.
    explicit Drawing(const std::string& path, const Options& options = Options());
    // The same for a drawing in memory; name stands for its file name (the
    // json "source" and the title of its pages).
    static Drawing FromBytes(std::string bytes, const Options& options = Options(),
                             const std::string& name = "drawing");
    ~Drawing();
    Drawing(Drawing&&) noexcept;
    Drawing& operator=(Drawing&&) noexcept;

    // A page is drawn when first asked for: the first call imports the
    // drawing and draws that page alone (page 1 for PageCount), a later call
    // that needs a page not drawn yet imports it again and draws every page
    // still missing (Warnings, Pdf of more than one page too). So a drawing
    // is imported at most twice, pages once drawn are kept, and their bytes
    // are those of a drawing drawn whole. Throws Error when the drawing is
    // damaged beyond reading, or at all when strict; a failed import is said
    // again by whatever needs another, while the pages drawn before it stay.
    size_t PageCount() const;
    // Pages count from 1; a page it does not have throws Error.
    Size PageSize(size_t page) const;
    const std::string& Svg(size_t page) const;
    std::string Png(size_t page, const PngOptions& options = PngOptions()) const;
    // The pages first..last (0: the last page), one PDF page each, sized in
    // points as the SVG is.
    std::string Pdf(size_t first = 1, size_t last = 0) const;
    // What the plug-in or the renderer left out, each once.
    const std::vector<Warning>& Warnings() const;

    // The preview the drawing keeps of itself as PNG bytes; "" when it has
    // none. Needs no import.
    std::string Thumbnail() const;
    // The whole import as the json command writes it (imports the file
    // again), as one string or handed to write in pieces as it is made.
    // What that import warned of goes to warnings when given.
    std::string Json(std::vector<Warning>* warnings = nullptr) const;
    void Json(const std::function<void(const char* data, size_t size)>& write,
              std::vector<Warning>* warnings = nullptr) const;
    // The document model, each delivered item handed to visit as it arrives
    // (imports the file again). visit must not call back into the library.
    void Walk(const std::function<void(const ModelItem&)>& visit) const;

  private:
    Drawing();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace cdrconv
