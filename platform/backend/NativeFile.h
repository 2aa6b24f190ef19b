// Regular files through the system's own calls (POSIX descriptors on Linux, file handles on
// Windows), for the framework's CFile. Only a regular file is opened: a directory, FIFO or device,
// whose reads could block the program forever, is refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace backend {

// An open file; kNoFile when none.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

enum class FileAccess { Read, Write, ReadWrite };
enum class FileOrigin { Begin, Current, End };

// Opens `path` (UTF-8); `create` makes the file or truncates an existing one. kNoFile when the
// path cannot be opened as asked or is not a regular file.
FileHandle OpenRegularFile(const char* path, FileAccess access, bool create);

// Reads up to `count` bytes, carrying on over short reads; fewer means the end or an error.
std::size_t ReadFromFile(FileHandle file, void* buffer, std::size_t count);

// Writes all `count` bytes; false when the write failed.
bool WriteToFile(FileHandle file, const void* buffer, std::size_t count);

// The new offset from the start, or -1 when the seek failed.
std::int64_t SeekFile(FileHandle file, std::int64_t offset, FileOrigin origin);

// The file's size in bytes; 0 when it cannot be told.
std::uint64_t FileLength(FileHandle file);

// Releases the handle, also when the system reports an error, so that it is never retried.
void CloseFile(FileHandle file);

}  // namespace backend
