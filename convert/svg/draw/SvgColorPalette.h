#pragma once
// A table of spot colours that a user supplies, since none may be shipped:
// one colour per line, "N #rrggbb [name]", where N is the number the drawing
// stores for the colour. Blank lines and lines whose first character other
// than a space is "#" are comments.
#include "convert/svg/draw/SvgColor.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace convert {

// A table that cannot be used: the text names the file and the line.
class SvgPaletteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SvgSpotPalette {
  public:
    // Throws SvgPaletteError for a file that cannot be read or a line that
    // is not a colour; `file` is what the messages call the text.
    static SvgSpotPalette Parse(const std::string& text, const std::string& file);
    static SvgSpotPalette Load(const std::string& path);

    std::optional<SvgRgb> Find(int number) const;
    const std::string& File() const { return file_; }
    size_t Size() const { return colours_.size(); }

  private:
    std::string file_;
    std::map<int, SvgRgb> colours_;
};

// The environment variable that names a table for every command.
inline constexpr const char* kSpotPaletteVariable = "CDRCONV_SPOT_PALETTE";

// The table named by `path`, or by the environment variable when path is
// empty; null when neither names one. Throws SvgPaletteError.
std::shared_ptr<const SvgSpotPalette> SvgLoadSpotPalette(const std::string& path);

} // namespace convert
