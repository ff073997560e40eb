#pragma once

namespace convert {

// The command line of cdrconv: parses it, runs the command, returns the exit
// code (0 done, 1 a file was rejected or failed, 2 a usage error).
int RunCdrconv(int argc, char** argv);

} // namespace convert
