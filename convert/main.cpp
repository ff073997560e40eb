// cdrconv: the converter a person runs.
#include "convert/Cli.h"

int main(int argc, char** argv) {
    return RunCdrconv(argc, argv);
}
