#pragma once
// What a batch tells at the end, and what --report keeps of every input.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace convert {

// How one input ended.
struct BatchOutcome {
    enum Status { kConverted, kFailed, kSkipped } status = kConverted;
    std::string input;
    std::vector<std::string> outputs;
    std::vector<std::string> warnings; // what the worker warned of, when converted
    std::string reason;                // why, when failed
    double seconds = 0;
};

// The counts of the closing line. A file converted with warnings counts as
// converted and in withWarnings; when one of them says the drawing was
// damaged, in withDamage too.
struct BatchTally {
    size_t converted = 0;
    size_t withWarnings = 0;
    size_t withDamage = 0;
    size_t failed = 0;
    size_t skipped = 0;

    void Add(const BatchOutcome& outcome);
    // "N converted, M failed", with ", K with damage" after the converted
    // and ", K skipped" at the end when there were some.
    std::string Summary() const;
};

// The worker's lines that warn about input ("cdrconv: INPUT: warning: ..."),
// each without that prefix.
std::vector<std::string> WorkerWarnings(const std::string& messages, const std::string& input);

// One JSON object per line, each written as its input ends, so that the lines
// of an interrupted batch are there too.
class BatchReport {
  public:
    BatchReport() = default;
    ~BatchReport();
    BatchReport(const BatchReport&) = delete;
    BatchReport& operator=(const BatchReport&) = delete;

    // Starts the file anew; the reason when it cannot be written, else "".
    std::string Open(const std::string& path);
    void Write(const BatchOutcome& outcome);

    // {"input", "outputs", "status", "warnings" or "reason", "seconds"}.
    static std::string Line(const BatchOutcome& outcome);

  private:
    std::FILE* file_ = nullptr;
};

} // namespace convert
