#pragma once

namespace convert {

// Leaving nothing behind, however the program ends: a normal exit removes
// the host's temporary directory (the host registers that), and a fatal
// signal removes it and any half-written output before the signal takes its
// course.

// Creates the temporary directory now and remembers where it is, so that a
// signal handler can remove it without asking the host (which takes a lock).
void PrepareTemporaryDirectory();

// Removes the temporary directories ("vardel-PID-*", "cdrconv-batch-PID-*")
// that processes of this user left in TMPDIR (or /tmp) and that no process
// PID is left to clear: a killed run leaves its directory behind. Only
// directories untouched for ten minutes go, so that a live process in
// another PID namespace sharing the folder keeps its own.
void ClearStaleTemporaryDirectories();

// Installs the handlers for every signal that ends the process by default
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ, SIGALRM,
// SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF); one that was ignored when the
// program started stays ignored.
void InstallCleanupHandlers();

// Removes the temporary directory (the host's call); safe to call twice.
void RemoveTemporaryFiles();

// Removes a directory and the files in it, with async-signal-safe calls only
// (for signal handlers).
void RemoveDirectoryNow(const char* dir);

// A function the signal handler calls first (async-signal-safe code only).
void SetSignalHook(void (*hook)());

} // namespace convert
