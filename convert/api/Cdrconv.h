#pragma once
// Embedding the converter: open a CorelDRAW 5-10 drawing, and get its pages
// as SVG, PNG or PDF, or its whole import as JSON. Errors are thrown as
// cdrconv::Error with a message ready for a user.
//
//   cdrconv::Drawing drawing("a.cdr");
//   cdrconv::PngOptions png;
//   png.width = 800;
//   for (size_t n = 1; n <= drawing.PageCount(); ++n)
//       save(drawing.Png(n, png));
//
// The reader plug-in keeps one document store per process, so imports are
// made one at a time (the library serialises them); a Drawing holds its pages
// and needs the file again only for Json().
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
    // A table of spot colours, one "N #rrggbb [name]" per line; "": the file
    // CDRCONV_SPOT_PALETTE names, if any. A table with a bad line throws.
    std::string spotPalette;
    bool textAsPaths = false;             // draw text as the outlines of its glyphs
};

struct PngOptions {
    int width = 0;          // pixels across; 0: from dpi
    double dpi = 0;         // 0: 96 (a point is 96/72 pixels)
    std::string background; // "": transparent; #rrggbb, #rgb, white, black, ...
};

// The form type ("CDR7", as the file writes it) when the plug-in takes the
// file, "" when it does not; throws Error when the file cannot be read.
std::string Probe(const std::string& path, const std::string& plugin = std::string());

class Drawing {
  public:
    // Imports the drawing and draws its pages; throws Error (a file that is
    // not a drawing, or damaged beyond reading).
    explicit Drawing(const std::string& path, const Options& options = Options());
    ~Drawing();
    Drawing(Drawing&&) noexcept;
    Drawing& operator=(Drawing&&) noexcept;

    size_t PageCount() const;
    // Pages count from 1; a page it does not have throws Error.
    const std::string& Svg(size_t page) const;
    std::string Png(size_t page, const PngOptions& options = PngOptions()) const;
    // Every page, one PDF page each, sized in points as the SVG is.
    std::string Pdf() const;
    // The whole import as the json command writes it (imports the file again).
    std::string Json() const;
    // What the plug-in or the renderer could not read and left out.
    const std::vector<std::string>& Warnings() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace cdrconv
