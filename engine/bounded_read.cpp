#include "engine/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

ReadResult readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    auto failed = [&](ReadStatus s, const std::string& why) { return ReadResult{s, path + ": " + why}; };
    // O_NONBLOCK: a FIFO put in a file's place must not hang the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        // ENOTDIR: a file stands where a folder of the path should be, so
        // there is no file here to protect; the write will say what is wrong.
        if (err == ENOENT || err == ENOTDIR) return failed(ReadStatus::Missing, std::strerror(err));
        return failed(err == EISDIR ? ReadStatus::NotAFile : ReadStatus::Unreadable, std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return failed(ReadStatus::Unreadable, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(ReadStatus::NotAFile, S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    const auto tooLarge = [&] {
        return failed(ReadStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            out.clear();
            return failed(ReadStatus::Unreadable, std::strerror(err));
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        // The file may grow while it is read.
        if (out.size() > maxBytes) {
            ::close(fd);
            out.clear();
            return tooLarge();
        }
    }
    ::close(fd);
    return {ReadStatus::Ok, {}};
}

bool jsonDepthWithin(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return true;
}

std::string shortened(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    // Back up over UTF-8 continuation bytes so a character is never split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

}  // namespace engine
