// The settings store file: its text, what it keeps of foreign content, how it treats a broken
// file, and its transactions under real processes that are killed or run at the same time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/win/WinReg.h"
#include "platform/win/registry/RegistryStore.h"
#include "tests/platform/win/registry/RegistryTestFolder.h"

using namespace win::registry;

namespace {

constexpr const char* kSettings = "Software\\Brackwyn\\Orvandel\\Settings";

RegistryValue Dword(DWORD n) {
    return {REG_DWORD, {BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)}};
}

RegistryValue Text(const std::string& s) {
    RegistryValue value{REG_SZ, {s.begin(), s.end()}};
    value.data.push_back(0);
    return value;
}

std::optional<RegistryValue> Query(const RegistryStore& store, std::string_view key,
                                   std::string_view name) {
    RegistryValue value;
    if (store.QueryValue(key, name, &value) != RegistryStatus::Ok) return std::nullopt;
    return value;
}

std::string WithLineEnding(std::string text, const std::string& eol) {
    std::string out;
    for (char c : text) {
        c == '\n' ? out += eol : out += c;
    }
    return out;
}

class RegistryStoreTest : public ::testing::Test {
protected:
    RegistryTestFolder folder;
    RegistryStore store{folder.StorePath()};
};

TEST_F(RegistryStoreTest, SavedValuesReadBackAndTheFileReadsAsAnExport) {
    bool created = false;
    ASSERT_EQ(store.CreateKey(kSettings, &created), RegistryStatus::Ok);
    EXPECT_TRUE(created);
    ASSERT_EQ(store.SetValue(kSettings, "UfoCount", Dword(10)), RegistryStatus::Ok);
    ASSERT_EQ(store.SetValue(kSettings, "Title", Text("C:\\Saver \"One\"")), RegistryStatus::Ok);
    ASSERT_EQ(store.SetValue(kSettings, "Blob", {REG_BINARY, {0x01, 0xff}}), RegistryStatus::Ok);
    ASSERT_EQ(store.SetValue(kSettings, "UfoCount", Dword(0xdeadbeef)), RegistryStatus::Ok);

    EXPECT_EQ(folder.ReadStore(),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
              "\"UfoCount\"=dword:deadbeef\n"
              "\"Title\"=\"C:\\\\Saver \\\"One\\\"\"\n"
              "\"Blob\"=hex:01,ff\n"
              "\n");

    // A fresh store object re-reads the file; names of keys and values ignore case.
    RegistryStore again(folder.StorePath());
    EXPECT_EQ(Query(again, "SOFTWARE\\brackwyn\\ORVANDEL\\settings", "ufocount"),
              Dword(0xdeadbeef));
    EXPECT_EQ(Query(again, kSettings, "Title"), Text("C:\\Saver \"One\""));
    EXPECT_EQ(Query(again, kSettings, "Blob"), (RegistryValue{REG_BINARY, {0x01, 0xff}}));
    EXPECT_EQ(again.OpenKey("Software\\Brackwyn"), RegistryStatus::Ok);
    EXPECT_EQ(again.OpenKey("Software\\Brackwyn\\Orvandel\\Settings\\Deeper"),
              RegistryStatus::NotFound);

    // Settings are private: the new folder and the file are the user's alone.
    EXPECT_EQ(RegistryTestFolder::Mode(folder.Dir() + "/config"), 0700u);
    EXPECT_EQ(RegistryTestFolder::Mode(folder.StorePath()), 0600u);
}

TEST_F(RegistryStoreTest, ReadingNeverCreatesTheFileAndAMissingFileIsEmpty) {
    EXPECT_EQ(Query(store, kSettings, "UfoCount"), std::nullopt);
    EXPECT_EQ(store.OpenKey(kSettings), RegistryStatus::NotFound);
    EXPECT_EQ(store.OpenKey("Software"), RegistryStatus::Ok);
    EXPECT_FALSE(std::filesystem::exists(folder.Dir() + "/config"));

    bool created = true;
    ASSERT_EQ(store.CreateKey("Software", &created), RegistryStatus::Ok);
    EXPECT_FALSE(created);
    EXPECT_FALSE(std::filesystem::exists(folder.StorePath()));
}

TEST_F(RegistryStoreTest, NewKeysKeepTheSpellingAndTreeOrderOfTheFile) {
    folder.WriteStore(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\software\\brackwyn]\n\n"
        "[HKEY_CURRENT_USER\\Software\\Zeta]\n\n");
    bool created = false;
    ASSERT_EQ(store.CreateKey("Software\\Brackwyn\\Orvandel", &created), RegistryStatus::Ok);
    EXPECT_TRUE(created);
    EXPECT_EQ(folder.ReadStore(),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\software\\brackwyn]\n\n"
              "[HKEY_CURRENT_USER\\software\\brackwyn\\Orvandel]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Zeta]\n\n");
}

// Foreign keys, values of every kind, comments and the line ending survive a save unchanged; only
// the line of the changed value and the added value and key differ.
class RegistryStoreForeignContentTest : public RegistryStoreTest,
                                        public ::testing::WithParamInterface<std::string> {};

TEST_P(RegistryStoreForeignContentTest, SurviveASaveByteForByte) {
    const std::string eol = GetParam();
    const std::string before =
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "; edited by hand\n"
        "[HKEY_CURRENT_USER\\Software\\Other\\App]\n"
        "\"Path\"=\"C:\\\\Program Files\\\\App \\\"quoted\\\"\"\n"
        "@=\"default text\"\n"
        "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\n"
        "  18,19,1A,1b\n"
        "\"Expand\"=hex(2):25,00,50,00,00,00\n"
        "\"Loud\"=DWORD:0000FFFF\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
        "\"UfoCount\"=dword:00000005\n"
        "\"Wide\"=hex(b):01,00,00,00,00,00,00,00\n"
        "; trailing note\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Zeta]\n"
        "\"Last\"=\"end\"\n";
    const std::string after =
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "; edited by hand\n"
        "[HKEY_CURRENT_USER\\Software\\Other\\App]\n"
        "\"Path\"=\"C:\\\\Program Files\\\\App \\\"quoted\\\"\"\n"
        "@=\"default text\"\n"
        "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\n"
        "  18,19,1A,1b\n"
        "\"Expand\"=hex(2):25,00,50,00,00,00\n"
        "\"Loud\"=DWORD:0000FFFF\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
        "\"UfoCount\"=dword:00000007\n"
        "\"Wide\"=hex(b):01,00,00,00,00,00,00,00\n"
        "\"Stars\"=dword:000000fa\n"
        "; trailing note\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Extra]\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Zeta]\n"
        "\"Last\"=\"end\"\n"
        "\"Added\"=\"yes\"\n";
    folder.WriteStore(WithLineEnding(before, eol));

    // The foreign values read as what they say.
    const std::string app = "Software\\Other\\App";
    EXPECT_EQ(Query(store, app, "Path"), Text("C:\\Program Files\\App \"quoted\""));
    EXPECT_EQ(Query(store, app, ""), Text("default text"));
    ASSERT_TRUE(Query(store, app, "Blob"));
    EXPECT_EQ(Query(store, app, "Blob")->data.size(), 28u);
    EXPECT_EQ(Query(store, app, "Blob")->data[26], 0x1a);
    EXPECT_EQ(Query(store, app, "Expand"),
              (RegistryValue{REG_EXPAND_SZ, {0x25, 0, 0x50, 0, 0, 0}}));
    EXPECT_EQ(Query(store, app, "Loud"), Dword(0xffff));
    ASSERT_EQ(folder.ReadStore(), WithLineEnding(before, eol));

    bool created = false;
    ASSERT_EQ(store.SetValue(kSettings, "UfoCount", Dword(7)), RegistryStatus::Ok);
    ASSERT_EQ(store.SetValue(kSettings, "Stars", Dword(250)), RegistryStatus::Ok);
    ASSERT_EQ(store.CreateKey("Software\\Brackwyn\\Orvandel\\Extra", &created), RegistryStatus::Ok);
    ASSERT_EQ(store.SetValue("Software\\Zeta", "Added", Text("yes")), RegistryStatus::Ok);
    EXPECT_EQ(folder.ReadStore(), WithLineEnding(after, eol));
}

INSTANTIATE_TEST_SUITE_P(LineEndings, RegistryStoreForeignContentTest,
                         ::testing::Values("\n", "\r\n"),
                         [](const auto& info) { return info.param == "\n" ? "LF" : "CRLF"; });

TEST_F(RegistryStoreTest, AFileWithoutAFinalLineEndingGetsOneBeforeAdditions) {
    folder.WriteStore(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
        "\"Type1\"=dword:00000001");
    ASSERT_EQ(store.SetValue(kSettings, "Type2", Dword(1)), RegistryStatus::Ok);
    bool created = false;
    ASSERT_EQ(store.CreateKey("Software\\Later", &created), RegistryStatus::Ok);
    EXPECT_EQ(folder.ReadStore(),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
              "\"Type1\"=dword:00000001\n"
              "\"Type2\"=dword:00000001\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Later]\n"
              "\n");
}

struct MalformedCase {
    const char* name;
    std::string text;
};

class RegistryStoreMalformedTest : public RegistryStoreTest,
                                   public ::testing::WithParamInterface<MalformedCase> {};

// Each broken file also holds a well-formed "UfoCount", which must not be read from it.
TEST_P(RegistryStoreMalformedTest, ReadsAsEmptyAndIsNeverWritten) {
    const std::string text = GetParam().text;
    folder.WriteStore(text);

    EXPECT_EQ(Query(store, kSettings, "UfoCount"), std::nullopt);
    EXPECT_NE(store.OpenKey(kSettings), RegistryStatus::Ok);
    bool created = false;
    EXPECT_EQ(store.CreateKey("Software\\New", &created), RegistryStatus::Corrupt);
    EXPECT_EQ(store.SetValue(kSettings, "UfoCount", Dword(3)), RegistryStatus::Corrupt);
    EXPECT_EQ(store.SetValue("Software\\New", "Other", Dword(3)), RegistryStatus::Corrupt);
    EXPECT_EQ(folder.ReadStore(), text);
}

const std::string kGoodStart =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
    "\"UfoCount\"=dword:00000005\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryStoreMalformedTest,
    ::testing::Values(
        MalformedCase{"OldHeader",
                      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel"
                      "\\Settings]\n\"UfoCount\"=dword:00000005\n"},
        MalformedCase{"HeaderOnlyPart", "Windows Registry Editor\n" + kGoodStart.substr(37)},
        MalformedCase{"GarbageLine", kGoodStart + "this is not a value\n"},
        MalformedCase{"BinaryGarbage", kGoodStart + std::string("\0\xff\x01\x80", 4)},
        MalformedCase{"BadHexDigit", kGoodStart + "\"Blob\"=hex:01,zz,03\n"},
        MalformedCase{"HexByteTooWide", kGoodStart + "\"Blob\"=hex:01,123\n"},
        MalformedCase{"HexTrailingComma", kGoodStart + "\"Blob\"=hex:01,02,\n"},
        MalformedCase{"HexTypeUnclosed", kGoodStart + "\"Blob\"=hex(2:01\n"},
        MalformedCase{"DwordTooLong", kGoodStart + "\"N\"=dword:123456789\n"},
        MalformedCase{"DwordNotHex", kGoodStart + "\"N\"=dword:12x4\n"},
        MalformedCase{"TruncatedContinuation", kGoodStart + "\"Blob\"=hex:01,02,\\\n"},
        MalformedCase{"UnterminatedString", kGoodStart + "\"S\"=\"abc\n"},
        MalformedCase{"UnknownEscape", kGoodStart + "\"S\"=\"a\\qb\"\n"},
        MalformedCase{"TextAfterString", kGoodStart + "\"S\"=\"a\" b\n"},
        MalformedCase{"NoEqualsSign", kGoodStart + "\"S\" \"a\"\n"},
        MalformedCase{"UnknownType", kGoodStart + "\"S\"=qword:1\n"},
        MalformedCase{"DeletionMarker", kGoodStart + "\"S\"=-\n"},
        MalformedCase{"DeletedKey", kGoodStart + "[-HKEY_CURRENT_USER\\Software\\X]\n"},
        MalformedCase{"EmptyKeyName", kGoodStart + "[HKEY_CURRENT_USER\\\\Software]\n"},
        MalformedCase{"UnclosedSection", kGoodStart + "[HKEY_CURRENT_USER\\Software\n"},
        MalformedCase{"ValueBeforeAnyKey",
                      "Windows Registry Editor Version 5.00\n\n\"Loose\"=dword:00000001\n" +
                          kGoodStart.substr(38)}),
    [](const auto& info) { return std::string(info.param.name); });

// An edit in place that keeps the size and puts the modification time back, as an editor or a
// restore of the timestamps may, still changes the file's status time, and the next read sees it.
// The first version of the file comes from outside or from this process's own save.
class RegistryStoreSameSizeEditTest : public RegistryStoreTest,
                                      public ::testing::WithParamInterface<bool> {};

TEST_P(RegistryStoreSameSizeEditTest, IsSeenAtTheNextRead) {
    const bool ownSave = GetParam();
    const std::string start =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n";
    if (ownSave) {
        ASSERT_EQ(store.SetValue(kSettings, "UfoCount", Dword(10)), RegistryStatus::Ok);
    } else {
        folder.WriteStore(start + "\"UfoCount\"=dword:0000000a\n\n");
    }
    ASSERT_EQ(Query(store, kSettings, "UfoCount"), Dword(10));
    struct stat first {};
    ASSERT_EQ(stat(folder.StorePath().c_str(), &first), 0);

    std::string edited = *folder.ReadStore();
    const std::size_t at = edited.find("0000000a");
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, 8, "0000000b");
    // Rewritten through the same inode, then the old timestamps put back until the status time
    // has moved on (it has the clock's coarse granularity).
    struct stat now {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::ofstream(folder.StorePath(), std::ios::binary | std::ios::in | std::ios::out)
            << edited;
        const timespec times[2] = {first.st_atim, first.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, folder.StorePath().c_str(), times, 0), 0);
        ASSERT_EQ(stat(folder.StorePath().c_str(), &now), 0);
    } while (now.st_ctim.tv_sec == first.st_ctim.tv_sec &&
             now.st_ctim.tv_nsec == first.st_ctim.tv_nsec &&
             std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(now.st_ino, first.st_ino);
    ASSERT_EQ(now.st_size, first.st_size);
    ASSERT_EQ(now.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
    ASSERT_EQ(now.st_mtim.tv_sec, first.st_mtim.tv_sec);

    EXPECT_EQ(Query(store, kSettings, "UfoCount"), Dword(11));
}

INSTANTIATE_TEST_SUITE_P(FirstVersion, RegistryStoreSameSizeEditTest, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "OwnSave" : "OutsideWrite");
                         });

TEST_F(RegistryStoreTest, AnUnreadableStoreIsNeitherReadNorReplaced) {
    std::filesystem::create_directories(folder.StorePath());
    EXPECT_EQ(Query(store, kSettings, "UfoCount"), std::nullopt);
    EXPECT_EQ(store.SetValue(kSettings, "UfoCount", Dword(3)), RegistryStatus::Corrupt);
    EXPECT_TRUE(std::filesystem::is_directory(folder.StorePath()));
}

TEST_F(RegistryStoreTest, AFolderThatCannotBeMadeFailsTheWrite) {
    // A plain file where the store's folder should be makes every save fail.
    std::ofstream(folder.Dir() + "/blocker") << "x";
    RegistryStore blocked(folder.Dir() + "/blocker/user.reg");
    EXPECT_EQ(blocked.SetValue(kSettings, "UfoCount", Dword(3)), RegistryStatus::IoError);
    bool created = false;
    EXPECT_EQ(blocked.CreateKey(kSettings, &created), RegistryStatus::IoError);
    EXPECT_EQ(RegistryTestFolder::ReadFile(folder.Dir() + "/blocker"), "x");
}

// A symlink planted where the lock file goes is never followed: what it points to is neither
// created nor touched, and the save fails with the store as it was.
class RegistryStoreLockLinkTest : public RegistryStoreTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(RegistryStoreLockLinkTest, IsNotFollowedAndTheSaveFailsSafely) {
    const bool pointsAtAFile = GetParam();
    ASSERT_EQ(store.SetValue(kSettings, "UfoCount", Dword(4)), RegistryStatus::Ok);
    const std::optional<std::string> before = folder.ReadStore();
    const std::string lock = folder.StorePath() + ".lock";
    std::filesystem::remove(lock);
    const std::string elsewhere = folder.Dir() + "/elsewhere";
    if (pointsAtAFile) {
        std::ofstream(elsewhere, std::ios::binary) << "not a lock";
        chmod(elsewhere.c_str(), 0644);
    }
    std::filesystem::create_symlink(elsewhere, lock);

    EXPECT_EQ(store.SetValue(kSettings, "UfoCount", Dword(5)), RegistryStatus::IoError);
    bool created = false;
    EXPECT_EQ(store.CreateKey("Software\\Brackwyn\\Other", &created), RegistryStatus::IoError);

    EXPECT_EQ(folder.ReadStore(), before);
    EXPECT_EQ(Query(store, kSettings, "UfoCount"), Dword(4));
    EXPECT_TRUE(std::filesystem::is_symlink(lock));
    if (pointsAtAFile) {
        EXPECT_EQ(RegistryTestFolder::ReadFile(elsewhere), "not a lock");
        EXPECT_EQ(RegistryTestFolder::Mode(elsewhere), 0644u);
    } else {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(elsewhere)));
    }
}

INSTANTIATE_TEST_SUITE_P(Target, RegistryStoreLockLinkTest, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "AFile" : "Nothing");
                         });

TEST_F(RegistryStoreTest, LeftoversOfAKilledWriterAreHarmless) {
    ASSERT_EQ(store.SetValue(kSettings, "UfoCount", Dword(4)), RegistryStatus::Ok);
    const std::string saved = *folder.ReadStore();
    // A writer killed after writing half its temporary file leaves it and the lock file behind.
    std::ofstream(folder.StorePath() + ".tmp")
        << "Windows Registry Editor Version 5.00\n\n[HKEY_CU";
    EXPECT_EQ(Query(store, kSettings, "UfoCount"), Dword(4));
    EXPECT_EQ(folder.ReadStore(), saved);

    ASSERT_EQ(store.SetValue(kSettings, "UfoCount", Dword(5)), RegistryStatus::Ok);
    EXPECT_EQ(Query(store, kSettings, "UfoCount"), Dword(5));
    EXPECT_FALSE(std::filesystem::exists(folder.StorePath() + ".tmp"));
}

// ---- Real processes ----

RegistryValue Payload(DWORD n) {
    RegistryValue value{REG_BINARY, std::vector<BYTE>(3000)};
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        value.data[i] = BYTE(n * 7 + i);
    }
    return value;
}

DWORD AsDword(const RegistryValue& value) {
    return DWORD(value.data[0]) | DWORD(value.data[1]) << 8 | DWORD(value.data[2]) << 16 |
           DWORD(value.data[3]) << 24;
}

// Counts on from the stored counter forever, writing the payload of each number before the
// number itself, so that the payload always belongs to the counter or to the one after it.
[[noreturn]] void WriteForever(const std::string& path) {
    RegistryStore store(path);
    RegistryValue counter;
    DWORD n = store.QueryValue(kSettings, "Counter", &counter) == RegistryStatus::Ok
                  ? AsDword(counter)
                  : 0;
    while (true) {
        ++n;
        if (store.SetValue(kSettings, "Payload", Payload(n)) != RegistryStatus::Ok ||
            store.SetValue(kSettings, "Counter", Dword(n)) != RegistryStatus::Ok) {
            _exit(1);
        }
    }
}

TEST_F(RegistryStoreTest, AWriterKilledAtRandomMomentsLeavesAWholeFile) {
    const std::string foreign = "[HKEY_CURRENT_USER\\Software\\Other]\n\"Keep\"=\"me\"\n";
    folder.WriteStore("Windows Registry Editor Version 5.00\n\n" + foreign);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    DWORD last = 0;
    int advanced = 0;
    int leftovers = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteForever(folder.StorePath());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        if (round % 10 == 9) {
            // Every tenth writer is given time to finish a save first, so that progress does
            // not depend on how busy the machine is.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (std::chrono::steady_clock::now() < deadline) {
                const std::optional<RegistryValue> seen = Query(store, kSettings, "Counter");
                if (seen && AsDword(*seen) > last) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own in round " << round;

        const std::optional<std::string> text = folder.ReadStore();
        ASSERT_TRUE(text);
        ASSERT_TRUE(RegistryDocument::Parse(*text)) << "round " << round << ":\n" << *text;
        ASSERT_NE(text->find(foreign), std::string::npos) << "round " << round;
        leftovers += std::filesystem::exists(folder.StorePath() + ".tmp");

        const std::optional<RegistryValue> counter = Query(store, kSettings, "Counter");
        const DWORD now = counter ? AsDword(*counter) : 0;
        ASSERT_GE(now, last) << "round " << round;
        advanced += now > last;
        last = now;
        if (now > 0) {
            const std::optional<RegistryValue> payload = Query(store, kSettings, "Payload");
            ASSERT_TRUE(payload);
            EXPECT_TRUE(*payload == Payload(now) || *payload == Payload(now + 1))
                << "round " << round;
        }
    }
    // The writers got somewhere, and the store still takes a plain write.
    EXPECT_GT(advanced, 0);
    ASSERT_EQ(store.SetValue(kSettings, "Counter", Dword(last + 1)), RegistryStatus::Ok);
    EXPECT_EQ(Query(RegistryStore(folder.StorePath()), kSettings, "Counter"), Dword(last + 1));
    RecordProperty("rounds_with_progress", advanced);
    RecordProperty("rounds_leaving_a_temp_file", leftovers);
}

std::string ProcessKey(int p) {
    std::string key = "Software\\Brackwyn\\Orvandel\\Process";
    return key += std::to_string(p);
}

std::string ProcessValueName(int p, int v) {
    std::string name = "P";
    name += std::to_string(p);
    name += '_';
    return name += std::to_string(v);
}

// Writers wait about a second at most for the lock, so under this much contention a save may
// fail as busy. What must hold: every value a writer was told is stored is in the file, a save
// that failed changed nothing, and foreign content survives.
TEST_F(RegistryStoreTest, ProcessesWritingAtOnceLoseNoStoredValue) {
    constexpr int kProcesses = 8;
    constexpr int kValuesEach = 50;
    folder.WriteStore(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\n\"Keep\"=\"me\"\n\n");

    // The children wait on a pipe so that they all start writing at the same moment; each
    // reports the outcome of every save on a pipe of its own: 'k' stored, 'b' busy, 'x' failed.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    std::vector<int> reports;
    for (int p = 0; p < kProcesses; ++p) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            close(report[0]);
            char byte;
            while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
            }
            RegistryStore own(folder.StorePath());
            auto tell = [&](RegistryStatus status) {
                const char c = status == RegistryStatus::Ok     ? 'k'
                               : status == RegistryStatus::Busy ? 'b'
                                                                : 'x';
                (void)!write(report[1], &c, 1);
            };
            // A key created while another process holds the lock is not waited for: it opens
            // all the same and is written with the first value stored in it.
            bool created = false;
            tell(own.CreateKey(ProcessKey(p), &created));
            for (int v = 0; v < kValuesEach; ++v) {
                tell(own.SetValue(kSettings, ProcessValueName(p, v), Dword(DWORD(p * 1000 + v))));
            }
            tell(own.SetValue(ProcessKey(p), "Done", Dword(1)));
            _exit(0);
        }
        close(report[1]);
        children.push_back(child);
        reports.push_back(report[0]);
    }
    close(gate[0]);
    close(gate[1]);
    std::vector<std::string> outcomes;
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::string outcome;
        char c;
        while (read(reports[i], &c, 1) == 1) outcome += c;
        close(reports[i]);
        int status = 0;
        ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(outcome.size(), std::size_t(kValuesEach + 2));
        outcomes.push_back(outcome);
    }

    RegistryStore after(folder.StorePath());
    int stored = 0;
    for (int p = 0; p < kProcesses; ++p) {
        const std::string& outcome = outcomes[std::size_t(p)];
        EXPECT_EQ(outcome.find('x'), std::string::npos) << "process " << p << ": " << outcome;
        EXPECT_EQ(outcome[0], 'k') << "creating a key never fails for a busy lock";
        for (int v = 0; v <= kValuesEach; ++v) {
            const bool done = v == kValuesEach;
            const std::optional<RegistryValue> value =
                done ? Query(after, ProcessKey(p), "Done")
                     : Query(after, kSettings, ProcessValueName(p, v));
            const char told = outcome[std::size_t(v) + 1];
            if (told == 'k') {
                ++stored;
                EXPECT_EQ(value, done ? Dword(1) : Dword(DWORD(p * 1000 + v))) << p << "/" << v;
            } else {
                EXPECT_EQ(value, std::nullopt) << p << "/" << v;
            }
        }
    }
    EXPECT_GT(stored, 0);
    RecordProperty("values_stored", stored);
    EXPECT_EQ(Query(after, "Software\\Other", "Keep"), Text("me"));
}

}  // namespace
