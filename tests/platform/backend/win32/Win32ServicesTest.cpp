// The Win32 implementations of the system services under the platform: zero pages handed back
// keep reading as zero and stay writable, and only regular files open.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/backend/NativeFile.h"
#include "platform/backend/PageMemory.h"
#include "platform/backend/win32/Win32Headers.h"
// After the Windows headers, which it needs.
#include <psapi.h>

namespace {

TEST(Win32Memory, ReleasedZeroPagesLeaveTheWorkingSetAndStayUsable) {
    const std::size_t page = backend::PageSize();
    ASSERT_EQ(page, 4096u);
    // A large block, which the heap takes straight from the system, as the bitmaps' pixels are.
    constexpr std::size_t kBytes = 8u << 20;
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[kBytes]);
    std::memset(block.get(), 0, kBytes);
    auto* first = reinterpret_cast<std::uint8_t*>(
        (reinterpret_cast<std::uintptr_t>(block.get()) + page - 1) / page * page);
    const std::size_t span = kBytes / 2;
    PSAPI_WORKING_SET_EX_INFORMATION info{};
    info.VirtualAddress = first;
    ASSERT_TRUE(QueryWorkingSetEx(GetCurrentProcess(), &info, sizeof info));
    EXPECT_TRUE(info.VirtualAttributes.Valid) << "a page just written is in the working set";

    ASSERT_TRUE(backend::ReleaseZeroFilledPages(first, span));
    ASSERT_TRUE(QueryWorkingSetEx(GetCurrentProcess(), &info, sizeof info));
    EXPECT_FALSE(info.VirtualAttributes.Valid) << "a released page has no memory of its own";
    for (std::size_t i = 0; i < span; i += 997) ASSERT_EQ(first[i], 0) << i;
    first[5] = 7;
    first[span - 1] = 9;
    EXPECT_EQ(first[5], 7);
    EXPECT_EQ(first[span - 1], 9);
}

TEST(Win32Memory, WhatIsNotPrivateReadWriteMemoryIsLeftAlone) {
    static const std::uint8_t kConstant[3 * 4096] = {};
    const std::size_t page = backend::PageSize();
    auto* inImage = reinterpret_cast<std::uint8_t*>(
        (reinterpret_cast<std::uintptr_t>(kConstant) + page - 1) / page * page);
    EXPECT_FALSE(backend::ReleaseZeroFilledPages(const_cast<std::uint8_t*>(inImage), page));
    EXPECT_FALSE(backend::ReleaseZeroFilledPages(nullptr, page));
}

TEST(Win32Files, DevicesAndFoldersAreRefusedAndFilesRoundTrip) {
    for (const char* path : {"NUL", "CON", "C:\\windows", "\\\\.\\pipe\\orvandel-none"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(backend::OpenRegularFile(path, backend::FileAccess::Read, false),
                  backend::kNoFile);
    }
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    char utf8[MAX_PATH * 3];
    ASSERT_GT(WideCharToMultiByte(CP_UTF8, 0, folder, -1, utf8, sizeof utf8, nullptr, nullptr), 0);
    // A name outside the ANSI code page: paths are UTF-8 above the backend.
    const std::string path = std::string(utf8) +
                             "orvandel-\xc5\x81\xc3\xb3"
                             "d\xc5\xba.bin";
    const backend::FileHandle out =
        backend::OpenRegularFile(path.c_str(), backend::FileAccess::Write, true);
    ASSERT_NE(out, backend::kNoFile);
    EXPECT_TRUE(backend::WriteToFile(out, "saucer", 6));
    backend::CloseFile(out);
    const backend::FileHandle in =
        backend::OpenRegularFile(path.c_str(), backend::FileAccess::Read, false);
    ASSERT_NE(in, backend::kNoFile);
    EXPECT_EQ(backend::FileLength(in), 6u);
    EXPECT_EQ(backend::SeekFile(in, 2, backend::FileOrigin::Begin), 2);
    char buffer[8] = {};
    EXPECT_EQ(backend::ReadFromFile(in, buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "ucer");
    backend::CloseFile(in);
    wchar_t wide[MAX_PATH];
    ASSERT_GT(MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, MAX_PATH), 0);
    EXPECT_TRUE(DeleteFileW(wide));
}

}  // namespace
