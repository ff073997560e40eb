// cdrexamples OUTDIR: writes the example drawings into OUTDIR (made when
// missing) and prints the path of each.
#include "examples/Showcase.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// The 2 marks a wrong call; main drops it when help was asked for and returns 0.
int Usage() {
    std::cerr << "usage: cdrexamples OUTDIR\n"
                 "Writes the example drawings (CorelDRAW 5-10 files) into OUTDIR.\n";
    return 2;
}

// Written under a temporary name and renamed, so a drawing is there whole or
// not at all.
bool WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The part file sits beside its target, so the rename stays within one folder.
    std::filesystem::path part = path;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, so the test below also catches a write that
        // fails only then, as on a full disk. The file must also be closed before it is renamed.
        out.close();
        if (!out) {
            std::cerr << "cdrexamples: " << part.string()
                      << ": cannot write: " << std::strerror(errno) << "\n";
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::cerr << "cdrexamples: " << path.string() << ": " << ec.message() << "\n";
        // Reusing ec is fine only because its message has been printed by now.
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return Usage();
    std::string arg = argv[1];
    if (arg == "-h" || arg == "--help") {
        Usage();
        return 0;
    }
    std::filesystem::path dir(arg);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A path that exists as a plain file is turned down here even if the call above set no error;
    // the message then gives no reason.
    if (ec || !std::filesystem::is_directory(dir)) {
        std::cerr << "cdrexamples: " << arg << ": not a folder"
                  << (ec ? ": " + ec.message() : std::string()) << "\n";
        return 1;
    }
    // A failed drawing sets this to 1 and the loop goes on, so the others are still written and
    // only finished paths reach standard output.
    int status = 0;
    for (const examples::Example& e : examples::Examples()) {
        std::filesystem::path path = dir / e.fileName;
        try {
            if (!WriteWhole(path, examples::Showcase(e).bytes)) {
                status = 1;
                continue;
            }
        } catch (const std::exception& ex) {
            std::cerr << "cdrexamples: " << e.fileName << ": " << ex.what() << "\n";
            status = 1;
            continue;
        }
        std::cout << path.string() << "\n";
    }
    return status;
}
