// The command line: the preview's parent handle, and hack mode, the start-up extension that
// runs the scene inside a screen-saver host's window (or a window of its own). Hack mode is
// chosen by its exact long forms as the first argument only; every other command line keeps the
// three switches.
#pragma once

#include <string>

// The handle of the preview's parent window from its command-line text, by the C runtime's atol
// rules (leading white space, one optional sign, decimal digits); 0 when there are no digits.
// Out-of-range numbers saturate instead of overflowing.
long ParsePreviewHandle(const char* text);

// The preview's parent as window tools print it: after leading white space, "0x" or "0X" and a
// hexadecimal digit read as hexadecimal up to the first other character; anything else by
// ParsePreviewHandle. Saturates as it does.
long ParsePreviewParent(const char* text);

// A window id as hack mode takes it: the whole text is "0x" with hexadecimal digits, or decimal
// digits, naming 1 to 0xFFFFFFFF. False for anything else.
bool ParseWindowId(const char* text, unsigned long* id);

// True when the first argument is one of hack mode's switches (--root, --window-id, --window,
// --help, --version, with one or two leading dashes). Its options count only after a switch;
// every other first argument is one of the three switches or none.
bool IsHackCommandLine(int argc, char** argv);

// What a hack-mode command line asks for.
struct HackCommand {
    enum class Action { Run, Help, Version, Fail };
    enum class Host { Root, WindowId, OwnWindow };

    Action action = Action::Fail;
    Host host = Host::Root;
    unsigned long windowId = 0;  // WindowId, or Root named by $XSCREENSAVER_WINDOW (0: root)
    std::string error;           // Fail: one line for standard error, without a newline

    // Overrides of the stored settings, -1 where the command line gives none.
    int count = -1;       // UfoCount
    int stars = -1;       // Stars
    int background = -1;  // Background: 0 desktop, 1 starfield
    int movement = -1;    // Movement: 0 bounce, 1 wrap
    int craftTypes = -1;  // bit t-1 set for each enabled type t of 1 to 4
    bool fps = false;
};

// Parses argv[1] to argv[argc - 1]. `xscreensaverWindow` is $XSCREENSAVER_WINDOW (null or empty
// when unset), which names the window for --root.
HackCommand ParseHackCommand(int argc, char** argv, const char* xscreensaverWindow);

// True when the first argument is --idle (or -idle): the idle runner, another Linux extension,
// which runs the full-screen saver each time the session has been idle for MINUTES.
bool IsIdleCommandLine(int argc, char** argv);

// What an idle-runner command line asks for: `--idle MINUTES` and nothing after it.
struct IdleCommand {
    bool ok = false;
    unsigned idleMs = 0;  // the period
    std::string error;    // when not ok: one line for standard error, without a newline
};

// MINUTES is a positive decimal number (0.05 is 3 seconds) up to kMaxIdleMinutes, rounded to the
// millisecond; a period that rounds to nothing is not positive.
constexpr unsigned kMaxIdleMinutes = 71582;  // the largest whole minutes in 32-bit milliseconds
IdleCommand ParseIdleCommand(int argc, char** argv);

// The idle runner's usage line, ending in a newline.
std::string IdleUsage();

// What --help and --version print, each ending in a newline.
std::string HackUsage();
std::string VersionLine();
