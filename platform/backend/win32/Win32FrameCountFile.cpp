// The frame count file on Windows: created or truncated to eight bytes and mapped for the
// counter through a file mapping, which other processes reading the file see at once.
#include <windows.h>

#include <cstdlib>

#include "platform/backend/FrameCountFile.h"
#include "platform/backend/win32/Win32Text.h"

namespace backend {

FrameCountFile::FrameCountFile() {
    const char* path = std::getenv("ORVANDEL_FRAME_COUNT_FILE");
    if (path == nullptr || *path == '\0') return;
    const std::wstring wide = win32::WideFromUtf8(path);
    if (wide.empty()) return;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // The mapping makes the file eight bytes long, zero-filled.
    const HANDLE mapping =
        CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, sizeof(std::uint64_t), nullptr);
    CloseHandle(file);
    if (mapping == nullptr) return;
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(std::uint64_t));
    CloseHandle(mapping);  // the view keeps the mapping alive
    if (view != nullptr) m_count = static_cast<std::uint64_t*>(view);
}

FrameCountFile::~FrameCountFile() {
    if (m_count != nullptr) UnmapViewOfFile(m_count);
}

}  // namespace backend
