// A virtual pointer for the end-to-end tests (the headless seat has no devices of its own):
//   wayland_virtual_pointer COMMAND...
//     move DX DY         a relative motion, in logical pixels
//     to X Y W H         to (X, Y) of a W x H extent laid over all outputs
//     click BUTTON       press and release a button (272 is the left one)
//     press BUTTON, release BUTTON
//     sleep MS
#include <cstdio>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
    using test_input::Integer;
    if (argc < 2) return Usage();
    test_input::Globals globals;
    globals.managerInterface = &zwlr_virtual_pointer_manager_v1_interface;
    wl_display* display = test_input::Connect(&globals, kProgram);
    auto* manager = static_cast<zwlr_virtual_pointer_manager_v1*>(globals.manager);
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, globals.seat);
    test_input::Sync(display, kProgram);

    for (int i = 1; i < argc; ++i) {
        const char* command = argv[i];
        auto arguments = [&](int count) {
            if (i + count >= argc) std::exit(Usage());
            const int first = i + 1;
            i += count;
            return first;
        };
        if (std::strcmp(command, "move") == 0) {
            const int a = arguments(2);
            zwlr_virtual_pointer_v1_motion(pointer, test_input::NowMs(),
                                           wl_fixed_from_int(Integer(argv[a], kProgram)),
                                           wl_fixed_from_int(Integer(argv[a + 1], kProgram)));
            zwlr_virtual_pointer_v1_frame(pointer);
            test_input::Sync(display, kProgram);
        } else if (std::strcmp(command, "to") == 0) {
            const int a = arguments(4);
            zwlr_virtual_pointer_v1_motion_absolute(pointer, test_input::NowMs(),
                                                    std::uint32_t(Integer(argv[a], kProgram)),
                                                    std::uint32_t(Integer(argv[a + 1], kProgram)),
                                                    std::uint32_t(Integer(argv[a + 2], kProgram)),
                                                    std::uint32_t(Integer(argv[a + 3], kProgram)));
            zwlr_virtual_pointer_v1_frame(pointer);
            test_input::Sync(display, kProgram);
        } else if (std::strcmp(command, "click") == 0 || std::strcmp(command, "press") == 0 ||
                   std::strcmp(command, "release") == 0) {
            const int button = Integer(argv[arguments(1)], kProgram);
            if (command[0] != 'r') Button(display, pointer, button, true);
            if (command[0] != 'p') Button(display, pointer, button, false);
        } else if (std::strcmp(command, "sleep") == 0) {
            test_input::SleepMs(Integer(argv[arguments(1)], kProgram));
        } else {
            return Usage();
        }
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    test_input::Sync(display, kProgram);
    wl_display_disconnect(display);
    return 0;
}
