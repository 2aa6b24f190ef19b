// NativeFile over Win32 file handles. Others may read, write or delete the file while it is open,
// as with a POSIX descriptor; handles are not inherited by child processes.
#include <windows.h>

#include <algorithm>

#include "platform/backend/NativeFile.h"
#include "platform/backend/win32/Win32Text.h"

namespace backend {

namespace {

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// ReadFile and WriteFile take at most a DWORD of bytes a call.
constexpr std::size_t kMaxChunk = 1u << 30;

}  // namespace

FileHandle OpenRegularFile(const char* path, FileAccess access, bool create) {
    const std::wstring wide = win32::WideFromUtf8(path);
    if (wide.empty()) return kNoFile;
    const DWORD rights = access == FileAccess::Read    ? GENERIC_READ
                         : access == FileAccess::Write ? GENERIC_WRITE
                                                       : GENERIC_READ | GENERIC_WRITE;
    const HANDLE h = CreateFileW(
        wide.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return kNoFile;
    // A directory does not open without backup semantics; pipes and character devices
    // (CON, NUL, COM1) open, and are refused here.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return kNoFile;
    }
    return reinterpret_cast<FileHandle>(h);
}

std::size_t ReadFromFile(FileHandle file, void* buffer, std::size_t count) {
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        DWORD n = 0;
        const DWORD ask = DWORD(std::min(count - done, kMaxChunk));
        if (!ReadFile(AsHandle(file), out + done, ask, &n, nullptr) || n == 0) break;
        done += n;
    }
    return done;
}

bool WriteToFile(FileHandle file, const void* buffer, std::size_t count) {
    const char* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        DWORD n = 0;
        const DWORD ask = DWORD(std::min(count - done, kMaxChunk));
        if (!WriteFile(AsHandle(file), in + done, ask, &n, nullptr) || n == 0) return false;
        done += n;
    }
    return true;
}

std::int64_t SeekFile(FileHandle file, std::int64_t offset, FileOrigin origin) {
    const DWORD method = origin == FileOrigin::Begin     ? FILE_BEGIN
                         : origin == FileOrigin::Current ? FILE_CURRENT
                                                         : FILE_END;
    LARGE_INTEGER distance, at;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(AsHandle(file), distance, &at, method)) return -1;
    return at.QuadPart;
}

std::uint64_t FileLength(FileHandle file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(AsHandle(file), &size) || size.QuadPart < 0) return 0;
    return std::uint64_t(size.QuadPart);
}

void CloseFile(FileHandle file) { CloseHandle(AsHandle(file)); }

}  // namespace backend
