// cdrembed: what a program that embeds the converter does with a drawing.
// It writes every page as SVG and as a PNG 400 pixels wide on white, the
// whole drawing as PDF and as JSON, and says what it wrote.
#include <cdrconv/Cdrconv.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {
void Save(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    std::cout << "  " << path.filename().string() << " (" << bytes.size() << " bytes)\n";
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cdrembed DRAWING OUTDIR\n";
        return 2;
    }
    try {
        std::string format = cdrconv::Probe(argv[1]);
        if (format.empty()) {
            std::cerr << "cdrembed: " << argv[1] << ": not a drawing cdrconv reads\n";
            return 1;
        }
        cdrconv::Drawing drawing(argv[1]);
        std::cout << cdrconv::Version() << ": " << format << ", " << drawing.PageCount()
                  << (drawing.PageCount() == 1 ? " page\n" : " pages\n");
        for (const cdrconv::Warning& warning : drawing.Warnings())
            std::cout << "  warning: " << warning.text << "\n";

        std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out);
        cdrconv::PngOptions png;
        png.width = 400;
        png.background = "white";
        for (size_t n = 1; n <= drawing.PageCount(); ++n) {
            std::string page = "page-" + std::to_string(n);
            Save(out / (page + ".svg"), drawing.Svg(n));
            Save(out / (page + ".png"), drawing.Png(n, png));
        }
        Save(out / "drawing.pdf", drawing.Pdf());
        Save(out / "drawing.json", drawing.Json());
        // Asking for a page it does not have is an error like any other.
        try {
            drawing.Svg(drawing.PageCount() + 1);
        } catch (const cdrconv::Error& e) {
            std::cout << "as expected: " << e.what() << "\n";
        }
    } catch (const cdrconv::Error& e) {
        std::cerr << "cdrembed: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "cdrembed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
