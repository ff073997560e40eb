#pragma once
#include <string>

namespace convert {

// One line on standard error: "cdrconv: SUBJECT: REASON" (or "cdrconv:
// REASON" without a subject). Control characters in either (a file name may
// hold a newline) are written as \xNN, and a backslash as two, so a message
// stays one line that a script can split.
void Diagnose(const std::string& subject, const std::string& reason);

std::string EscapeControls(const std::string& text);

// With quiet, Diagnose says nothing that starts "warning: ": only errors.
void SetQuiet(bool quiet);
bool IsQuiet();

// What the plug-in could not read of a drawing it still delivered:
// "cdrconv: FILE: warning: damaged: WHAT". The batch counts such files.
inline constexpr const char* kDamaged = "damaged: ";
void WarnDamage(const std::string& file, const std::string& what);

// From now on a subject equal to path is said as name instead (the private
// copy of standard input is "standard input" to the user).
void NameSubject(const std::string& path, const std::string& name);

// What the user calls path: the name given with NameSubject, else path.
std::string SubjectName(const std::string& path);

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

} // namespace convert
