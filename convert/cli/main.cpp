// cdrconv: the converter a person runs.
#include "convert/cli/Cli.h"

int main(int argc, char** argv) {
    return RunCdrconv(argc, argv);
}
