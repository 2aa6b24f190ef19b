// The table of hack mode's switches and options.
#include "app/HackOptions.h"

#include <algorithm>
#include <iterator>

#include "saver/SavedSettings.h"

namespace {

constexpr HackOption kOptions[] = {
    {"root", HackEffect::Root, "", 0, 0, 0, 0, 0,
     "draw on the window named by $XSCREENSAVER_WINDOW, else on the\nroot window"},
    {"window-id", HackEffect::WindowId, "WINDOW", 0, 0, 0, 0, 0,
     "draw on that window (hex 0x... or decimal); wins over --root"},
    {"window", HackEffect::OwnWindow, "", 0, 0, 0, 0, 0,
     "draw in an ordinary 1280x720 window of its own"},
    {"help", HackEffect::Help, "", 0, 0, 0, 0, 0, "print this and end"},
    {"version", HackEffect::Version, "", 0, 0, 0, 0, 0, "print the version and end"},
    {"count", HackEffect::Count, "N", 0, 0, settings::scene_bound::kMaxUfoCount,
     settings::dialog_range::kMinUfoCount, settings::dialog_range::kMaxUfoCount, "number of craft"},
    {"stars", HackEffect::Stars, "N", 0, 0, long(settings::scene_bound::kMaxStars),
     settings::dialog_range::kMinStars, settings::dialog_range::kMaxStars,
     "number of stars on the starfield"},
    {"craft", HackEffect::CraftTypes, "DIGITS", 0, 0, 0, 0, 0,
     "the craft types to choose from, among 1 2 3 4 (such as 13)"},
    {"bounce", HackEffect::Movement, "", 0, 0, 0, 0, 0, "craft bounce off the edges"},
    {"wrap", HackEffect::Movement, "", 1, 0, 0, 0, 0, "craft wrap round the edges"},
    {"desktop", HackEffect::Background, "", 0, 0, 0, 0, 0,
     "fly over the desktop picture the host hands over (black when\nit hands none)"},
    {"starfield", HackEffect::Background, "", 1, 0, 0, 0, 0, "fly over a black sky with stars"},
    {"fps", HackEffect::Fps, "", 0, 0, 0, 0, 0, "show the frame rate and the CPU load in a corner"},
};

}  // namespace

std::span<const HackOption> HackOptions() { return kOptions; }

const HackOption* FindHackOption(const std::string& name) {
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                    [&](const HackOption& o) { return name == o.name; });
    return found == std::end(kOptions) ? nullptr : &*found;
}

bool IsHackSwitch(const HackOption& option) {
    switch (option.effect) {
        case HackEffect::Root:
        case HackEffect::WindowId:
        case HackEffect::OwnWindow:
        case HackEffect::Help:
        case HackEffect::Version:
            return true;
        default:
            return false;
    }
}

std::string RangeText(long low, long high) {
    return std::to_string(low) + " to " + std::to_string(high);
}
