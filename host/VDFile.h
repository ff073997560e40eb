#pragma once
#include "host/VDString.h"
#include "host/VDTypes.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

// A reference to a file of the system: just its path.
class VD_EXPORT VDSysFileRef {
  public:
    VDSysFileRef();
    explicit VDSysFileRef(const std::string& path);
    ~VDSysFileRef();
    VDSysFileRef(const VDSysFileRef&);
    // Made of the destructor and the copy constructor, inline, so that a
    // plug-in that assigns file references needs nothing of the host beyond
    // those two.
    VDSysFileRef& operator=(const VDSysFileRef& other) {
        if (this != &other) {
            this->~VDSysFileRef();
            try {
                new (this) VDSysFileRef(other);
            } catch (...) {
                new (this) VDSysFileRef();
                throw;
            }
        }
        return *this;
    }

    const std::string& GetPath() const { return path_; }
    bool IsEmpty() const { return path_.empty(); }
    bool operator==(const VDSysFileRef& other) const { return path_ == other.path_; }

  private:
    std::string path_;
};

// Temporary files and file deletion.
//
// All temporary files of a process live in one private directory (mode 0700),
// made on first use and removed with its contents when the process exits.
class VD_EXPORT WVDFileUtility {
  public:
    // A temporary file to be named from baseName (the name is chosen by
    // SetUniqueName; the file itself is not created).
    WVDFileUtility(const IVDString& baseName, bool temporary);
    explicit WVDFileUtility(const VDSysFileRef& file);
    ~WVDFileUtility();

    // Picks a name in the temporary directory that no file of this process
    // has had before and that does not exist yet.
    void SetUniqueName();
    VDSysFileRef GetSysFile() const;
    // "file://" followed by the path.
    std::string GetSysFileUrl() const;
    // Removes the file; true when it is gone.
    bool VDDeleteFile();

  private:
    std::string base_;
    VDSysFileRef file_;
    // Unread so far, but part of the layout a module is built against.
    [[maybe_unused]] bool temporary_ = false;
};

// The process's private temporary directory.
class VD_EXPORT VDTempDirectory {
  public:
    // The directory's path, created on first use.
    static const std::string& Path();
    // Names of the files now in it (for tests and leak checks).
    static std::vector<std::string> List();
    // Removes the directory and everything in it (also run at exit).
    static void RemoveAll();
    // True when path names a file inside the directory.
    static bool Contains(const std::string& path);
    // Unique names count from 1 again (names still in use are skipped), so
    // that each import names its files as it would in a process of its own.
    static void NumberNamesAfresh();

    // From now on, files the host's write streams create in the directory
    // are kept in memory, up to budgetBytes in all (0: none, the default);
    // a file that would pass the budget goes to disk as before. The host's
    // read streams, deletion and List treat a kept file as any other; a
    // program that reads such a file by its path asks KeptFile first.
    static void KeepFilesInMemory(int64_t budgetBytes);
    static bool KeepsFilesInMemory();
    // The bytes of a kept file, null when path names none.
    static std::shared_ptr<const std::string> KeptFile(const std::string& path);

    // For the host's streams: takes count bytes of the budget (false when
    // they are not left), gives them back, and keeps or forgets a file whose
    // bytes were taken already.
    static bool ReserveKept(int64_t count);
    static void ReleaseKept(int64_t count);
    static void StoreKept(const std::string& path, std::string&& bytes);
    static bool ForgetKept(const std::string& path);
};
