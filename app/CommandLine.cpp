// The command line's handles and hack mode's switches and options.
#include "app/CommandLine.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "app/HackOptions.h"

// The build passes the project's version (a test checks what --version prints); builds of the
// code for other purposes, such as the fuzzer's, need not.
#ifndef ORVANDEL_VERSION
#define ORVANDEL_VERSION "(unversioned build)"
#endif

namespace {

constexpr unsigned long kMaxWindowId = 0xFFFFFFFFul;

bool IsHexPrefix(const unsigned char* p) {
    return p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(p[2]);
}

int HexDigit(unsigned char c) { return std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10; }

// The name of a hack-mode argument: "-name" or "--name" gives "name"; anything else "".
std::string OptionName(const char* arg) {
    if (!arg || arg[0] != '-') return "";
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    return name;
}

// The table's entry for an argument of one or two leading dashes, or null.
const HackOption* HackOptionOf(const char* arg) {
    const std::string name = OptionName(arg);
    return name.empty() ? nullptr : FindHackOption(name);
}

bool IsHostEffect(HackEffect effect) {
    return effect == HackEffect::Root || effect == HackEffect::WindowId ||
           effect == HackEffect::OwnWindow;
}

// A whole decimal number from `min` to `max`.
bool ParseCount(const char* text, long min, long max, int* value) {
    if (!text || !*text || std::strlen(text) > 9) return false;
    long n = 0;
    for (const char* p = text; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        n = n * 10 + (*p - '0');
    }
    if (n < min || n > max) return false;
    *value = int(n);
    return true;
}

// Digits among 1 to 4, at least one: the enabled craft types as bits.
bool ParseCraftTypes(const char* text, int* types) {
    if (!text || !*text) return false;
    int bits = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '1' || *p > '4') return false;
        bits |= 1 << (*p - '1');
    }
    *types = bits;
    return true;
}

HackCommand Only(HackCommand::Action action) {
    HackCommand command;
    command.action = action;
    return command;
}

HackCommand Fail(const std::string& message) {
    HackCommand command = Only(HackCommand::Action::Fail);
    command.error = "orvandel: " + message;
    return command;
}

}  // namespace

long ParsePreviewHandle(const char* text) {
    if (!text) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long value = 0;
    for (; std::isdigit(*p); ++p) {
        int digit = *p - '0';
        if (value > (LONG_MAX - digit) / 10) {
            value = LONG_MAX;  // saturate: no such window exists anyway
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

long ParsePreviewParent(const char* text) {
    if (!text) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p)) ++p;
    if (!IsHexPrefix(p)) return ParsePreviewHandle(text);
    long value = 0;
    for (p += 2; std::isxdigit(*p); ++p) {
        if (value > (LONG_MAX >> 4)) return LONG_MAX;
        value = value * 16 + HexDigit(*p);
    }
    return value;
}

bool ParseWindowId(const char* text, unsigned long* id) {
    if (!text || !*text) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const bool hex = IsHexPrefix(p);
    if (hex) p += 2;
    unsigned long long value = 0;
    int digits = 0;
    for (; *p; ++p, ++digits) {
        if (hex ? !std::isxdigit(*p) : !std::isdigit(*p)) return false;
        value = value * (hex ? 16 : 10) + unsigned(hex ? HexDigit(*p) : *p - '0');
        if (value > kMaxWindowId) return false;
    }
    if (digits == 0 || value == 0) return false;
    *id = static_cast<unsigned long>(value);
    return true;
}

bool IsHackCommandLine(int argc, char** argv) {
    // Only the first argument chooses the mode, as it does for the three switches; what follows
    // it is read only once hack mode is chosen.
    if (argc < 2 || !argv[1]) return false;
    const HackOption* option = HackOptionOf(argv[1]);
    return option && IsHackSwitch(*option);
}

namespace {

// Minutes as decimal digits with an optional fraction, to whole milliseconds (rounded); false for
// anything else, for no time at all and for more than kMaxIdleMinutes.
bool ParseMinutes(const char* text, unsigned* ms) {
    if (!text || !*text) return false;
    unsigned long long whole = 0;
    int wholeDigits = 0;
    const char* p = text;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++wholeDigits) {
        whole = whole * 10 + unsigned(*p - '0');
        if (whole > kMaxIdleMinutes) return false;
    }
    // The fraction in 60000ths of a minute, exactly: each digit is worth 6000, 600, 60, 6, then
    // tenths of a millisecond and less, which only round.
    unsigned long long fraction = 0;  // in 1/600000 minutes: 0.1 ms
    int fractionDigits = 0;
    if (*p == '.') {
        unsigned long long weight = 60000;  // 0.1 ms units of the first digit
        for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++fractionDigits) {
            fraction += unsigned(*p - '0') * weight;
            weight /= 10;
        }
        if (fractionDigits == 0) return false;
    }
    if (*p || wholeDigits + fractionDigits == 0) return false;
    const unsigned long long total = whole * 60000 + (fraction + 5) / 10;
    if (total == 0 || total > kMaxIdleMinutes * 60000ull) return false;
    *ms = unsigned(total);
    return true;
}

}  // namespace

bool IsIdleCommandLine(int argc, char** argv) {
    return argc >= 2 && argv[1] && OptionName(argv[1]) == "idle";
}

IdleCommand ParseIdleCommand(int argc, char** argv) {
    IdleCommand command;
    const char* minutes = argc >= 3 ? argv[2] : nullptr;
    if (!minutes) {
        command.error = "orvandel: --idle needs the minutes without input before the saver starts";
    } else if (!ParseMinutes(minutes, &command.idleMs)) {
        command.error = "orvandel: --idle takes a positive number of minutes up to " +
                        std::to_string(kMaxIdleMinutes) + ", not \"" + minutes + "\"";
    } else if (argc > 3) {
        command.error = "orvandel: --idle takes nothing after the minutes, not \"" +
                        std::string(argv[3] ? argv[3] : "") + "\"";
    } else {
        command.ok = true;
    }
    return command;
}

std::string IdleUsage() {
    return "Usage: orvandel --idle MINUTES   (such as 10, or 0.5 for half a minute)\n";
}

HackCommand ParseHackCommand(int argc, char** argv, const char* xscreensaverWindow) {
    for (HackEffect wanted : {HackEffect::Help, HackEffect::Version}) {
        for (int i = 1; i < argc; ++i) {
            const HackOption* option = HackOptionOf(argv[i]);
            if (option && option->effect == wanted)
                return Only(wanted == HackEffect::Help ? HackCommand::Action::Help
                                                       : HackCommand::Action::Version);
        }
    }

    HackCommand command;
    command.action = HackCommand::Action::Run;
    bool root = false, ownWindow = false, windowId = false;
    std::string firstOption;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        const HackOption* option = HackOptionOf(arg);
        if (!option) {
            return Fail("unknown argument \"" + std::string(arg) + "\" (see orvandel --help)");
        }
        const char* value = nullptr;
        if (*option->placeholder) value = i + 1 < argc ? argv[++i] : nullptr;
        const std::string shown = std::string("--") + option->name;
        const std::string given = value ? ", not \"" + std::string(value) + "\"" : "";
        switch (option->effect) {
            case HackEffect::Root:
                root = true;
                break;
            case HackEffect::OwnWindow:
                ownWindow = true;
                break;
            case HackEffect::WindowId:
                if (!ParseWindowId(value, &command.windowId))
                    return Fail(shown + " takes a window id, hex (0x...) or decimal" + given);
                windowId = true;
                break;
            case HackEffect::Count:
            case HackEffect::Stars:
                if (!ParseCount(
                        value, option->low, option->high,
                        option->effect == HackEffect::Count ? &command.count : &command.stars))
                    return Fail(shown + " takes a number from " +
                                RangeText(option->low, option->high) + given);
                break;
            case HackEffect::CraftTypes:
                if (!ParseCraftTypes(value, &command.craftTypes))
                    return Fail(shown + " takes craft types among 1 2 3 4 (such as 13)" + given);
                break;
            case HackEffect::Movement:
                command.movement = option->value;
                break;
            case HackEffect::Background:
                command.background = option->value;
                break;
            case HackEffect::Fps:
                command.fps = true;
                break;
            case HackEffect::Help:
            case HackEffect::Version:
                break;  // taken above
        }
        if (firstOption.empty() && !IsHostEffect(option->effect)) firstOption = shown;
    }

    if (windowId) {
        // A settings app appends --window-id to the user's line for its preview: the id wins.
        command.host = HackCommand::Host::WindowId;
    } else if (root && ownWindow) {
        return Fail("--root and --window cannot be used together");
    } else if (ownWindow) {
        command.host = HackCommand::Host::OwnWindow;
    } else if (root) {
        command.host = HackCommand::Host::Root;
        if (xscreensaverWindow && *xscreensaverWindow &&
            !ParseWindowId(xscreensaverWindow, &command.windowId)) {
            return Fail("$XSCREENSAVER_WINDOW is not a window id: \"" +
                        std::string(xscreensaverWindow) + "\"");
        }
    } else {
        return Fail(firstOption + " needs --root, --window-id or --window (see orvandel --help)");
    }
    return command;
}

namespace {

// The usage's lines for the table's entries that `wanted` picks: the switch and its argument
// in a column of their own, the help text beside it.
std::string OptionLines(bool (*wanted)(const HackOption&)) {
    constexpr std::size_t kTextColumn = 22;  // as in the lines around them
    std::string lines;
    for (const HackOption& option : HackOptions()) {
        if (!wanted(option)) continue;
        std::string head = std::string("  --") + option.name;
        if (*option.placeholder) head += std::string(" ") + option.placeholder;
        std::string help = option.help;
        if (option.effect == HackEffect::Count || option.effect == HackEffect::Stars) {
            help += ",\n" + RangeText(option.low, option.high) + " (the settings dialog stores " +
                    RangeText(option.storedLow, option.storedHigh) + ")";
        }
        lines += head + std::string(kTextColumn > head.size() ? kTextColumn - head.size() : 1, ' ');
        for (char c : help)
            lines += c == '\n' ? "\n" + std::string(kTextColumn, ' ') : std::string(1, c);
        lines += '\n';
    }
    return lines;
}

}  // namespace

std::string HackUsage() {
    return "Usage: orvandel [/c | /p WINDOW | /s]\n"
           "       orvandel --root | --window-id WINDOW | --window [OPTION...]\n"
           "       orvandel --idle MINUTES\n"
           "       orvandel --help | --version\n"
           "\n"
           "Flying saucers drift over your desktop or a starfield.\n"
           "\n"
           "Modes, chosen by the first argument alone:\n"
           "  /c, or nothing      the settings dialog\n"
           "  /p WINDOW           a live preview inside that window (decimal or 0x... id)\n"
           "  /s                  the full-screen saver; it ends on the first key, click or move\n"
           "                      ('-' may stand for '/', and case does not matter)\n"
           "  --idle MINUTES      stays in the background and runs /s each time there has been\n"
           "                      no input for MINUTES (0.5 is half a minute), until stopped\n"
           "\n"
           "Hack mode, for XScreenSaver and other hosts (it never ends on input):\n" +
           OptionLines([](const HackOption& o) { return IsHackSwitch(o); }) +
           "\n"
           "Options of hack mode, for this run only (the stored settings are not changed):\n" +
           OptionLines([](const HackOption& o) { return !IsHackSwitch(o); }) +
           "  Each also works with one leading dash (-root, -count 10, ...).\n"
           "\n"
           "Environment:\n"
           "  XSCREENSAVER_WINDOW the window for --root (hex or decimal id)\n"
           "  ORVANDEL_REGISTRY   the settings file\n"
           "  ORVANDEL_BACKEND    x11 (the default) or headless\n"
           "  ORVANDEL_DEPTH      8 emulates an 8-bit palette display\n"
           "\n"
           "Settings file: $XDG_CONFIG_HOME/orvandel/user.reg (~/.config/orvandel/user.reg),\n"
           "written by the settings dialog.\n"
           "\n"
           "Exit status: 1 when a hack-mode command line is wrong or names no window, when\n"
           "there is no X display, or when no font is found, with one line on standard error\n"
           "saying why; 0 otherwise, also when the first argument chooses no mode.\n"
           "The idle runner ends with 1 when its minutes are wrong, when the session offers no\n"
           "way to learn of idle periods, and when that goes away (the session ended), with the\n"
           "reason on standard error; with 0 after a stop signal.\n";
}

std::string VersionLine() { return std::string("orvandel ") + ORVANDEL_VERSION + "\n"; }
