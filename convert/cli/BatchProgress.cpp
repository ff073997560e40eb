#include "convert/cli/BatchProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sys/ioctl.h>
#include <unistd.h>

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

BatchProgress::BatchProgress(size_t total)
    : total_(total), shown_(::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

std::string BatchProgress::CutMiddle(const std::string& text, size_t width) {
    if (text.size() <= width)
        return text;
    if (width < 5)
        return text.substr(0, width);
    size_t keep = width - 3;
    size_t head = (keep + 1) / 2;
    size_t tail = text.size() - (keep - head);
    // Neither cut may fall inside a UTF-8 character.
    auto inside = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    while (head > 0 && inside(head))
        --head;
    while (tail < text.size() && inside(tail))
        ++tail;
    return text.substr(0, head) + "..." + text.substr(tail);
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
    line += counts;
    if (!current.empty() && line.size() + 2 + 8 <= room)
        line += "  " + CutMiddle(current, room - line.size() - 2);
    return line.substr(0, room);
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
