// The settings file as users really keep it: behind a symlink, with a mode and owner of their
// choosing, read-only, replaced by something that is not a file, empty, exported by the
// platform's registry editor, grown past any reasonable size, locked by another process, and a
// settings run killed while it stores OK's values. Each case reads a setting and saves one through
// the application's profile functions in a child process, under a deadline and (outside ASan) a
// memory limit, so that a case that hangs or reads without end fails instead of stalling the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/SaverApp.h"
#include "platform/afx/CWinApp.h"
#include "tests/platform/win/registry/RegistryTestFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"
#include "tests/ui/DialogScript.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n\n";
constexpr const char* kSection = "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n";
constexpr std::size_t kCap = std::size_t(1) << 20;

std::string WithUfoCount(unsigned n) {
    char line[64];
    std::snprintf(line, sizeof line, "\"UfoCount\"=dword:%08x\n", n);
    return std::string(kHeader) + kSection + line + "\n";
}

// UTF-16LE with a byte-order mark, from UTF-8 text.
std::string Utf16Le(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += std::size_t(length);
        auto unit = [&out](char32_t u) {
            out += char(u & 0xFF);
            out += char(u >> 8);
        };
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// A key of the settings as the platform's registry editor exports it: UTF-16LE with a byte-order
// mark, CRLF line ends, every key of the path written out, a blank line after each key.
std::string RegistryEditorExport(unsigned ufoCount) {
    char count[16];
    std::snprintf(count, sizeof count, "%08x", ufoCount);
    return Utf16Le(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn]\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel]\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\r\n"
        "\"Background\"=dword:00000001\r\n"
        "\"Movement\"=dword:00000000\r\n"
        "\"UfoCount\"=dword:" +
        std::string(count) +
        "\r\n"
        "\"Owner\"=\"Zo\xC3\xAB \xE2\x9C\x88 \xF0\x9F\x9B\xB8\"\r\n"
        "\r\n");
}

struct Stat {
    bool exists = false;
    mode_t type = 0;
    unsigned mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

Stat LStat(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return {};
    return {true, info.st_mode & S_IFMT, unsigned(info.st_mode & 07777), info.st_uid, info.st_gid};
}

std::string LinkTarget(const std::string& path) {
    std::error_code error;
    return fs::read_symlink(path, error).string();
}

// What one case's child reports: the setting as read, and whether the save was taken.
struct Outcome {
    bool finished = false;  // the child ended on its own within the deadline
    unsigned read = 0;
    bool saved = false;
};

// Runs `body` in a child process that must end within `deadline`; `body` returns the bytes it
// reports back.
std::optional<std::string> InChild(const std::function<std::string()>& body,
                                   std::chrono::milliseconds deadline) {
    int report[2];
    if (pipe(report) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(report[0]);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit memory{rlim_t(1) << 30, rlim_t(1) << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        // Nothing may leave the child but its report: an exception would run the rest of the
        // test program in it.
        try {
            const std::string bytes = body();
            (void)!write(report[1], bytes.data(), bytes.size());
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    close(report[1]);
    const int status = test_support::WaitForExit(child, int(deadline.count()));
    if (status < 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::string bytes;
    char buffer[256];
    fcntl(report[0], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    close(report[0]);
    if (status != 0) return std::nullopt;
    return bytes;
}

class ProfileApp : public CWinApp {
public:
    ProfileApp() : CWinApp("Orvandel") { SetRegistryKey("Brackwyn"); }
};

Outcome ReadThenSave() {
    const std::optional<std::string> bytes = InChild(
        [] {
            ProfileApp app;
            const unsigned read = app.GetProfileInt("Settings", "UfoCount", 1);
            const BOOL saved = app.WriteProfileInt("Settings", "UfoCount", 9);
            return std::to_string(read) + (saved ? " saved" : " refused");
        },
        std::chrono::seconds(10));
    if (!bytes) return {};
    Outcome outcome;
    outcome.finished = true;
    outcome.read = unsigned(std::stoul(*bytes));
    outcome.saved = bytes->ends_with(" saved");
    return outcome;
}

// ---- The settings run killed during OK ----

const std::map<std::string, unsigned> kOldValues = {
    {"Background", 1}, {"Movement", 0}, {"UfoCount", 1}, {"Type1", 1},
    {"Type2", 0},      {"Type3", 0},    {"Type4", 0},    {"Stars", 250}};
const std::map<std::string, unsigned> kNewValues = {
    {"Background", 0}, {"Movement", 1}, {"UfoCount", 17}, {"Type1", 0},
    {"Type2", 1},      {"Type3", 1},    {"Type4", 1},     {"Stars", 600}};

std::string StoreOf(const std::map<std::string, unsigned>& values) {
    std::string text = std::string(kHeader) + kSection;
    for (const auto& [name, value] : values) {
        char line[64];
        std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\n", name.c_str(), value);
        text += line;
    }
    return text + "\n";
}

// The eight values as the store file holds them; a value missing or unreadable is absent.
std::map<std::string, unsigned> StoredValues(const std::string& text) {
    std::map<std::string, unsigned> values;
    for (const auto& [name, unused] : kOldValues) {
        const std::string key = "\"" + name + "\"=dword:";
        const std::size_t at = text.find(key);
        if (at != std::string::npos)
            values[name] = unsigned(std::stoul(text.substr(at + key.size(), 8), nullptr, 16));
    }
    return values;
}

// Runs the settings run ("/c") as the program does, changes all eight settings and presses
// Enter; tells `ready` just before the key goes in.
[[noreturn]] void RunSettingsAndOk(int ready) {
    using namespace dialog_test;
    test_support::HeadlessScreen screen{1024, 768};
    CSaverApp app;
    static char program[] = "orvandel", flag[] = "/c";
    static char* argv[] = {program, flag, nullptr};
    AfxSetCommandLine(2, argv);
    {
        Script script;
        script
            .Then([] {
                SetWindowText(Item(1003), "17");
                Click(1006);  // type 1 off
                Click(1005);  // type 2 on
                Click(1007);  // type 3 on
                Click(1011);  // type 4 on
                Click(1000);  // desktop
                Click(1018);  // wrap
                SendMessage(Item(1014), TBM_SETPOS, TRUE, 600);
            })
            .Then([ready] {
                (void)!write(ready, "G", 1);
                Key(VK_RETURN);
            });
        AfxWinMain();
    }
    _exit(0);
}

// Counts the replacements of `name` in `dir` while `run` runs.
class ReplacementCounter {
public:
    ReplacementCounter(const std::string& dir, std::string name) : m_name(std::move(name)) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(m_fd, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ReplacementCounter() { close(m_fd); }
    int Count() {
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0 && m_name == event->name) ++m_count;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    int m_fd = -1;
    std::string m_name;
    int m_count = 0;
};

void KillDuringOk(RegistryTestFolder& folder) {
    const std::string dir = fs::path(folder.StorePath()).parent_path();
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> delayUs(0, 8000);
    int oldKept = 0, newKept = 0;
    for (int round = 0; round <= 24; ++round) {
        folder.WriteStore(StoreOf(kOldValues));
        const bool last = round == 24;  // the last run is not killed, and its saves are counted
        ReplacementCounter counter(dir, "user.reg");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            RunSettingsAndOk(ready[1]);
        }
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1) << "the settings run did not start";
        close(ready[0]);
        if (!last) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::map<std::string, unsigned> stored = StoredValues(*folder.ReadStore());
        ASSERT_TRUE(stored == kOldValues || stored == kNewValues)
            << "round " << round << " left a mix:\n"
            << *folder.ReadStore();
        oldKept += stored == kOldValues;
        newKept += stored == kNewValues;
        if (last) {
            EXPECT_EQ(stored, kNewValues);
            // The eight values of OK are one replacement of the file.
            EXPECT_EQ(counter.Count(), 1) << "OK must replace the store exactly once";
        }
    }
    ::testing::Test::RecordProperty("rounds_all_old", oldKept);
    ::testing::Test::RecordProperty("rounds_all_new", newKept);
}

// ---- The table ----

struct FileCase {
    const char* name;
    // Puts the settings file in place; may return an object to keep alive during the case.
    std::function<std::shared_ptr<void>(RegistryTestFolder&)> arrange;
    unsigned reads;  // UfoCount as read (1 is the default)
    bool saves;      // whether saving UfoCount = 9 is taken
    std::function<void(RegistryTestFolder&)> check;
};

std::shared_ptr<void> Nothing() { return nullptr; }

// A lock held by another process for as long as the returned object lives.
std::shared_ptr<void> HoldLock(const std::string& lockPath) {
    int ready[2];
    if (pipe(ready) != 0) return nullptr;
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && flock(fd, LOCK_EX) == 0) (void)!write(ready[1], "L", 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1) << "the lock holder did not start";
    close(ready[0]);
    return std::shared_ptr<void>(nullptr, [holder](void*) {
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    });
}

class SettingsFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    RegistryTestFolder folder;
};

TEST_P(SettingsFileTest, ReadsAndSavesAsTheUserWouldExpect) {
    const FileCase& c = GetParam();
    fs::create_directories(fs::path(folder.StorePath()).parent_path());
    const std::shared_ptr<void> keep = c.arrange(folder);
    const Outcome outcome = ReadThenSave();
    ASSERT_TRUE(outcome.finished) << "reading and saving did not finish within the deadline";
    EXPECT_EQ(outcome.read, c.reads);
    EXPECT_EQ(outcome.saved, c.saves);
    if (c.check) c.check(folder);
}

TEST_F(SettingsFileTest, KillDuringOkLeavesAllOldOrAllNewValues) { KillDuringOk(folder); }

std::string Padding(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "; " + std::string(76, '-') + "\n";
    text.resize(bytes - 1);
    return text + "\n";
}

const FileCase kCases[] = {
    {"Symlink",
     [](RegistryTestFolder& f) {
         fs::create_directories(f.Dir() + "/dotfiles");
         std::ofstream(f.Dir() + "/dotfiles/orvandel.reg") << WithUfoCount(5);
         fs::create_symlink("../dotfiles/orvandel.reg", f.StorePath());
         return Nothing();
     },
     5, true,
     [](RegistryTestFolder& f) {
         // The link stays; the file it leads to takes the change, in its own folder.
         EXPECT_EQ(LStat(f.StorePath()).type, S_IFLNK);
         EXPECT_EQ(LinkTarget(f.StorePath()), "../dotfiles/orvandel.reg");
         EXPECT_EQ(RegistryTestFolder::ReadFile(f.Dir() + "/dotfiles/orvandel.reg"),
                   WithUfoCount(9));
         for (const auto& entry : fs::directory_iterator(f.Dir() + "/config"))
             EXPECT_EQ(entry.path().filename(), "user.reg") << "left beside the link";
         EXPECT_FALSE(fs::exists(f.Dir() + "/dotfiles/orvandel.reg.tmp"));
     }},
    {"ModeAndOwner",
     [](RegistryTestFolder& f) {
         f.WriteStore(WithUfoCount(5));
         chmod(f.StorePath().c_str(), 0640);
         // Only root can give a file away; the owner is then someone else's.
         if (geteuid() == 0) {
             EXPECT_EQ(chown(f.StorePath().c_str(), 4242, 4343), 0);
         }
         return Nothing();
     },
     5, true,
     [](RegistryTestFolder& f) {
         EXPECT_EQ(*f.ReadStore(), WithUfoCount(9));
         const Stat after = LStat(f.StorePath());
         EXPECT_EQ(after.mode, 0640u);
         if (geteuid() == 0) {
             EXPECT_EQ(after.uid, 4242u);
             EXPECT_EQ(after.gid, 4343u);
         }
     }},
    {"ReadOnly",
     [](RegistryTestFolder& f) {
         f.WriteStore(WithUfoCount(5));
         chmod(f.StorePath().c_str(), 0444);
         return Nothing();
     },
     5, false,
     [](RegistryTestFolder& f) {
         EXPECT_EQ(*f.ReadStore(), WithUfoCount(5));
         EXPECT_EQ(LStat(f.StorePath()).mode, 0444u);
     }},
    {"Fifo",
     [](RegistryTestFolder& f) {
         EXPECT_EQ(mkfifo(f.StorePath().c_str(), 0600), 0);
         return Nothing();
     },
     1, false, [](RegistryTestFolder& f) { EXPECT_EQ(LStat(f.StorePath()).type, S_IFIFO); }},
    {"DevZero",
     [](RegistryTestFolder& f) {
         fs::create_symlink("/dev/zero", f.StorePath());
         return Nothing();
     },
     1, false, [](RegistryTestFolder& f) { EXPECT_EQ(LinkTarget(f.StorePath()), "/dev/zero"); }},
    {"Empty",
     [](RegistryTestFolder& f) {
         f.WriteStore("");
         return Nothing();
     },
     1, true,
     [](RegistryTestFolder& f) {
         EXPECT_EQ(*f.ReadStore(), std::string(kHeader) +
                                       "[HKEY_CURRENT_USER\\Software\\Brackwyn]\n\n"
                                       "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel]\n\n" +
                                       kSection + "\"UfoCount\"=dword:00000009\n\n");
     }},
    {"Utf16LeExport",
     [](RegistryTestFolder& f) {
         f.WriteStore(RegistryEditorExport(5));
         return Nothing();
     },
     5, true,
     [](RegistryTestFolder& f) {
         // Written back in the same encoding and line ends, changed only where the value is.
         EXPECT_EQ(*f.ReadStore(), RegistryEditorExport(9));
     }},
    {"Oversized",
     [](RegistryTestFolder& f) {
         f.WriteStore(WithUfoCount(5) + Padding(kCap + 1 - WithUfoCount(5).size()));
         return Nothing();
     },
     1, false,
     [](RegistryTestFolder& f) {
         EXPECT_EQ(*f.ReadStore(), WithUfoCount(5) + Padding(kCap + 1 - WithUfoCount(5).size()));
     }},
    {"AtTheCap",
     [](RegistryTestFolder& f) {
         f.WriteStore(WithUfoCount(5) + Padding(kCap - WithUfoCount(5).size()));
         return Nothing();
     },
     5, true,
     [](RegistryTestFolder& f) {
         EXPECT_EQ(*f.ReadStore(), WithUfoCount(9) + Padding(kCap - WithUfoCount(5).size()));
     }},
    {"SaveThatWouldPassTheCap",
     [](RegistryTestFolder& f) {
         const std::string start = std::string(kHeader) + kSection;
         f.WriteStore(start + Padding(kCap - 10 - start.size()));
         return Nothing();
     },
     1, false,
     [](RegistryTestFolder& f) {
         const std::string start = std::string(kHeader) + kSection;
         EXPECT_EQ(*f.ReadStore(), start + Padding(kCap - 10 - start.size()));
     }},
    {"LockHeld",
     [](RegistryTestFolder& f) {
         // The keys are missing, so the read would create them: it must not wait to.
         f.WriteStore(kHeader);
         return HoldLock(f.StorePath() + ".lock");
     },
     1, false, [](RegistryTestFolder& f) { EXPECT_EQ(*f.ReadStore(), kHeader); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
