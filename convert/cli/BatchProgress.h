#pragma once
// The progress line of a batch on a terminal: one line, redrawn in place and
// cut to the terminal's width, with done/total, the failures so far, an
// estimate of the time left and the file being worked on. Nothing at all when
// standard error is not a terminal.
#include <chrono>
#include <cstddef>
#include <string>

namespace convert {

class BatchProgress {
  public:
    // Shown only on a terminal, and only when wanted.
    explicit BatchProgress(size_t total, bool wanted = true);

    void Update(size_t done, size_t failed, const std::string& current);
    // Clears the line so that a message can take it.
    void Clear();

    // The line for a terminal of this many columns (without the redraw
    // codes); secondsLeft < 0 when there is no estimate yet.
    static std::string Line(size_t columns, size_t done, size_t total, size_t failed,
                            double secondsLeft, const std::string& current);
    // "abc...xyz": text cut in the middle to at most width columns of a
    // terminal (a wide character takes two, a combining one none).
    static std::string CutMiddle(const std::string& text, size_t width);
    // The columns text takes on a terminal.
    static size_t Columns(const std::string& text);

  private:
    size_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace convert
