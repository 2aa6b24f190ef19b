// CFile: a binary file over the system's file handle. Only regular files are opened: a directory is
// refused, and so is a FIFO or device, whose reads could block the program forever.
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

using ULONGLONG = std::uint64_t;
using LONGLONG = std::int64_t;

class CFile {
public:
    // Open flags; one access mode, optionally combined with the others.
    static constexpr UINT modeRead = 0x0000;
    static constexpr UINT modeWrite = 0x0001;
    static constexpr UINT modeReadWrite = 0x0002;
    static constexpr UINT shareDenyNone = 0x0040;  // files are never locked here
    static constexpr UINT modeCreate = 0x1000;     // create, or truncate an existing file
    static constexpr UINT typeBinary = 0x8000;     // all files are binary here

    // Seek origins.
    static constexpr UINT begin = 0;
    static constexpr UINT current = 1;
    static constexpr UINT end = 2;

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Closes any file already open first. pError is accepted for the framework's signature and
    // receives nothing; failure is told by the result alone.
    BOOL Open(const char* path, UINT flags, void* pError = nullptr);
    // Reads up to count bytes, carrying on over short reads and interruptions; fewer bytes than
    // asked means the end of the file or a read error.
    UINT Read(void* buffer, UINT count);
    // Writes all count bytes; FALSE when the file is not open or the write failed.
    BOOL Write(const void* buffer, UINT count);
    // Returns the new offset from the start, or ULONGLONG(-1) when the seek failed.
    ULONGLONG Seek(LONGLONG offset, UINT from);
    // The file's size in bytes; 0 when not open.
    ULONGLONG GetLength() const;
    void Close();

    bool IsOpen() const { return m_file != -1; }

private:
    std::intptr_t m_file = -1;  // a backend::FileHandle; -1 when closed
};
