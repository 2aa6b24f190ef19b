// CFile: opening, reading, writing and seeking real files in a scratch folder, and refusing
// what is not a regular file.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afx/CFile.h"
#include "tests/support/TestSupport.h"

namespace {

class CFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = test_support::MakeTempFolder("cfiletest");
        ASSERT_FALSE(dir.empty());
        m_dir = dir;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(const char* name) const { return (m_dir / name).string(); }
    std::string writeFile(const char* name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    std::filesystem::path m_dir;
};

TEST_F(CFileTest, ReadsAWholeFileAndReportsItsLength) {
    std::string bytes;
    for (int i = 0; i < 70000; ++i) bytes += char(i * 7);
    const std::string file = writeFile("data.bin", bytes);
    CFile f;
    ASSERT_TRUE(f.Open(file.c_str(), CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone));
    EXPECT_EQ(f.GetLength(), bytes.size());
    std::string read(bytes.size(), '\0');
    EXPECT_EQ(f.Read(read.data(), UINT(read.size())), bytes.size());
    EXPECT_EQ(read, bytes);
    char more;
    EXPECT_EQ(f.Read(&more, 1), 0u);
}

TEST_F(CFileTest, AShortFileGivesFewerBytesThanAsked) {
    const std::string file = writeFile("short.bin", "BM\x01");
    CFile f;
    ASSERT_TRUE(f.Open(file.c_str(), CFile::modeRead));
    char header[14] = {};
    EXPECT_EQ(f.Read(header, sizeof header), 3u);
    EXPECT_EQ(std::string(header, 3), "BM\x01");

    const std::string empty = writeFile("empty.bin", "");
    ASSERT_TRUE(f.Open(empty.c_str(), CFile::modeRead));
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(f.Read(header, sizeof header), 0u);
}

TEST_F(CFileTest, RefusesWhatIsNotARegularFile) {
#ifdef _WIN32
    // A character device opens like a file there, and its reads may never end.
    const std::string device = "NUL";
#else
    // A FIFO with no writer would block a blocking open or read forever; it must fail at once.
    const std::string device = path("fifo");
    ASSERT_EQ(mkfifo(device.c_str(), 0600), 0);
#endif
    const std::string missing = path("missing.bin");
    for (const std::string& p : {missing, m_dir.string(), device, std::string("")}) {
        SCOPED_TRACE(p);
        CFile f;
        EXPECT_FALSE(f.Open(p.c_str(), CFile::modeRead));
        EXPECT_FALSE(f.IsOpen());
        char c;
        EXPECT_EQ(f.Read(&c, 1), 0u);
        EXPECT_EQ(f.GetLength(), 0u);
    }
    CFile f;
    EXPECT_FALSE(f.Open(nullptr, CFile::modeRead));
    EXPECT_FALSE(f.Open(m_dir.string().c_str(), CFile::modeWrite | CFile::modeCreate));
}

TEST_F(CFileTest, AFailedOpenClosesThePreviousFile) {
    const std::string file = writeFile("a.bin", "abc");
    CFile f;
    ASSERT_TRUE(f.Open(file.c_str(), CFile::modeRead));
    EXPECT_FALSE(f.Open(path("missing").c_str(), CFile::modeRead));
    EXPECT_FALSE(f.IsOpen());
    char c;
    EXPECT_EQ(f.Read(&c, 1), 0u);
}

TEST_F(CFileTest, SeekFromEachOrigin) {
    const std::string file = writeFile("digits.txt", "0123456789");
    CFile f;
    ASSERT_TRUE(f.Open(file.c_str(), CFile::modeRead));
    char c = 0;
    EXPECT_EQ(f.Seek(4, CFile::begin), 4u);
    EXPECT_EQ(f.Read(&c, 1), 1u);
    EXPECT_EQ(c, '4');
    EXPECT_EQ(f.Seek(2, CFile::current), 7u);
    EXPECT_EQ(f.Read(&c, 1), 1u);
    EXPECT_EQ(c, '7');
    EXPECT_EQ(f.Seek(-1, CFile::end), 9u);
    EXPECT_EQ(f.Read(&c, 1), 1u);
    EXPECT_EQ(c, '9');
    EXPECT_EQ(f.Seek(-1, CFile::begin), ULONGLONG(-1));
    EXPECT_EQ(f.Seek(0, 77), ULONGLONG(-1));
    f.Close();
    EXPECT_EQ(f.Seek(0, CFile::begin), ULONGLONG(-1));
}

TEST_F(CFileTest, WriteCreateAndTruncate) {
    const std::string file = path("out.bin");
    {
        CFile f;
        ASSERT_TRUE(f.Open(file.c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_TRUE(f.Write("hello world", 11));
        EXPECT_EQ(f.GetLength(), 11u);
    }  // the destructor closes
    {
        CFile f;
        ASSERT_TRUE(f.Open(file.c_str(), CFile::modeReadWrite));
        EXPECT_EQ(f.Seek(6, CFile::begin), 6u);
        EXPECT_TRUE(f.Write("W", 1));
        EXPECT_EQ(f.Seek(0, CFile::begin), 0u);
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, sizeof buf), 11u);
        EXPECT_STREQ(buf, "hello World");
    }
    CFile f;
    ASSERT_TRUE(f.Open(file.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(f.GetLength(), 0u);
    // Writing to a file opened only for reading fails and says so.
    CFile reader;
    ASSERT_TRUE(reader.Open(file.c_str(), CFile::modeRead));
    EXPECT_FALSE(reader.Write("x", 1));
    CFile closed;
    EXPECT_FALSE(closed.Write("x", 1));
}

}  // namespace
