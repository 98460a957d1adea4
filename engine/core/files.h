#pragma once
// Whole-file reads and writes for what the game stores (settings, the dump, screenshots, fetched
// tables). A write replaces only a regular file, and only through a temporary file renamed over it, so
// the old contents survive any crash and a link or a device in the target's place is never written
// through or replaced.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Writes `text` to `path` atomically: a temporary file beside it (`path` + ".tmp" + process id), flushed
/// to disk, renamed over the target, then the folder flushed too so that the rename survives a power
/// cut. Refuses (false, reason in `why`) when the target exists and is not a regular file: a symbolic
/// link, a folder, a device or a pipe is neither followed nor replaced. A replaced file keeps its mode.
bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* why = nullptr);

/// The temporary file WriteFileAtomic uses for `path` in the process `pid`.
std::string AtomicTempPath(const std::string& path, long pid);
/// The writer's process id in the name of a temporary file of `path`; absent when `file` is no such
/// name ("settings.json.tmp4711" -> 4711).
std::optional<long> AtomicTempWriter(std::string_view path, std::string_view file);

/// The whole file (symbolic links followed); absent when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::string& path);

/// A read that cannot hang or run away: `path` itself must be a regular file (no link followed, a pipe
/// or a device is refused without opening it for reading) of at most `maxBytes`.
struct RegularFileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Unreadable;
    std::string text;  ///< the contents when Ok
    std::string why;   ///< what is wrong otherwise ("it is a named pipe", "larger than 1048576 bytes")
    [[nodiscard]] bool ok() const { return status == Status::Ok; }
};
RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes);

/// "a symbolic link", "a folder", "a named pipe", ... for a file mode that is not a regular file's.
const char* FileKindName(unsigned mode);

}  // namespace eng
