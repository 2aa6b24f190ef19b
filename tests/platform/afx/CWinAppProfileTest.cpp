// The application object's profile functions over the settings store file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/afx/CWinApp.h"
#include "tests/platform/win/registry/RegistryTestFolder.h"

namespace {

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";

class ProfileApp : public CWinApp {
public:
    ProfileApp() : CWinApp("Orvandel") {}
    using CWinApp::SetRegistryKey;
};

class CWinAppProfileTest : public ::testing::Test {
protected:
    CWinAppProfileTest() { app.SetRegistryKey("Brackwyn"); }

    RegistryTestFolder folder;
    ProfileApp app;
};

TEST_F(CWinAppProfileTest, FirstReadGivesTheDefaultAndCreatesOnlyTheKeys) {
    EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 1u);
    EXPECT_EQ(app.GetProfileInt("Settings", "Stars", -1), 0xffffffffu);
    EXPECT_EQ(folder.ReadStore(),
              kHeader +
                  "[HKEY_CURRENT_USER\\Software\\Brackwyn]\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel]\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n\n");
}

TEST_F(CWinAppProfileTest, WrittenValuesReadBackAsUnsigned32Bits) {
    const struct {
        const char* name;
        int value;
    } settings[] = {{"Background", 1}, {"Movement", 0}, {"UfoCount", 40}, {"Type1", 1},
                    {"Type2", 0},      {"Type3", 1},    {"Type4", 0},     {"Stars", -5}};
    for (const auto& s : settings) {
        EXPECT_TRUE(app.WriteProfileInt("Settings", s.name, s.value)) << s.name;
    }
    for (const auto& s : settings) {
        EXPECT_EQ(app.GetProfileInt("Settings", s.name, 12345), UINT(s.value)) << s.name;
    }
    EXPECT_EQ(folder.ReadStore(),
              kHeader +
                  "[HKEY_CURRENT_USER\\Software\\Brackwyn]\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel]\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
                  "\"Background\"=dword:00000001\n"
                  "\"Movement\"=dword:00000000\n"
                  "\"UfoCount\"=dword:00000028\n"
                  "\"Type1\"=dword:00000001\n"
                  "\"Type2\"=dword:00000000\n"
                  "\"Type3\"=dword:00000001\n"
                  "\"Type4\"=dword:00000000\n"
                  "\"Stars\"=dword:fffffffb\n\n");

    // A later write replaces the value in place.
    EXPECT_TRUE(app.WriteProfileInt("Settings", "UfoCount", 3));
    EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 3u);
}

struct StoredCase {
    const char* name;
    const char* line;
    UINT expected;
};

class CWinAppProfileStoredTest : public CWinAppProfileTest,
                                 public ::testing::WithParamInterface<StoredCase> {};

// Whatever the type, up to 4 stored bytes are the number; more than 4 give the default (77).
TEST_P(CWinAppProfileStoredTest, ReadsTheStoredBytes) {
    const std::string text = kHeader +
                             "[HKEY_CURRENT_USER\\software\\brackwyn\\orvandel\\settings]\n" +
                             GetParam().line + "\n";
    folder.WriteStore(text);
    EXPECT_EQ(app.GetProfileInt("Settings", "Value", 77), GetParam().expected);
    // The keys existed (in another spelling), so the read changed nothing.
    EXPECT_EQ(folder.ReadStore(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CWinAppProfileStoredTest,
    ::testing::Values(StoredCase{"Dword", "\"value\"=dword:0000002a", 42},
                      StoredCase{"DwordAllOnes", "\"Value\"=dword:ffffffff", 0xffffffffu},
                      StoredCase{"FourByteBinary", "\"Value\"=hex:01,02,03,04", 0x04030201u},
                      StoredCase{"FiveByteBinary", "\"Value\"=hex:01,02,03,04,05", 77},
                      StoredCase{"EightByteNumber", "\"Value\"=hex(b):01,00,00,00,00,00,00,00", 77},
                      StoredCase{"FourByteString", "\"Value\"=\"abc\"", 0x00636261u},
                      StoredCase{"FiveByteString", "\"Value\"=\"abcd\"", 77},
                      StoredCase{"OneByte", "\"Value\"=hex:2a", 42},
                      StoredCase{"TwoBytes", "\"Value\"=hex(4):01,02", 0x0201u},
                      StoredCase{"NoBytes", "\"Value\"=hex:", 0},
                      StoredCase{"OtherValueOnly", "\"Values\"=dword:00000001", 77}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CWinAppProfileTest, WithoutARegistryKeyNothingIsReadOrWritten) {
    ProfileApp bare;
    EXPECT_EQ(bare.GetProfileInt("Settings", "UfoCount", 7), 7u);
    EXPECT_FALSE(bare.WriteProfileInt("Settings", "UfoCount", 9));
    EXPECT_FALSE(folder.ReadStore());
}

TEST_F(CWinAppProfileTest, ABrokenStoreGivesDefaultsAndRefusesWrites) {
    const std::string broken = kHeader +
                               "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
                               "\"UfoCount\"=dword:00000005\n"
                               "garbage\n";
    folder.WriteStore(broken);
    EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 1u);
    EXPECT_FALSE(app.WriteProfileInt("Settings", "UfoCount", 9));
    EXPECT_EQ(folder.ReadStore(), broken);
}

// Opens of the store file, counted by the kernel's notices about it.
class OpenCounter {
public:
    explicit OpenCounter(const std::string& path) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Closes are watched too: the kernel merges repeated identical notices that are not read
        // yet, and an open's close comes between two opens.
        inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCounter() { close(m_fd); }
    int Count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event)) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                p += event->len;
                m_count += (event->mask & IN_OPEN) != 0;
            }
        }
        return m_count;
    }

private:
    int m_fd = -1;
    int m_count = 0;
};

TEST_F(CWinAppProfileTest, TheFileIsParsedOncePerVersionAndOutsideEditsAreSeenAtOnce) {
    const std::string settings =
        "[HKEY_CURRENT_USER\\Software\\Brackwyn]\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel]\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n";
    folder.WriteStore(kHeader + settings + "\"UfoCount\"=dword:00000005\n");
    {
        // The eight reads of a settings run, and forty more, read the file once.
        OpenCounter opens(folder.StorePath());
        for (int i = 0; i < 48; ++i) EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 5u);
        EXPECT_LE(opens.Count(), 1);
    }

    // An editor that writes a new file and renames it into place.
    const std::string edited = folder.StorePath() + ".edit";
    std::ofstream(edited) << kHeader + settings + "\"UfoCount\"=dword:00000006\n";
    ASSERT_EQ(std::rename(edited.c_str(), folder.StorePath().c_str()), 0);
    EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 6u);

    // An edit in place of the same length; its modification time is set a second on, as a later
    // edit's is, since two writes within one clock tick of the file system look the same.
    struct stat before {};
    ASSERT_EQ(stat(folder.StorePath().c_str(), &before), 0);
    std::ofstream(folder.StorePath(), std::ios::in | std::ios::out)
        << kHeader + settings + "\"UfoCount\"=dword:00000007\n";
    const timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.StorePath().c_str(), later, 0), 0);
    EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 7u);

    // Its own save is read back without parsing the file again.
    ASSERT_TRUE(app.WriteProfileInt("Settings", "UfoCount", 8));
    OpenCounter opens(folder.StorePath());
    EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 8u);
    EXPECT_EQ(opens.Count(), 0);
}

}  // namespace
