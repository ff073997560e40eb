/*
 * Keeps the account of a batch: running counts for the closing line and, when a report is open,
 * one JSON line per outcome. Both are fed the same BatchOutcome, whose warnings can be drawn from
 * a worker's raw messages by WorkerWarnings. Add looks into those warnings for damage, so they
 * must be filled in before it is called.
 */
#include "convert/cli/BatchReport.h"

#include "convert/cli/Diagnostics.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace convert {

void BatchTally::Add(const BatchOutcome& outcome) {
    switch (outcome.status) {
    case BatchOutcome::kConverted:
        ++converted;
        if (!outcome.warnings.empty())
            ++withWarnings;
        // One damaged file counts once however many such warnings it has: the inner break leaves
        // this loop, not the switch.
        for (const std::string& w : outcome.warnings)
            if (w.compare(0, std::strlen(kDamaged), kDamaged) == 0) {
                ++withDamage;
                break;
            }
        break;
    case BatchOutcome::kFailed:
        ++failed;
        break;
    case BatchOutcome::kSkipped:
        ++skipped;
        break;
    }
}

std::string BatchTally::Summary() const {
    // The damaged are already among the converted: "5 converted, 1 with damage, 2 failed" is seven
    // files, not eight.
    std::string line = std::to_string(converted) + " converted, ";
    if (withDamage)
        line += std::to_string(withDamage) + " with damage, ";
    line += std::to_string(failed) + " failed";
    if (skipped)
        line += ", " + std::to_string(skipped) + " skipped";
    return line;
}

std::vector<std::string> WorkerWarnings(const std::string& messages, const std::string& input) {
    const std::string prefix = "cdrconv: " + EscapeControls(SubjectName(input)) + ": warning: ";
    std::vector<std::string> out;
    size_t at = 0;
    while (at < messages.size()) {
        size_t end = messages.find('\n', at);
        if (end == std::string::npos)
            end = messages.size();
        // Relies on the prefix holding no newline: a match then ends at or before end, and the
        // length below cannot wrap around.
        if (messages.compare(at, prefix.size(), prefix) == 0)
            out.push_back(messages.substr(at + prefix.size(), end - at - prefix.size()));
        at = end + 1;
    }
    return out;
}

BatchReport::~BatchReport() {
    if (file_)
        std::fclose(file_);
}

std::string BatchReport::Open(const std::string& path) {
    // "w" empties an existing file; "e" closes the handle on exec, so programs started later do
    // not inherit it.
    file_ = std::fopen(path.c_str(), "we");
    return file_ ? std::string() : std::strerror(errno);
}

std::string BatchReport::Line(const BatchOutcome& outcome) {
    // Indexed by BatchOutcome::Status, so the order must follow that enum.
    static const char* const kStatus[] = {"converted", "failed", "skipped"};
    // The ordered kind keeps keys as inserted, not sorted by name.
    nlohmann::ordered_json line;
    line["input"] = outcome.input;
    line["outputs"] = outcome.outputs;
    line["status"] = kStatus[outcome.status];
    if (!outcome.warnings.empty())
        line["warnings"] = outcome.warnings;
    if (outcome.status == BatchOutcome::kFailed)
        line["reason"] = outcome.reason;
    // Milliseconds are all a person reads of it.
    line["seconds"] = std::round(outcome.seconds * 1000) / 1000;
    // The -1 keeps the object on one line. File names may hold bytes that are not UTF-8; replace
    // substitutes them where the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void BatchReport::Write(const BatchOutcome& outcome) {
    // Without an open report this does nothing, so callers need not check first.
    if (!file_)
        return;
    std::fputs((Line(outcome) + "\n").c_str(), file_);
    std::fflush(file_);
}

} // namespace convert
