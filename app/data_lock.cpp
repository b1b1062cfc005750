#include "app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// A folder nothing can be saved in needs no guard: two games there
// overwrite nothing.
bool folderWritable(const std::string& dir) {
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK) == 0;
}

DataLock notAFile(const std::string& file, mode_t mode, std::string& message) {
    message = "the lock " + file + " is " + kindOf(mode) + ", not a file; remove it, then start again";
    return DataLock::Unusable;
}

DataLock cannotLock(const std::string& dir, const std::string& file, const char* what, int err,
                    std::string& message) {
    message = std::string("cannot ") + what + " the lock file " + file + ": " + std::strerror(err);
    if (!folderWritable(dir)) return DataLock::Unavailable;
    message += "; remove it or make it this user's, then start again";
    return DataLock::Unusable;
}

}  // namespace

DataLock lockDataFolder(const std::string& dir, std::string& message) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (std::filesystem::path(dir) / "lock").string();
    // Looked at before it is opened: opening a FIFO or a device may block or
    // do something of its own.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile(file, st.st_mode, message);

    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    // A folder we may only read still takes a lock through an existing file.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) return notAFile(file, S_IFLNK, message);  // made a link since the look
        return cannotLock(dir, file, "open", err, message);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile(file, st.st_mode, message);
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            message = "the data folder " + dir + " is in use by another mofutama; close that one first";
            return DataLock::InUse;
        }
        return cannotLock(dir, file, "take", err, message);
    }
    // Deliberately never closed: the lock lasts as long as the process.
    return DataLock::Held;
}
