#pragma once
#include <string>

// One line on standard error: "cdrconv: SUBJECT: REASON" (or "cdrconv:
// REASON" without a subject). Control characters in either (a file name may
// hold a newline) are written as \xNN, and a backslash as two, so a message
// stays one line that a script can split.
void Diagnose(const std::string& subject, const std::string& reason);

std::string EscapeControls(const std::string& text);

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
