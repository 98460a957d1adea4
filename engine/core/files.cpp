#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

std::string Errno(int err) { return std::strerror(err); }

/// Writes all of `text` to `fd`; false with errno set on failure.
bool WriteAll(int fd, std::string_view text) {
    size_t off = 0;
    while (off < text.size()) {
        const ssize_t n = ::write(fd, text.data() + off, text.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

/// Why `path` may not be replaced, or empty when it may (a regular file, or nothing there yet).
std::string TargetProblem(const std::string& path, struct stat* existing, bool* exists) {
    *exists = false;
    if (::lstat(path.c_str(), existing) != 0) return errno == ENOENT ? std::string() : Errno(errno);
    *exists = true;
    if (!S_ISREG(existing->st_mode))
        return std::string("it is ") + FileKindName(existing->st_mode) + ", not a regular file";
    return {};
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

const char* FileKindName(unsigned mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISREG(mode)) return "a regular file";
    return "a special file";
}

std::string AtomicTempPath(const std::string& path, long pid) { return path + ".tmp" + std::to_string(pid); }

std::optional<long> AtomicTempWriter(std::string_view path, std::string_view file) {
    const std::string prefix = std::string(path) + ".tmp";
    if (file.size() <= prefix.size() || file.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = file.substr(prefix.size());
    long pid = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    struct stat existing {};
    bool exists = false;
    if (std::string problem = TargetProblem(path, &existing, &exists); !problem.empty()) return fail(problem);

    const std::string tmp = AtomicTempPath(path, static_cast<long>(::getpid()));
    // O_EXCL and O_NOFOLLOW: a link planted under the temporary name is not written through. A leftover
    // of this process id is stale (this process writes one file at a time): it goes first.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0) fd = ::open(tmp.c_str(), flags, 0644);
    if (fd < 0) return fail(Errno(errno));
    if (exists) (void)::fchmod(fd, existing.st_mode & 07777);
    // The data must be on disk before the rename makes it the file, or a crash could leave it empty.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(Errno(err));
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(Errno(err));
    }
    // Looked at again just before the rename: what stands there now is what gets replaced.
    if (std::string problem = TargetProblem(path, &existing, &exists); !problem.empty()) {
        ::unlink(tmp.c_str());
        return fail(problem);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(Errno(err));
    }
    // The rename lives in the folder: flushed too, or a power cut could bring back the old file. Some
    // file systems cannot flush a folder; the new file is in place all the same.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
    RegularFileRead r;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        r.status = errno == ENOENT ? RegularFileRead::Status::Missing : RegularFileRead::Status::Unreadable;
        r.why = Errno(errno);
        return r;
    }
    auto notRegular = [&r](unsigned mode) {
        r.status = RegularFileRead::Status::NotRegular;
        r.why = std::string("it is ") + FileKindName(mode) + ", not a regular file";
        return r;
    };
    if (!S_ISREG(st.st_mode)) return notRegular(st.st_mode);
    // O_NONBLOCK: should a pipe be swapped in after the look above, opening it does not wait for a
    // writer; fstat then names it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.why = Errno(errno);
        if (errno == ELOOP) return notRegular(S_IFLNK);
        return r;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) {
        r.why = Errno(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) return notRegular(st.st_mode);
    auto tooLarge = [&r, maxBytes] {
        r.status = RegularFileRead::Status::TooLarge;
        r.why = "it is larger than " + std::to_string(maxBytes) + " bytes";
        r.text.clear();
        return r;
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.why = Errno(errno);
            r.text.clear();
            return r;
        }
        if (n == 0) break;
        r.text.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (r.text.size() > maxBytes) return tooLarge();
    }
    r.status = RegularFileRead::Status::Ok;
    return r;
}

}  // namespace eng
