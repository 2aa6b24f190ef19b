// Hack mode's switches and options, listed once: the command-line parser reads them, --help
// prints them, and the packaging tests hold the manual page and the XScreenSaver options file to
// them.
#pragma once

#include <span>
#include <string>

// What an entry does on the command line.
enum class HackEffect {
    Root,        // --root: the host's window (or the root window)
    WindowId,    // --window-id ID: that window
    OwnWindow,   // --window: a window of its own
    Help,        // --help
    Version,     // --version
    Count,       // --count N: UfoCount
    Stars,       // --stars N: Stars
    CraftTypes,  // --craft DIGITS: Type1 to Type4
    Movement,    // --bounce, --wrap: Movement
    Background,  // --desktop, --starfield: Background
    Fps,         // --fps
};

struct HackOption {
    const char* name;  // without its leading dashes
    HackEffect effect;
    const char* placeholder;     // the argument's name in the usage ("N", "ID"); "" for none
    int value;                   // Movement, Background: the setting's value it gives
    long low, high;              // Count, Stars: the numbers it takes
    long storedLow, storedHigh;  // Count, Stars: the numbers the settings dialog stores
    const char* help;            // the usage's text; a '\n' starts a further line
};

// Every entry: the switches that choose the host, --help and --version, then the options, in
// the order the usage lists them.
std::span<const HackOption> HackOptions();

// The entry named `name` (without dashes), or null.
const HackOption* FindHackOption(const std::string& name);

// True for the entries that start hack mode as the first argument: the host switches, --help
// and --version.
bool IsHackSwitch(const HackOption& option);

// The range an option takes, as the usage and the manual page print it: "0 to 1000".
std::string RangeText(long low, long high);
