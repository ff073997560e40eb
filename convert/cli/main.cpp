// cdrconv: the converter a person runs.
#include "convert/cli/Cli.h"
#include "host/VDFile.h"

int main(int argc, char** argv) {
    // The pictures a drawing hands over are read back at once: kept in
    // memory they cost no file of their own, up to a bound past which they
    // go to disk as before.
    VDTempDirectory::KeepFilesInMemory(int64_t(64) << 20);
    return convert::RunCdrconv(argc, argv);
}
