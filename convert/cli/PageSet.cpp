/*
 * Page files are gathered in a hidden, locked folder inside the destination folder and then moved
 * to their final names together. Add makes that folder at the first page and records each number
 * it has written; Commit moves the pages out and removes the folder. A set destroyed without
 * Commit loses its pages with its StageFolder. The path of the folder being filled also sits in
 * one process-wide buffer. Before a new folder is made, folders left by dead processes are
 * cleared, judged first by the PID in the name and then by the lock.
 */
#include "convert/cli/PageSet.h"

#include "convert/cli/BatchOutputs.h"
#include "convert/cli/Cleanup.h"
#include "convert/cli/CommandSupport.h"
#include "convert/cli/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace convert {

namespace fs = std::filesystem;

namespace {
// Empty while no stage is pending. The process has just one, so two sets filled at the same time
// would overwrite each other's entry, and the end of either would clear it.
char gPendingStage[PATH_MAX + 1];
constexpr char kMarker[] = ".cdrconv-";

// The PID in a stage folder's name, or 0 when the name is not one.
long StageOwner(const std::string& name) {
    // In ".map.cdrconv-4711-a1B2c3" the owner is 4711. The last marker counts, since the stem may
    // contain one too, and a marker at position 0 means there is no stem.
    if (name.size() < 2 || name[0] != '.')
        return 0;
    size_t at = name.rfind(kMarker);
    if (at == std::string::npos || at == 0)
        return 0;
    size_t digits = at + std::strlen(kMarker);
    size_t dash = name.find('-', digits);
    // The 7 is the second dash and the six characters that mkdtemp fills in.
    if (dash == std::string::npos || dash == digits || name.size() != dash + 7)
        return 0;
    long pid = 0;
    for (size_t i = digits; i < dash; ++i) {
        // Tested before the multiplication, so the largest result is 100000000 * 10 + 9 =
        // 1000000009, which still fits a 32-bit pid_t.
        if (name[i] < '0' || name[i] > '9' || pid > 100000000)
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// A hidden temporary output ".<name>.cdrconv-XXXXXX": the name, or "".
std::string TempOutputName(const std::string& entry) {
    const size_t marker = std::strlen(kTempMarker);
    // The least length is the leading dot, one character of name, the marker and six random
    // characters.
    if (entry.size() < marker + 8 || entry[0] != '.' ||
        entry.compare(entry.size() - 6 - marker, marker, kTempMarker) != 0)
        return std::string();
    return entry.substr(1, entry.size() - 7 - marker);
}
} // namespace

const char* PendingStageFolder() {
    return gPendingStage;
}

bool IsStageFolderName(const std::string& name) {
    return StageOwner(name) > 0;
}

StageFolder::~StageFolder() {
    Remove();
}

std::string StageFolder::Make(const std::string& dir, const std::string& stem) {
    // An object owns one folder at a time, so an earlier one goes first.
    Remove();
    std::string pattern =
        (fs::path(dir) / ("." + stem + kMarker + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (pattern.size() > PATH_MAX)
        return std::strerror(ENAMETOOLONG);
    // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        return std::strerror(errno);
    path_ = buf.data();
    // The lock lasts as long as this descriptor stays open. Failing to open or lock does not fail
    // Make; the PID in the name still marks the folder as in use.
    lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock_ >= 0)
        ::flock(lock_, LOCK_EX | LOCK_NB);
    return std::string();
}

void StageFolder::Remove() {
    // The folder is removed while the lock is still held, so another run cannot claim it halfway
    // through.
    if (!path_.empty()) {
        RemoveDirectoryNow(path_.c_str());
        path_.clear();
    }
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
}

void ClearAbandonedStages(const std::string& dir, const std::vector<std::string>& outputNames) {
    std::set<std::string> outputs(outputNames.begin(), outputNames.end());
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const pid_t self = ::getpid();
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        std::string path = (fs::path(dir) / name).string();
        if (long owner = StageOwner(name)) {
            struct stat st;
            // Folders with our own PID are left alone, as one may be in use by this process. lstat
            // keeps a symbolic link from passing as a folder, and other users' folders are
            // skipped.
            if (owner == self || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
                st.st_uid != ::geteuid())
                continue;
            // A live owner (or one we may not ask about) keeps its folder;
            // a process in another PID namespace still holds the lock.
            if (::kill(pid_t(owner), 0) == 0 || errno != ESRCH)
                continue;
            int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                RemoveDirectoryNow(path.c_str());
            ::close(fd);
        } else if (!outputs.empty()) {
            // A temporary file is considered only when its name belongs to one of the caller's
            // outputs; the writer check comes last.
            std::string output = TempOutputName(name);
            if (!output.empty() && outputs.count(output) && IsAbandonedTemp(path))
                ::unlink(path.c_str());
        }
    }
    ::closedir(d);
}

PageSetOutput::PageSetOutput(const std::string& dir, const std::string& file,
                             const std::string& extension)
    : dir_(dir), file_(file), extension_(extension) {}

PageSetOutput::~PageSetOutput() {
    gPendingStage[0] = '\0';
}

bool PageSetOutput::Add(size_t number, const std::string& data, std::string& subject,
                        std::string& why) {
    // An empty path means no page has been staged yet.
    if (stage_.Path().empty()) {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (ec || !fs::is_directory(dir_)) {
            subject = dir_;
            why = "cannot make the folder: " + (ec ? ec.message() : std::string("not a folder"));
            return false;
        }
        ClearAbandonedStages(dir_);
        std::string failure = stage_.Make(dir_, PageStem(file_));
        if (!failure.empty()) {
            subject = dir_;
            why = "cannot write: " + failure;
            return false;
        }
        // The test leaves room for the terminator; a longer path is not recorded.
        if (stage_.Path().size() < sizeof gPendingStage)
            std::memcpy(gPendingStage, stage_.Path().c_str(), stage_.Path().size() + 1);
    }
    std::string failure =
        WriteOutputFile(PageFileName(stage_.Path(), file_, number, extension_), data);
    if (!failure.empty()) {
        // The message names the final file, because the stage path means nothing to the user.
        subject = PageFileName(dir_, file_, number, extension_);
        why = "cannot write: " + failure;
        return false;
    }
    numbers_.push_back(number);
    return true;
}

bool PageSetOutput::Commit(std::string& subject, std::string& why, bool removeStale) {
    std::string failure;
    MovePages(stage_.Path(), dir_, PageStem(file_), extension_, failure, removeStale);
    // The stage goes whether or not the move worked, taking any page still in it.
    stage_.Remove();
    gPendingStage[0] = '\0';
    if (!failure.empty()) {
        subject = dir_;
        why = failure;
        // After a failed move Names() must list nothing.
        numbers_.clear();
        return false;
    }
    return true;
}

std::vector<std::string> PageSetOutput::Names() const {
    // Sorted as numbers in a copy, so page 2 comes before page 10 whatever order the pages were
    // added in.
    std::vector<size_t> numbers = numbers_;
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> names;
    for (size_t n : numbers)
        names.push_back(PageFileName(dir_, file_, n, extension_));
    return names;
}

} // namespace convert
