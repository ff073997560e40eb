#pragma once
#include <string>

// One line on standard error: "cdrconv: SUBJECT: REASON" (or "cdrconv:
// REASON" without a subject).
void Diagnose(const std::string& subject, const std::string& reason);

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
