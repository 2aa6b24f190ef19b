// The command line beside the three switches: which lines are hack mode's, what they ask for,
// the one-line failures, window ids in hex and decimal, and the preview's hex parent.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// argv for a line given as words after the program's name.
class Line {
public:
    Line(std::initializer_list<const char*> words) {
        m_words.push_back("orvandel");
        m_words.insert(m_words.end(), words.begin(), words.end());
        for (std::string& w : m_words) m_argv.push_back(w.data());
        m_argv.push_back(nullptr);
    }
    int argc() { return int(m_words.size()); }
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_words;
    std::vector<char*> m_argv;
};

TEST(HackCommandLine, OnlyTheExactLongFormsAsTheFirstArgumentSelectIt) {
    struct Case {
        std::initializer_list<const char*> words;
        bool hack;
    } cases[] = {
        {{"--root"}, true},
        {{"-root"}, true},
        {{"--window-id", "0x40000a"}, true},
        {{"-window"}, true},
        {{"--root", "-count", "5"}, true},
        {{"--help"}, true},
        {{"-help"}, true},
        {{"--version"}, true},
        {{"-version", "--bogus"}, true},
        // The first argument alone chooses the mode; what follows it is never read for that.
        {{"-count", "5", "--root"}, false},  // the settings
        {{"/s", "--root"}, false},           // the full screen
        {{"/s", "--window-id", "12"}, false},
        {{"/c", "--help"}, false},
        {{"/p", "4194314", "--version"}, false},
        {{"/x", "--window"}, false},  // no mode at all
        {{"", "--root"}, false},
        {{"--fps"}, false},        // an option is no hack switch
        {{"-count", "5"}, false},  // the settings, as before
        {{"-stars"}, false},       // the full screen, as before
        {{}, false},
        {{"/s"}, false},
        {{"--s"}, false},
        {{"//s"}, false},
        {{"/x"}, false},
        {{"-"}, false},
        {{"/stars"}, false},
        {{"---root"}, false},
        {{"--Root"}, false},
        {{"/root"}, false},
        {{"/p", "0x1234"}, false},
        {{"--root=1"}, false},
    };
    for (const Case& c : cases) {
        Line line(c.words);
        std::string shown;
        for (const char* w : c.words) shown += std::string(w) + " ";
        EXPECT_EQ(IsHackCommandLine(line.argc(), line.argv()), c.hack) << shown;
    }
}

TEST(HackCommandLine, SwitchesChooseTheHost) {
    using Host = HackCommand::Host;
    struct Case {
        std::initializer_list<const char*> words;
        const char* environment;
        Host host;
        unsigned long id;
    } cases[] = {
        {{"--root"}, nullptr, Host::Root, 0},
        {{"-root"}, "", Host::Root, 0},
        {{"--root"}, "0x600003", Host::Root, 0x600003},
        {{"--root"}, "6291459", Host::Root, 6291459},
        {{"--window-id", "0x40000A"}, nullptr, Host::WindowId, 0x40000A},
        {{"-window-id", "4194314"}, nullptr, Host::WindowId, 4194314},
        {{"--root", "--window-id", "0x42"}, "0x600003", Host::WindowId, 0x42},  // the id wins
        {{"--window"}, nullptr, Host::OwnWindow, 0},
        {{"--window", "--window-id", "7"}, nullptr, Host::WindowId, 7},
    };
    for (const Case& c : cases) {
        Line line(c.words);
        HackCommand command = ParseHackCommand(line.argc(), line.argv(), c.environment);
        EXPECT_EQ(command.action, HackCommand::Action::Run) << command.error;
        EXPECT_EQ(command.host, c.host) << *c.words.begin();
        EXPECT_EQ(command.windowId, c.id) << *c.words.begin();
    }
}

TEST(HackCommandLine, OptionsGiveOverridesWithOneOrTwoDashes) {
    Line line(
        {"-root", "--count", "12", "-stars", "300", "--craft", "31", "-wrap", "--desktop", "-fps"});
    HackCommand c = ParseHackCommand(line.argc(), line.argv(), nullptr);
    ASSERT_EQ(c.action, HackCommand::Action::Run) << c.error;
    EXPECT_EQ(c.count, 12);
    EXPECT_EQ(c.stars, 300);
    EXPECT_EQ(c.craftTypes, 0b0101);  // types 1 and 3
    EXPECT_EQ(c.movement, 1);
    EXPECT_EQ(c.background, 0);
    EXPECT_TRUE(c.fps);

    Line plain({"--root", "--bounce", "--starfield", "--count", "0", "--craft", "4444"});
    c = ParseHackCommand(plain.argc(), plain.argv(), nullptr);
    ASSERT_EQ(c.action, HackCommand::Action::Run) << c.error;
    EXPECT_EQ(c.movement, 0);
    EXPECT_EQ(c.background, 1);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.craftTypes, 0b1000);
    EXPECT_EQ(c.stars, -1) << "not given: the stored value stays";
    EXPECT_FALSE(c.fps);

    // The later of two contrary options counts.
    Line both({"--root", "--wrap", "--bounce"});
    EXPECT_EQ(ParseHackCommand(both.argc(), both.argv(), nullptr).movement, 0);
}

TEST(HackCommandLine, BadArgumentsFailWithOneLineNamingThem) {
    struct Case {
        std::initializer_list<const char*> words;
        const char* environment;
        const char* mentions;
    } cases[] = {
        {{"--root", "--bogus"}, nullptr, "\"--bogus\""},
        {{"--root", "/s"}, nullptr, "\"/s\""},
        {{"--root", "--count"}, nullptr, "--count takes a number"},
        {{"--root", "--count", "-1"}, nullptr, "\"-1\""},
        {{"--root", "--count", "1001"}, nullptr, "0 to 1000"},
        {{"--root", "--count", "5x"}, nullptr, "\"5x\""},
        {{"--root", "--stars", "100001"}, nullptr, "0 to 100000"},
        {{"--root", "--craft", "15"}, nullptr, "among 1 2 3 4"},
        {{"--root", "--craft", ""}, nullptr, "--craft"},
        {{"--window-id"}, nullptr, "window id"},
        {{"--window-id", "0"}, nullptr, "\"0\""},
        {{"--window-id", "0x"}, nullptr, "\"0x\""},
        {{"--window-id", "0x100000000"}, nullptr, "\"0x100000000\""},
        {{"--window-id", "12ab"}, nullptr, "\"12ab\""},
        {{"--root"}, "junk", "$XSCREENSAVER_WINDOW"},
        {{"--root", "--window"}, nullptr, "together"},
        {{"--count", "5"}, nullptr, "--count needs --root, --window-id or --window"},
        {{"--fps", "/s"}, nullptr, "\"/s\""},
    };
    for (const Case& c : cases) {
        Line line(c.words);
        HackCommand command = ParseHackCommand(line.argc(), line.argv(), c.environment);
        EXPECT_EQ(command.action, HackCommand::Action::Fail) << *c.words.begin();
        EXPECT_EQ(command.error.rfind("orvandel: ", 0), 0u) << command.error;
        EXPECT_NE(command.error.find(c.mentions), std::string::npos) << command.error;
        EXPECT_EQ(command.error.find('\n'), std::string::npos) << command.error;
    }
}

TEST(HackCommandLine, HelpAndVersionComeFirst) {
    Line help({"--bogus", "--help", "--version"});
    EXPECT_EQ(ParseHackCommand(help.argc(), help.argv(), nullptr).action,
              HackCommand::Action::Help);
    Line version({"--root", "--version", "--count", "x"});
    EXPECT_EQ(ParseHackCommand(version.argc(), version.argv(), nullptr).action,
              HackCommand::Action::Version);
    EXPECT_EQ(VersionLine(), "orvandel 1.4\n");
    const std::string usage = HackUsage();
    for (const char* topic :
         {"/c", "/p WINDOW", "/s", "--root", "--window-id WINDOW", "--window", "--count N",
          "--stars N", "--craft DIGITS", "--bounce", "--wrap", "--desktop", "--starfield", "--fps",
          "XSCREENSAVER_WINDOW", "ORVANDEL_REGISTRY", "user.reg"}) {
        EXPECT_NE(usage.find(topic), std::string::npos) << topic;
    }
}

TEST(WindowId, HexOrDecimalWholeText) {
    struct Case {
        const char* text;
        bool valid;
        unsigned long id;
    } cases[] = {
        {"0x1", true, 1},
        {"0X1f", true, 0x1F},
        {"0xFFFFFFFF", true, 0xFFFFFFFF},
        {"4194314", true, 4194314},
        {"4294967295", true, 4294967295ul},
        {"4294967296", false, 0},
        {"0", false, 0},
        {"0x0", false, 0},
        {"", false, 0},
        {" 12", false, 0},
        {"+12", false, 0},
        {"0x1g", false, 0},
        {"x12", false, 0},
    };
    for (const Case& c : cases) {
        unsigned long id = 0;
        EXPECT_EQ(ParseWindowId(c.text, &id), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
    EXPECT_FALSE(ParseWindowId(nullptr, nullptr));
}

TEST(PreviewParent, HexAsToolsPrintItDecimalByTheRuntimeRules) {
    struct Case {
        const char* text;
        long value;
    } cases[] = {
        {"0x10", 16},    {"  0x40000A", 0x40000A},
        {"0X1fz", 0x1F}, {"0x", 0},
        {"0xg", 0},      {"1234", 1234},
        {" 12ab", 12},   {"-0x10", 0},
        {"007", 7},      {"0x7FFFFFFFFFFFFFFFF", LONG_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePreviewParent(c.text), c.value) << c.text;
    EXPECT_EQ(ParsePreviewParent(nullptr), 0);
}

TEST(IdleCommandLine, OnlyIdleAsTheFirstArgumentSelectsIt) {
    struct Case {
        std::initializer_list<const char*> words;
        bool idle;
    } cases[] = {
        {{"--idle", "10"}, true},
        {{"-idle", "10"}, true},
        {{"--idle"}, true},
        {{"/s", "--idle", "10"}, false},
        {{"--root", "--idle", "1"}, false},
        {{"--idl", "10"}, false},
        {{"--idlex", "10"}, false},
        {{"idle", "10"}, false},
        {{"/idle", "10"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        Line line(c.words);
        EXPECT_EQ(IsIdleCommandLine(line.argc(), line.argv()), c.idle)
            << (c.words.size() ? *c.words.begin() : "(none)");
        EXPECT_FALSE(c.idle && IsHackCommandLine(line.argc(), line.argv()));
    }
}

TEST(IdleCommandLine, MinutesArePositiveDecimalsToTheMillisecond) {
    struct Case {
        const char* minutes;
        unsigned ms;  // 0: refused
    } cases[] = {
        {"10", 600000},
        {"1", 60000},
        {"0.05", 3000},
        {".5", 30000},
        {"0.5", 30000},
        {"1.25", 75000},
        {"007", 420000},
        {"0.00001", 1},  // 0.6 ms rounds up to one
        {"71582", 71582u * 60000u},
        {"71582.0", 71582u * 60000u},
        {"0", 0},
        {"0.0", 0},
        {"0.000001", 0},  // rounds to no time at all
        {"71582.1", 0},   // past 32-bit milliseconds
        {"71583", 0},
        {"99999999999999999999", 0},
        {"-1", 0},
        {"+1", 0},
        {"1.", 0},
        {".", 0},
        {"", 0},
        {"1e3", 0},
        {"1,5", 0},
        {" 1", 0},
        {"1 ", 0},
        {"ten", 0},
    };
    for (const Case& c : cases) {
        Line line({"--idle", c.minutes});
        const IdleCommand command = ParseIdleCommand(line.argc(), line.argv());
        EXPECT_EQ(command.ok, c.ms != 0) << c.minutes << ": " << command.error;
        if (c.ms) {
            EXPECT_EQ(command.idleMs, c.ms) << c.minutes;
            EXPECT_EQ(command.error, "");
        } else {
            EXPECT_EQ(command.error,
                      std::string("orvandel: --idle takes a positive number of minutes up to "
                                  "71582, not \"") +
                          c.minutes + "\"");
        }
    }
}

TEST(IdleCommandLine, MissingMinutesAndArgumentsAfterThemFail) {
    Line none({"--idle"});
    IdleCommand command = ParseIdleCommand(none.argc(), none.argv());
    EXPECT_FALSE(command.ok);
    EXPECT_EQ(command.error,
              "orvandel: --idle needs the minutes without input before the saver starts");
    Line extra({"--idle", "10", "/s"});
    command = ParseIdleCommand(extra.argc(), extra.argv());
    EXPECT_FALSE(command.ok);
    EXPECT_EQ(command.error, "orvandel: --idle takes nothing after the minutes, not \"/s\"");
    EXPECT_EQ(IdleUsage().back(), '\n');
    EXPECT_NE(HackUsage().find("--idle MINUTES"), std::string::npos);
}

}  // namespace
