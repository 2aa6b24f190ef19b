// CFile: binary file access over the system's file calls (platform/backend/NativeFile.h).
#include "platform/afx/CFile.h"

#include "platform/backend/NativeFile.h"

CFile::~CFile() { Close(); }

BOOL CFile::Open(const char* path, UINT flags, void* /*pError*/) {
    Close();
    if (!path) return FALSE;
    const backend::FileAccess access = (flags & modeReadWrite) ? backend::FileAccess::ReadWrite
                                       : (flags & modeWrite)   ? backend::FileAccess::Write
                                                               : backend::FileAccess::Read;
    m_file = backend::OpenRegularFile(path, access, (flags & modeCreate) != 0);
    return m_file != backend::kNoFile;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (m_file == backend::kNoFile || !buffer) return 0;
    return UINT(backend::ReadFromFile(m_file, buffer, count));
}

BOOL CFile::Write(const void* buffer, UINT count) {
    if (m_file == backend::kNoFile || (!buffer && count > 0)) return FALSE;
    return backend::WriteToFile(m_file, buffer, count);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_file == backend::kNoFile) return ULONGLONG(-1);
    backend::FileOrigin origin;
    switch (from) {
        case begin:
            origin = backend::FileOrigin::Begin;
            break;
        case current:
            origin = backend::FileOrigin::Current;
            break;
        case end:
            origin = backend::FileOrigin::End;
            break;
        default:
            return ULONGLONG(-1);
    }
    const std::int64_t at = backend::SeekFile(m_file, offset, origin);
    return at < 0 ? ULONGLONG(-1) : ULONGLONG(at);
}

ULONGLONG CFile::GetLength() const {
    return m_file == backend::kNoFile ? 0 : ULONGLONG(backend::FileLength(m_file));
}

void CFile::Close() {
    if (m_file != backend::kNoFile) {
        backend::CloseFile(m_file);
        m_file = backend::kNoFile;
    }
}
