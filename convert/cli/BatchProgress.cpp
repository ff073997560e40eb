#include "convert/cli/BatchProgress.h"

#include "convert/cli/Diagnostics.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>
#include <wchar.h>

namespace convert {

namespace {
size_t TerminalColumns() {
    winsize ws{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col;
    return 80;
}

std::string Duration(double seconds) {
    long s = std::lround(seconds);
    char buf[32];
    if (s < 60)
        std::snprintf(buf, sizeof buf, "%lds", s);
    else if (s < 3600)
        std::snprintf(buf, sizeof buf, "%ldm%02lds", s / 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ldh%02ldm", s / 3600, s / 60 % 60);
    return buf;
}
} // namespace

BatchProgress::BatchProgress(size_t total, bool wanted)
    : total_(total), shown_(wanted && ::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

namespace {
// One character of a UTF-8 text: where its bytes are and how many columns a
// terminal gives it. Bytes that are not UTF-8 take a column each, as a
// terminal shows them (a replacement mark).
struct Glyph {
    size_t at, bytes, columns;
};

std::vector<Glyph> Glyphs(const std::string& text) {
    // The width of a character is the locale's business; C.UTF-8 knows
    // every character whatever locale the user runs in.
    static locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    locale_t previous = utf8 ? ::uselocale(utf8) : locale_t(0);
    std::vector<Glyph> glyphs;
    std::mbstate_t state{};
    for (size_t at = 0; at < text.size();) {
        wchar_t wc = 0;
        size_t n = utf8 ? std::mbrtowc(&wc, text.data() + at, text.size() - at, &state) : 1;
        size_t columns = 1;
        if (n == 0 || n > text.size() - at) {
            n = 1;
            state = std::mbstate_t{};
        } else if (utf8) {
            int w = ::wcwidth(wc);
            columns = w < 0 ? 1 : size_t(w);
        }
        glyphs.push_back({at, n, columns});
        at += n;
    }
    if (utf8)
        ::uselocale(previous);
    return glyphs;
}
} // namespace

size_t BatchProgress::Columns(const std::string& text) {
    size_t columns = 0;
    for (const Glyph& g : Glyphs(text))
        columns += g.columns;
    return columns;
}

std::string BatchProgress::CutMiddle(const std::string& text, size_t width) {
    std::vector<Glyph> glyphs = Glyphs(text);
    size_t total = 0;
    for (const Glyph& g : glyphs)
        total += g.columns;
    if (total <= width)
        return text;
    // Whole characters only: a cut never falls inside one, and a wide one
    // that does not fit stays out.
    size_t keep = width < 5 ? width : width - 3;
    size_t headRoom = width < 5 ? width : (keep + 1) / 2;
    size_t tailRoom = width < 5 ? 0 : keep - headRoom;
    size_t head = 0, used = 0;
    while (head < glyphs.size() && used + glyphs[head].columns <= headRoom)
        used += glyphs[head++].columns;
    size_t tail = glyphs.size();
    used = 0;
    while (tail > head && used + glyphs[tail - 1].columns <= tailRoom)
        used += glyphs[--tail].columns;
    size_t headBytes = head < glyphs.size() ? glyphs[head].at : text.size();
    std::string out = text.substr(0, headBytes);
    if (width < 5)
        return out;
    size_t tailBytes = tail < glyphs.size() ? glyphs[tail].at : text.size();
    return out + "..." + text.substr(tailBytes);
}

std::string BatchProgress::Line(size_t columns, size_t done, size_t total, size_t failed,
                                double secondsLeft, const std::string& current) {
    // The last column stays empty: writing into it makes some terminals wrap.
    size_t room = columns > 1 ? columns - 1 : 0;
    std::string counts = " " + std::to_string(done) + "/" + std::to_string(total);
    if (failed)
        counts += ", " + std::to_string(failed) + " failed";
    if (secondsLeft >= 0)
        counts += ", ~" + Duration(secondsLeft) + " left";
    size_t barWidth = std::clamp<size_t>(room / 4, 10, 30);
    std::string line;
    if (room >= barWidth + 2 + counts.size()) {
        size_t filled = total ? done * barWidth / total : barWidth;
        line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "]";
    }
    line = (line + counts).substr(0, room);
    // A file name may hold escape sequences; they are shown, not obeyed.
    std::string name = EscapeControls(current);
    if (!name.empty() && line.size() + 2 + 8 <= room)
        line += "  " + CutMiddle(name, room - line.size() - 2);
    return line;
}

void BatchProgress::Update(size_t done, size_t failed, const std::string& current) {
    if (!shown_)
        return;
    double left = -1;
    if (done > 0 && done < total_) {
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        left = elapsed.count() / double(done) * double(total_ - done);
    }
    std::string name =
        current.empty() ? current : std::filesystem::path(current).filename().string();
    std::string text = "\r\033[K" + Line(TerminalColumns(), done, total_, failed, left, name);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void BatchProgress::Clear() {
    if (shown_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

} // namespace convert
