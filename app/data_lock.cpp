#include "app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

DataLock lockDataFolder(const std::string& dir, std::string& message) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (std::filesystem::path(dir) / "lock").string();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A folder we may only read still takes a lock through an existing file.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        message = "cannot open the lock file " + file + ": " + std::strerror(errno);
        return DataLock::Unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            message = "the data folder " + dir + " is in use by another mofutama; close that one first";
            return DataLock::InUse;
        }
        message = "cannot lock " + file + ": " + std::strerror(err);
        return DataLock::Unavailable;
    }
    // Deliberately never closed: the lock lasts as long as the process.
    return DataLock::Held;
}
