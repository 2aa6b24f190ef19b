// A virtual pointer for the end-to-end tests (the headless seat has no devices of its own):
//   wayland_virtual_pointer COMMAND...    (or "-": lines of commands on standard input)
//     move DX DY         a relative motion, in logical pixels
//     to X Y W H         to (X, Y) of a W x H extent laid over all outputs
//     click BUTTON       press and release a button (272 is the left one)
//     press BUTTON, release BUTTON
//     sleep MS
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/wayland/InputClient.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

constexpr const char* kProgram = "wayland_virtual_pointer";

int Usage() {
    std::fprintf(
        stderr,
        "usage: %s {move DX DY | to X Y W H | click B | press B | release B | sleep MS}...\n",
        kProgram);
    return 1;
}

void Button(wl_display* display, zwlr_virtual_pointer_v1* pointer, int button, bool pressed) {
    zwlr_virtual_pointer_v1_button(
        pointer, test_input::NowMs(), std::uint32_t(button),
        pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    test_input::Sync(display, kProgram);
}

// Carries out `words` in order; false on a command it does not know.
bool Run(wl_display* display, zwlr_virtual_pointer_v1* pointer,
         const std::vector<std::string>& words) {
    using test_input::Integer;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& command = words[i];
        auto arguments = [&](std::size_t count) {
            if (i + count >= words.size()) std::exit(Usage());
            const std::size_t first = i + 1;
            i += count;
            return first;
        };
        auto number = [&](std::size_t at) { return Integer(words[at].c_str(), kProgram); };
        if (command == "move") {
            const std::size_t a = arguments(2);
            zwlr_virtual_pointer_v1_motion(pointer, test_input::NowMs(),
                                           wl_fixed_from_int(number(a)),
                                           wl_fixed_from_int(number(a + 1)));
            zwlr_virtual_pointer_v1_frame(pointer);
            test_input::Sync(display, kProgram);
        } else if (command == "to") {
            const std::size_t a = arguments(4);
            zwlr_virtual_pointer_v1_motion_absolute(
                pointer, test_input::NowMs(), std::uint32_t(number(a)),
                std::uint32_t(number(a + 1)), std::uint32_t(number(a + 2)),
                std::uint32_t(number(a + 3)));
            zwlr_virtual_pointer_v1_frame(pointer);
            test_input::Sync(display, kProgram);
        } else if (command == "click" || command == "press" || command == "release") {
            const int button = number(arguments(1));
            if (command != "release") Button(display, pointer, button, true);
            if (command != "press") Button(display, pointer, button, false);
        } else if (command == "sleep") {
            test_input::SleepMs(number(arguments(1)));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    test_input::Globals globals;
    globals.managerInterface = &zwlr_virtual_pointer_manager_v1_interface;
    wl_display* display = test_input::Connect(&globals, kProgram);
    auto* manager = static_cast<zwlr_virtual_pointer_manager_v1*>(globals.manager);
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, globals.seat);
    test_input::Sync(display, kProgram);
    // sway takes a moment to set the new device up and gives the surface under the cursor the
    // pointer then; a button pressed before that is lost (only its release arrives).
    test_input::SleepMs(test_input::kSettleMs);

    if (std::strcmp(argv[1], "-") == 0) {
        // One device for a whole test: a line of commands at a time, each answered with "ok"
        // once the compositor has them.
        std::printf("ok\n");
        std::fflush(stdout);
        std::string line;
        for (int c = std::getchar(); c != EOF; c = std::getchar()) {
            if (c != '\n') {
                line += char(c);
                continue;
            }
            std::istringstream words(line);
            std::vector<std::string> commands{std::istream_iterator<std::string>(words), {}};
            line.clear();
            if (!Run(display, pointer, commands)) return Usage();
            std::printf("ok\n");
            std::fflush(stdout);
        }
    } else if (!Run(display, pointer, std::vector<std::string>(argv + 1, argv + argc))) {
        return Usage();
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    test_input::Sync(display, kProgram);
    test_input::Disconnect(display, &globals);
    return 0;
}
