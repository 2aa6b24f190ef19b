// The command line's handles and hack mode's switches and options.
#include "app/CommandLine.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "saver/SaverWnd.h"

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

// The switches that name the host: only these start hack mode.
bool IsHostSwitchName(const std::string& name) {
    return name == "root" || name == "window-id" || name == "window";
}

bool IsHackOptionName(const std::string& name) {
    for (const char* known : {"root", "window-id", "window", "count", "stars", "craft", "bounce",
                              "wrap", "desktop", "starfield", "fps"}) {
        if (name == known) return true;
    }
    return false;
}

// A whole decimal number from 0 to `max`.
bool ParseCount(const char* text, long max, int* value) {
    if (!text || !*text || std::strlen(text) > 9) return false;
    long n = 0;
    for (const char* p = text; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        n = n * 10 + (*p - '0');
    }
    if (n > max) return false;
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
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg) continue;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0) return true;
        // Only the host switches start hack mode; an option alone keeps the old matching, so
        // "-stars" still starts the full screen and "-count" the settings.
        if (IsHostSwitchName(OptionName(arg))) return true;
    }
    return false;
}

HackCommand ParseHackCommand(int argc, char** argv, const char* xscreensaverWindow) {
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        if (std::strcmp(argv[i], "--help") == 0) return Only(HackCommand::Action::Help);
    }
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        if (std::strcmp(argv[i], "--version") == 0) return Only(HackCommand::Action::Version);
    }

    HackCommand command;
    command.action = HackCommand::Action::Run;
    bool root = false, ownWindow = false, windowId = false;
    std::string firstOption;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        const std::string name = OptionName(arg);
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!IsHackOptionName(name)) {
            return Fail("unknown argument \"" + std::string(arg) + "\" (see orvandel --help)");
        }
        const std::string shown = std::string("--") + name;
        if (name == "root") {
            root = true;
        } else if (name == "window") {
            ownWindow = true;
        } else if (name == "window-id") {
            if (!ParseWindowId(value, &command.windowId)) {
                return Fail(shown + " takes a window id, hex (0x...) or decimal" +
                            (value ? ", not \"" + std::string(value) + "\"" : ""));
            }
            windowId = true;
            ++i;
        } else if (name == "count" || name == "stars") {
            const bool count = name == "count";
            const long max = count ? CSaverWnd::kMaxCraft : long(CSaverWnd::kMaxStars);
            if (!ParseCount(value, max, count ? &command.count : &command.stars)) {
                return Fail(shown + " takes a number from 0 to " + std::to_string(max) +
                            (value ? ", not \"" + std::string(value) + "\"" : ""));
            }
            ++i;
        } else if (name == "craft") {
            if (!ParseCraftTypes(value, &command.craftTypes)) {
                return Fail(shown + " takes craft types among 1 2 3 4 (such as 13)" +
                            (value ? ", not \"" + std::string(value) + "\"" : ""));
            }
            ++i;
        } else if (name == "bounce" || name == "wrap") {
            command.movement = name == "wrap" ? 1 : 0;
        } else if (name == "desktop" || name == "starfield") {
            command.background = name == "starfield" ? 1 : 0;
        } else if (name == "fps") {
            command.fps = true;
        }
        if (firstOption.empty() && !IsHostSwitchName(name)) firstOption = shown;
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

std::string HackUsage() {
    return "Usage: orvandel [/c | /p WINDOW | /s]\n"
           "       orvandel --root | --window-id ID | --window [OPTION...]\n"
           "       orvandel --help | --version\n"
           "\n"
           "Flying saucers drift over your desktop or a starfield.\n"
           "\n"
           "Modes:\n"
           "  /c, or nothing      the settings dialog\n"
           "  /p WINDOW           a live preview inside that window (decimal or 0x... id)\n"
           "  /s                  the full-screen saver; it ends on the first key, click or move\n"
           "                      ('-' may stand for '/', and case does not matter)\n"
           "\n"
           "Hack mode, for XScreenSaver and other hosts (it never ends on input):\n"
           "  --root              draw on the window named by $XSCREENSAVER_WINDOW, else on the\n"
           "                      root window\n"
           "  --window-id ID      draw on that window (hex 0x... or decimal); wins over --root\n"
           "  --window            draw in an ordinary 1280x720 window of its own\n"
           "\n"
           "Options of hack mode, for this run only (the stored settings are not changed):\n"
           "  --count N           number of craft (0 to 1000)\n"
           "  --stars N           number of stars on the starfield (0 to 100000)\n"
           "  --craft DIGITS      the craft types to choose from, among 1 2 3 4 (such as 13)\n"
           "  --bounce, --wrap    craft bounce off the edges, or wrap round them\n"
           "  --desktop           fly over the desktop picture the host hands over (black when\n"
           "                      it hands none)\n"
           "  --starfield         fly over a black sky with stars\n"
           "  --fps               show the frame rate and the CPU load in a corner\n"
           "  Each also works with one leading dash (-root, -count 10, ...).\n"
           "\n"
           "Environment:\n"
           "  XSCREENSAVER_WINDOW the window for --root (hex or decimal id)\n"
           "  ORVANDEL_REGISTRY   the settings file\n"
           "  ORVANDEL_BACKEND    x11 (the default) or headless\n"
           "  ORVANDEL_DEPTH      8 emulates an 8-bit palette display\n"
           "\n"
           "Settings file: $XDG_CONFIG_HOME/orvandel/user.reg (~/.config/orvandel/user.reg),\n"
           "written by the settings dialog.\n";
}

std::string VersionLine() { return std::string("orvandel ") + ORVANDEL_VERSION + "\n"; }
