// File references, file names and the private temporary folder of the process.
#include "host/VDFile.h"
#include "host/VDStream.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

VDSysFileRef::VDSysFileRef() = default;
VDSysFileRef::VDSysFileRef(const std::string& path) : path_(path) {}
VDSysFileRef::~VDSysFileRef() = default;
VDSysFileRef::VDSysFileRef(const VDSysFileRef&) = default;

namespace {
std::mutex gTempMutex;
// Empty until Path makes the folder and again after RemoveAll; gTempMutex guards it.
std::string gTempDir;
std::atomic<unsigned long> gTempCounter{0};

// Temporary files held in memory, by path. Their bytes count against the
// budget from the first byte written until they are deleted.
struct KeptFiles {
    std::mutex mutex;
    // Readers share ownership of the bytes, so a string obtained from KeptFile stays valid after
    // its entry is forgotten or replaced.
    std::unordered_map<std::string, std::shared_ptr<const std::string>> files;
    int64_t budget = 0;
    // Also counts bytes taken by ReserveKept and not yet stored, so it can exceed the total size
    // of files.
    int64_t used = 0;
};
KeptFiles& Kept() {
    static KeptFiles* kept = new KeptFiles; // outlives every static that deletes files
    return *kept;
}

std::string NameIn(const std::string& dir, const std::string& path) {
    return path.size() > dir.size() + 1 ? path.substr(dir.size() + 1) : path;
}

// A forked child inherits both the folder's name and this handler; the folder
// is its parent's, whose files it must not take away when it exits. The
// folder's name carries the PID of the process that made it.
void RemoveTempDirAtExit() {
    // Copied under the lock, which is released before RemoveAll runs: RemoveAll locks the same
    // mutex, and that mutex is not recursive.
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(gTempMutex);
        dir = gTempDir;
    }
    // The last match is the folder's own mark even when TMPDIR contains the same text, since the
    // PID and the letters mkdtemp fills in hold no slash.
    size_t mark = dir.rfind("/vardel-");
    if (mark == std::string::npos)
        return;
    // The closing dash keeps PID 12 from matching a folder made by PID 123.
    std::string owner = std::to_string(::getpid()) + "-";
    if (dir.compare(mark + 8, owner.size(), owner) != 0)
        return;
    VDTempDirectory::RemoveAll();
}

// A slash becomes an underscore like other punctuation, so the base stays a single name within the
// folder: "my/file.eps" gives "my_file_eps".
std::string SafeBase(const std::string& base) {
    std::string out;
    for (char c : base)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out.empty() ? std::string("tmp") : out;
}
} // namespace

const std::string& VDTempDirectory::Path() {
    std::lock_guard<std::mutex> lock(gTempMutex);
    if (gTempDir.empty()) {
        const char* root = std::getenv("TMPDIR");
        std::string pattern = std::string(root && *root ? root : "/tmp") + "/vardel-" +
                              std::to_string(::getpid()) + "-XXXXXX";
        // mkdtemp overwrites the X letters in place, so it needs a writable, zero-terminated copy.
        // gTempDir is set only once it succeeds, so after a failure the next call tries again.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr)
            throw VDStreamError("cannot create a temporary directory");
        gTempDir = buf.data();
        // Path can make a second folder after RemoveAll has cleared the name, but the handler is
        // to be registered just once.
        static bool registered = false;
        if (!registered) {
            std::atexit(RemoveTempDirAtExit);
            registered = true;
        }
    }
    return gTempDir;
}

std::vector<std::string> VDTempDirectory::List() {
    std::vector<std::string> names;
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(gTempMutex);
        dir = gTempDir;
    }
    // Listing does not create the folder, as a call to Path would.
    if (dir.empty())
        return names;
    {
        KeptFiles& kept = Kept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        for (const auto& file : kept.files)
            names.push_back(NameIn(dir, file.first));
    }
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        ::closedir(d);
    }
    return names;
}

void VDTempDirectory::RemoveAll() {
    {
        KeptFiles& kept = Kept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        // Subtracts file by file instead of zeroing used, because bytes reserved for files not yet
        // stored must stay counted until they are stored or released.
        for (const auto& file : kept.files)
            kept.used -= static_cast<int64_t>(file.second->size());
        kept.files.clear();
    }
    std::lock_guard<std::mutex> lock(gTempMutex);
    if (gTempDir.empty())
        return;
    if (DIR* d = ::opendir(gTempDir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                ::unlink((gTempDir + "/" + n).c_str());
        }
        ::closedir(d);
    }
    ::rmdir(gTempDir.c_str());
    gTempDir.clear();
}

// Compares text only, so the file need not exist. With the folder /tmp/d, "/tmp/d/a" passes, while
// "/tmp/d/", "/tmp/dx/a" and "/tmp/d/s/a" do not.
bool VDTempDirectory::Contains(const std::string& path) {
    std::lock_guard<std::mutex> lock(gTempMutex);
    return !gTempDir.empty() && path.size() > gTempDir.size() + 1 &&
           path.compare(0, gTempDir.size(), gTempDir) == 0 && path[gTempDir.size()] == '/' &&
           path.find('/', gTempDir.size() + 1) == std::string::npos;
}

void VDTempDirectory::KeepFilesInMemory(int64_t budgetBytes) {
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.budget = budgetBytes < 0 ? 0 : budgetBytes;
}

bool VDTempDirectory::KeepsFilesInMemory() {
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    return kept.budget > 0;
}

std::shared_ptr<const std::string> VDTempDirectory::KeptFile(const std::string& path) {
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    auto it = kept.files.find(path);
    return it == kept.files.end() ? nullptr : it->second;
}

bool VDTempDirectory::ReserveKept(int64_t count) {
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    // Subtracting keeps a huge count from overflowing a sum. With a budget of 100 and 80 used, 20
    // more bytes fit and 21 are refused.
    if (count < 0 || kept.budget - kept.used < count)
        return false;
    kept.used += count;
    return true;
}

void VDTempDirectory::ReleaseKept(int64_t count) {
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.used -= count;
}

void VDTempDirectory::StoreKept(const std::string& path, std::string&& bytes) {
    auto file = std::make_shared<const std::string>(std::move(bytes));
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    auto& slot = kept.files[path];
    // The new bytes were taken by ReserveKept beforehand, so only those of a replaced file go
    // back: with 30 held for the old file and 50 reserved for the new, used falls from 80 to 50.
    if (slot)
        kept.used -= static_cast<int64_t>(slot->size());
    slot = std::move(file);
}

bool VDTempDirectory::ForgetKept(const std::string& path) {
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    auto it = kept.files.find(path);
    if (it == kept.files.end())
        return false;
    kept.used -= static_cast<int64_t>(it->second->size());
    kept.files.erase(it);
    return true;
}

WVDFileUtility::WVDFileUtility(const IVDString& baseName, bool temporary)
    : base_(baseName.GetText()), temporary_(temporary) {}
WVDFileUtility::WVDFileUtility(const VDSysFileRef& file) : file_(file) {}
WVDFileUtility::~WVDFileUtility() = default;

void VDTempDirectory::NumberNamesAfresh() {
    gTempCounter.store(0);
}

void WVDFileUtility::SetUniqueName() {
    const std::string& dir = VDTempDirectory::Path();
    std::string base = SafeBase(base_);
    for (;;) {
        // fetch_add returns the old count, so numbering starts at 1, and two threads asking at
        // once get different numbers.
        unsigned long n = gTempCounter.fetch_add(1) + 1;
        std::string path = dir + "/" + base + "-" + std::to_string(n);
        struct stat st;
        // lstat also sees a link whose target is gone, and a kept file need not exist on disk, so
        // a name is free only when both checks find nothing.
        if (::lstat(path.c_str(), &st) != 0 && !VDTempDirectory::KeptFile(path)) {
            file_ = VDSysFileRef(path);
            return;
        }
    }
}

VDSysFileRef WVDFileUtility::GetSysFile() const {
    return file_;
}
std::string WVDFileUtility::GetSysFileUrl() const {
    return "file://" + file_.GetPath();
}
bool WVDFileUtility::VDDeleteFile() {
    if (file_.IsEmpty())
        return false;
    if (VDTempDirectory::ForgetKept(file_.GetPath()))
        return true;
    // A file that is already missing counts as deleted.
    return ::unlink(file_.GetPath().c_str()) == 0 || errno == ENOENT;
}
