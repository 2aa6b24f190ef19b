// Wayland backend: the keyboard as the compositor describes it. Keys arrive as codes of the
// compositor's keymap (sent as text); this turns them, with the modifier state the compositor
// reports, into the platform's virtual keys, characters and kMod* bits through the keysym tables
// the X11 backend shares. Names no xkbcommon type, so its users need no xkb header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace backend::wayland {

struct KeyTranslation {
    unsigned vk = 0;         // backend::key code, letters and digits as upper-case ASCII
    char32_t text = 0;       // the character a press types, 0 on release or when none
    unsigned modifiers = 0;  // kMod* with the key's own modifier applied
};

class WaylandKeymap {
public:
    // From the keymap text the compositor sent (xkb's text format); null when it does not parse.
    static std::unique_ptr<WaylandKeymap> FromText(const std::string& text);
    // From layout names ("us", "ru,us"), as a compositor would build its keymap.
    static std::unique_ptr<WaylandKeymap> FromNames(const char* layout, const char* variant);
    ~WaylandKeymap();
    WaylandKeymap(const WaylandKeymap&) = delete;
    WaylandKeymap& operator=(const WaylandKeymap&) = delete;

    // The compositor's modifier state (wl_keyboard.modifiers).
    void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                      std::uint32_t group);
    // A key of wl_keyboard.key (the evdev code, without xkb's offset of 8) pressed or released.
    KeyTranslation Translate(std::uint32_t evdevKey, bool press) const;
    // kMod* of the current state.
    unsigned Modifiers() const;
    // True when the keymap says a held key repeats (letters, arrows; not Shift or Ctrl).
    bool Repeats(std::uint32_t evdevKey) const;

    struct Impl;  // the xkbcommon objects

private:
    explicit WaylandKeymap(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend::wayland
