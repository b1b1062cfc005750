#include "engine/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/bounded_read.h"

namespace engine {
namespace {

std::string errnoText(const std::string& what, const std::string& file, int err) {
    return what + " " + file + ": " + std::strerror(err);
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const char* data, std::size_t size, int* err) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool fsyncDirectory(const std::string& dir, int* err) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    // Some file systems cannot sync a directory; the rename is done anyway.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    if (!ok) *err = errno;
    ::close(fd);
    return ok;
}

// A name unique within this process; mkstemp adds uniqueness across processes.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    return std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Creates `pattern` (ending in XXXXXX), fills it with `content` and syncs it.
// On failure nothing is left behind.
bool writeTemporary(std::string& pattern, const char* data, std::size_t size, mode_t mode, std::string* error) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText("cannot create a temporary file beside", pattern, errno));
        return false;
    }
    pattern.assign(name.data());
    int err = 0;
    bool ok = ::fchmod(fd, mode) == 0 || (err = errno, false);
    ok = ok && writeAll(fd, data, size, &err);
    ok = ok && (::fsync(fd) == 0 || (err = errno, false));
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        setError(error, errnoText("cannot write", pattern, err));
    }
    return ok;
}

bool readWhole(const std::string& path, std::string& out, int* err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    out.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Replaces `bak` with the current content of `path`, itself atomically, so a
// crash leaves either the previous backup or the new one in place.
bool refreshBackup(const std::string& path, const std::string& bak, mode_t mode, std::string* error) {
    // A current file we cannot read is no good copy: never let it replace one.
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
        ::close(fd);
    } else {
        setError(error, errnoText("cannot read", path, errno) + "; the last good copy is kept");
        return false;
    }
    const std::string linkName = bak + ".tmp-" + uniqueSuffix();
    ::unlink(linkName.c_str());  // a leftover of a crashed run with our pid
    if (::link(path.c_str(), linkName.c_str()) == 0) {
        if (::rename(linkName.c_str(), bak.c_str()) == 0) {
            // A ".bak" that already is this file (a write killed after its
            // backup) makes the rename do nothing and keep the new name.
            ::unlink(linkName.c_str());
            return true;
        }
        const int err = errno;
        ::unlink(linkName.c_str());
        setError(error, errnoText("cannot keep the previous copy as", bak, err));
        return false;
    }
    const int linkErr = errno;
    if (linkErr != EPERM && linkErr != EXDEV && linkErr != ENOTSUP && linkErr != EMLINK) {
        setError(error, errnoText("cannot keep the previous copy of", path, linkErr));
        return false;
    }
    // No hard links here: copy instead.
    std::string current;
    int err = 0;
    if (!readWhole(path, current, &err)) {
        setError(error, errnoText("cannot read the previous copy of", path, err));
        return false;
    }
    std::string pattern = bak + ".tmp-XXXXXX";
    if (!writeTemporary(pattern, current.data(), current.size(), mode, error)) return false;
    if (::rename(pattern.c_str(), bak.c_str()) != 0) {
        err = errno;
        ::unlink(pattern.c_str());
        setError(error, errnoText("cannot keep the previous copy as", bak, err));
        return false;
    }
    return true;
}

std::string setAsideName(const std::string& path, std::time_t epoch, int n) {
    return path + ".corrupt-" + std::to_string(epoch) + "-" + std::to_string(n);
}

// Moves `path` to a fresh ".corrupt-" name without replacing anything there.
bool setAside(const std::string& path, std::string& newName, int* err) {
    const std::time_t epoch = std::time(nullptr);
    for (int n = 0; n < 10000; ++n) {
        newName = setAsideName(path, epoch, n);
        if (::link(path.c_str(), newName.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0) return true;
            *err = errno;
            ::unlink(newName.c_str());
            return false;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK) {
            *err = errno;
            return false;
        }
        // No hard links: check then rename (a race only with ourselves).
        struct stat st {};
        if (::lstat(newName.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), newName.c_str()) == 0) return true;
        *err = errno;
        return false;
    }
    *err = EEXIST;
    return false;
}

// Where a write of `path` must land: a link is followed to its target (a
// player may keep the save elsewhere and link it in), relative links from
// the link's own folder. Fails on a loop or a link that cannot be read.
bool followLinks(const std::string& path, std::string& out, std::string* error) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) break;  // a dangling link makes its target
            setError(error, errnoText("cannot look at", at, errno));
            return false;
        }
        if (!S_ISLNK(st.st_mode)) break;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size() - 1);
        if (n < 0) {
            setError(error, errnoText("cannot read the link", at, errno));
            return false;
        }
        std::string next(target.data(), static_cast<std::size_t>(n));
        if (next.empty()) {
            setError(error, at + " is an empty link");
            return false;
        }
        at = next[0] == '/' ? next : directoryOf(at) + "/" + next;
        if (hops == 39) {
            setError(error, errnoText("cannot follow", path, ELOOP));
            return false;
        }
    }
    out = at;
    return true;
}

enum class Outcome { Accepted, Absent, Rejected, Unreadable };

Outcome tryFile(const std::string& file, const std::function<bool(const std::string&)>& accept,
                const std::function<void(const std::string&)>& note, std::string& content) {
    const ReadResult read = readBoundedFile(file, kSmallFileLimit, content);
    if (read.status == ReadStatus::Missing) return Outcome::Absent;
    if (read.status == ReadStatus::NotAFile || read.status == ReadStatus::Unreadable) {
        // Unreadable is not corrupt, nor missing: leave it where it is.
        note("cannot read " + read.error);
        return Outcome::Unreadable;
    }
    if (read.ok() && accept(content)) return Outcome::Accepted;
    std::string newName;
    int err = 0;
    const std::string why = read.ok() ? "is damaged" : "is " + read.error.substr(file.size() + 2);
    if (setAside(file, newName, &err)) {
        note(file + " " + why + "; kept it as " + newName);
    } else {
        note(file + " " + why + " and could not be moved aside (" + std::strerror(err) + "); left it in place");
    }
    return Outcome::Rejected;
}

std::function<void(const std::string&)>& replacedFileObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

std::function<void(const std::string&)>& beforeReplaceHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

void setReplacedFileObserver(std::function<void(const std::string& path)> observer) {
    replacedFileObserver() = std::move(observer);
}

void setBeforeReplaceHook(std::function<void(const std::string& path)> hook) { beforeReplaceHook() = std::move(hook); }

bool writeFileAtomically(const std::string& linkOrPath, const std::string& content, std::string* error,
                         Backup backup) {
    std::string path;
    if (!followLinks(linkOrPath, path, error)) return false;
    const std::string dir = directoryOf(path);
    mode_t mode = 0644;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            setError(error, path + " exists and is not a regular file");
            return false;
        }
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        setError(error, errnoText("cannot look at", path, errno));
        return false;
    }

    std::string temp = path + ".tmp-XXXXXX";
    if (!writeTemporary(temp, content.data(), content.size(), mode, error)) return false;

    // `path` keeps its old content until the rename below: never missing.
    if (exists && backup == Backup::Keep && !refreshBackup(path, path + ".bak", mode, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (const auto& hook = beforeReplaceHook()) hook(path);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        setError(error, errnoText("cannot replace", path, err));
        return false;
    }
    int err = 0;
    if (!fsyncDirectory(dir, &err)) {
        // The new content is in place; only its durability is in doubt.
        setError(error, errnoText("cannot sync the directory", dir, err));
        return false;
    }
    if (const auto& observer = replacedFileObserver()) observer(path);
    return true;
}

std::optional<std::string> readFileWithRecovery(const std::string& path,
                                                const std::function<bool(const std::string&)>& accept,
                                                const std::function<void(const std::string&)>& note,
                                                std::string* unreadable) {
    std::string content;
    // Through a link, a damaged file is set aside beside its target, and the
    // link stays for the next save to write through.
    std::string target;
    if (!followLinks(path, target, nullptr)) target = path;
    const Outcome main = tryFile(target, accept, note, content);
    if (main == Outcome::Accepted) return content;
    const std::string bak = backupPathFor(path);
    const Outcome backup = tryFile(bak, accept, note, content);
    if (unreadable && (main == Outcome::Unreadable || backup == Outcome::Unreadable))
        *unreadable = (main == Outcome::Unreadable ? target : bak) + " exists but cannot be read";
    if (backup == Outcome::Accepted) return content;
    return std::nullopt;
}

std::string backupPathFor(const std::string& path) {
    std::string target;
    if (!followLinks(path, target, nullptr)) target = path;
    return target + ".bak";
}

int removeLeftoverTemporaries(const std::string& linkOrPath) {
    namespace fs = std::filesystem;
    std::string path;
    if (!followLinks(linkOrPath, path, nullptr)) path = linkOrPath;
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefixes[] = {base + ".tmp-", base + ".bak.tmp-"};
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(directoryOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const auto& prefix : prefixes) {
            if (name.rfind(prefix, 0) != 0) continue;
            std::error_code removeError;
            if (fs::remove(it->path(), removeError)) ++removed;
            break;
        }
    }
    return removed;
}

}  // namespace engine
