// An output file written beside its target under a name of its own and renamed over the
// target only when the call completes, so that a call that fails or is stopped leaves an
// earlier file of that name as it was.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/file_owner.h"

namespace common {

class StagedFile {
public:
    StagedFile() = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile() { discard(); }

    // Opens the file for writing; false, with errno telling why, when it cannot be. A target
    // that is a device or a pipe (/dev/null, /dev/stdout) is written in place, as nothing
    // can be renamed over it; a symbolic link is followed, and the file it names replaced.
    bool open(const char* path) {
        discard();
        target_ = followLink(path);
        struct stat existing;
        bool exists = ::stat(target_.c_str(), &existing) == 0;
        if (exists && !S_ISREG(existing.st_mode)) {
            file_ = openFile(path, "w");
            return file_ != nullptr;
        }
        // Renaming ignores the target's permissions; opening it for writing did not.
        if (exists && access(target_.c_str(), W_OK) != 0) return false;
        staged_ = target_ + ".partial-" + std::to_string(getpid());
        int fd = ::open(staged_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            staged_.clear();
            return false;
        }
        if (exists) fchmod(fd, existing.st_mode & 07777);
        file_.reset(fdopen(fd, "w"));
        if (file_ == nullptr) {
            ::close(fd);
            discard();
        }
        return file_ != nullptr;
    }

    FILE* get() const { return file_.get(); }

    // Closes the file and puts it in the target's place; false when what was written could
    // not all reach it, and then the staged file goes and the target stays as it was.
    bool commit() {
        if (file_ == nullptr) return false;
        bool written = closeFile(file_);
        if (staged_.empty()) return written;
        bool placed = written && std::rename(staged_.c_str(), target_.c_str()) == 0;
        if (placed) staged_.clear();
        discard();
        return placed;
    }

    // Closes and removes the staged file; the target is untouched.
    void discard() {
        file_.reset();
        if (!staged_.empty()) std::remove(staged_.c_str());
        staged_.clear();
    }

private:
    static std::string followLink(const char* path) {
        struct stat link;
        char resolved[PATH_MAX];
        if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && realpath(path, resolved) != nullptr)
            return resolved;
        return path;
    }

    FileOwner file_;
    std::string target_;
    std::string staged_;  // empty when the target is written in place, or nothing is staged
};

}  // namespace common
