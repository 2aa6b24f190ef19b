// A virtual keyboard for the end-to-end tests (the headless seat has no devices of its own):
//   wayland_virtual_keyboard COMMAND...
//     key NAME           press and release the key of keysym NAME (a, Tab, Return, Escape...)
//     press NAME, release NAME
//     type TEXT          each character's key in turn (letters, digits, space, '.', '-')
//     sleep MS
// It uploads a keymap of its own that has just the keysyms named, on key codes far from where a
// usual layout puts them: a client that reads raw key codes instead of the keymap it is sent
// gets them wrong.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/wayland/InputClient.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

constexpr const char* kProgram = "wayland_virtual_keyboard";
constexpr std::uint32_t kFirstEvdevCode = 92;  // XKB key code 100
constexpr std::uint32_t kXkbV1 = 1;            // wl_keyboard's keymap format

int Usage() {
    std::fprintf(stderr,
                 "usage: %s {key NAME | press NAME | release NAME | type TEXT | sleep MS}...\n",
                 kProgram);
    return 1;
}

std::string CharacterKeysym(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return std::string(1, c);
    switch (c) {
        case ' ':
            return "space";
        case '.':
            return "period";
        case '-':
            return "minus";
        default:
            std::fprintf(stderr, "%s: cannot type '%c'\n", kProgram, c);
            std::exit(1);
    }
}

// The modifier a keysym sets while held, as its XKB name and mask bit; none for other keys.
struct Modifier {
    const char* keysym;
    const char* name;
    std::uint32_t mask;
};
constexpr Modifier kModifiers[] = {
    {"Shift_L", "Shift", 1u << 0}, {"Control_L", "Control", 1u << 2}, {"Alt_L", "Mod1", 1u << 3}};

const Modifier* ModifierOf(const std::string& keysym) {
    for (const Modifier& m : kModifiers) {
        if (keysym == m.keysym) return &m;
    }
    return nullptr;
}

// An XKB keymap with one key for each keysym, the i-th on XKB code 100 + i.
std::string Keymap(const std::vector<std::string>& keysyms) {
    std::string codes, symbols;
    for (std::size_t i = 0; i < keysyms.size(); ++i) {
        const std::string key = "<K" + std::to_string(i) + ">";
        codes += "    " + key + " = " + std::to_string(kFirstEvdevCode + 8 + i) + ";\n";
        symbols += "    key " + key + " { [ " + keysyms[i] + " ] };\n";
        if (const Modifier* m = ModifierOf(keysyms[i])) {
            symbols += "    modifier_map " + std::string(m->name) + " { " + key + " };\n";
        }
    }
    return "xkb_keymap {\n"
           "  xkb_keycodes \"orvandel-test\" {\n    minimum = 8;\n    maximum = 255;\n" +
           codes +
           "  };\n"
           "  xkb_types \"orvandel-test\" { include \"complete\" };\n"
           "  xkb_compatibility \"orvandel-test\" { include \"complete\" };\n"
           "  xkb_symbols \"orvandel-test\" {\n" +
           symbols + "  };\n};\n";
}

struct Step {
    enum Kind { kPress, kRelease, kSleep } kind;
    std::string keysym;
    int ms = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::vector<Step> steps;
    for (int i = 1; i < argc; ++i) {
        const std::string command = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string argument = argv[++i];
        if (command == "key") {
            steps.push_back({Step::kPress, argument});
            steps.push_back({Step::kRelease, argument});
        } else if (command == "press") {
            steps.push_back({Step::kPress, argument});
        } else if (command == "release") {
            steps.push_back({Step::kRelease, argument});
        } else if (command == "type") {
            for (char c : argument) {
                steps.push_back({Step::kPress, CharacterKeysym(c)});
                steps.push_back({Step::kRelease, CharacterKeysym(c)});
            }
        } else if (command == "sleep") {
            steps.push_back({Step::kSleep, "", test_input::Integer(argument.c_str(), kProgram)});
        } else {
            return Usage();
        }
    }
    std::vector<std::string> keysyms;
    for (const Step& step : steps) {
        if (step.kind != Step::kSleep &&
            std::find(keysyms.begin(), keysyms.end(), step.keysym) == keysyms.end()) {
            keysyms.push_back(step.keysym);
        }
    }

    test_input::Globals globals;
    globals.managerInterface = &zwp_virtual_keyboard_manager_v1_interface;
    wl_display* display = test_input::Connect(&globals, kProgram);
    auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(globals.manager);
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, globals.seat);

    // The keymap goes with its terminating zero, as wl_keyboard sends keymaps.
    const std::string keymap = Keymap(keysyms);
    const int fd = memfd_create("orvandel-test-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, keymap.c_str(), keymap.size() + 1) != ssize_t(keymap.size() + 1)) {
        std::fprintf(stderr, "%s: cannot write the keymap\n", kProgram);
        return 2;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, kXkbV1, fd, std::uint32_t(keymap.size() + 1));
    close(fd);
    test_input::Sync(display, kProgram);
    // sway gives the focused client the new keyboard (a leave and an enter) a moment after it
    // takes the keymap; a key pressed before that reaches the client only in the enter event's
    // list of held keys, not as a press.
    test_input::SleepMs(test_input::kSettleMs);

    std::uint32_t depressed = 0;
    for (const Step& step : steps) {
        if (step.kind == Step::kSleep) {
            test_input::SleepMs(step.ms);
            continue;
        }
        const auto index =
            std::size_t(std::find(keysyms.begin(), keysyms.end(), step.keysym) - keysyms.begin());
        const bool pressed = step.kind == Step::kPress;
        zwp_virtual_keyboard_v1_key(
            keyboard, test_input::NowMs(), kFirstEvdevCode + std::uint32_t(index),
            pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        // The compositor takes a virtual keyboard's modifier state from the client.
        if (const Modifier* m = ModifierOf(step.keysym)) {
            depressed = pressed ? depressed | m->mask : depressed & ~m->mask;
            zwp_virtual_keyboard_v1_modifiers(keyboard, depressed, 0, 0, 0);
        }
        test_input::Sync(display, kProgram);
        // Apart, as a person types them: a client sees each key on its own.
        test_input::SleepMs(30);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    test_input::Sync(display, kProgram);
    test_input::Disconnect(display, &globals);
    return 0;
}
