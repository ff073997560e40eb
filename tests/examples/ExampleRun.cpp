/*
 * Runs a built program in a child process and hands back its exit code and output for the tests to
 * check. Both output streams go to files in a scratch folder, which are read once the child has
 * ended and then removed. The folder lasts as long as its Scratch object.
 */
#include "ExampleRun.h"
#include "support/Argv.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace exampletest {

std::string BuiltProgram(const std::string& name) {
    return std::string(CDR_BUILD_DIR) + "/bin/" + name;
}

Scratch::Scratch() {
    std::string pattern = fs::temp_directory_path().string() + "/cdrexamples-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so the string itself must be passed and not a
    // copy.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    dir_ = pattern;
}

Scratch::~Scratch() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

Outcome Scratch::Start(const std::string& program, const std::vector<std::string>& args) const {
    static int runs = 0;
    const std::string stem = dir_ + "/.run-" + std::to_string(++runs);
    const std::string outPath = stem + ".out", errPath = stem + ".err";
    Argv argv(program, args);

    pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0)
            ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv.Program(), argv.Data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome run;
    // A child ended by a signal has no exit code, so the default of Outcome stays.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    std::error_code ignored;
    fs::remove(outPath, ignored);
    fs::remove(errPath, ignored);
    return run;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void CountTypes(const Json& element, std::map<std::string, int>& counts) {
    if (element.contains("type"))
        ++counts[element["type"].get<std::string>()];
    if (element.contains("children"))
        for (const Json& child : element["children"])
            CountTypes(child, counts);
}

} // namespace exampletest
