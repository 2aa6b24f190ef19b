// Wayland backend: key translation over an xkbcommon keymap and state.
#include "platform/backend/wayland/WaylandKeymap.h"

#include <xkbcommon/xkbcommon.h>

#include "platform/backend/Backend.h"
#include "platform/backend/xkb/XkbKeysyms.h"

namespace backend::wayland {

struct WaylandKeymap::Impl {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    ~Impl() {
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
        if (context) xkb_context_unref(context);
    }
};

namespace {

std::unique_ptr<WaylandKeymap::Impl> NewImpl() {
    auto impl = std::make_unique<WaylandKeymap::Impl>();
    impl->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    return impl->context ? std::move(impl) : nullptr;
}

constexpr xkb_keycode_t kEvdevOffset = 8;  // xkb's key codes are evdev's plus 8

}  // namespace

WaylandKeymap::WaylandKeymap(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WaylandKeymap::~WaylandKeymap() = default;

std::unique_ptr<WaylandKeymap> WaylandKeymap::FromText(const std::string& text) {
    auto impl = NewImpl();
    if (!impl) return nullptr;
    impl->keymap =
        xkb_keymap_new_from_buffer(impl->context, text.data(), text.size(),
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!impl->keymap) return nullptr;
    impl->state = xkb_state_new(impl->keymap);
    if (!impl->state) return nullptr;
    return std::unique_ptr<WaylandKeymap>(new WaylandKeymap(std::move(impl)));
}

std::unique_ptr<WaylandKeymap> WaylandKeymap::FromNames(const char* layout, const char* variant) {
    auto impl = NewImpl();
    if (!impl) return nullptr;
    xkb_rule_names names{};
    names.layout = layout;
    names.variant = variant;
    impl->keymap = xkb_keymap_new_from_names(impl->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!impl->keymap) return nullptr;
    impl->state = xkb_state_new(impl->keymap);
    if (!impl->state) return nullptr;
    return std::unique_ptr<WaylandKeymap>(new WaylandKeymap(std::move(impl)));
}

void WaylandKeymap::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                                 std::uint32_t locked, std::uint32_t group) {
    xkb_state_update_mask(impl_->state, depressed, latched, locked, 0, 0, group);
}

unsigned WaylandKeymap::Modifiers() const {
    unsigned modifiers = 0;
    auto active = [&](const char* name) {
        return xkb_state_mod_name_is_active(impl_->state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    if (active(XKB_MOD_NAME_SHIFT)) modifiers |= kModShift;
    if (active(XKB_MOD_NAME_CTRL)) modifiers |= kModCtrl;
    if (active(XKB_MOD_NAME_ALT)) modifiers |= kModAlt;
    return modifiers;
}

bool WaylandKeymap::Repeats(std::uint32_t evdevKey) const {
    return xkb_keymap_key_repeats(impl_->keymap, evdevKey + kEvdevOffset) != 0;
}

KeyTranslation WaylandKeymap::Translate(std::uint32_t evdevKey, bool press) const {
    const xkb_keycode_t code = evdevKey + kEvdevOffset;
    KeyTranslation result;
    // The keysym with Shift, Caps Lock and Num Lock applied gives the character; the key's
    // unshifted keysym in each layout gives the virtual key, so Shift+1 is still '1'.
    const xkb_keysym_t typed = xkb_state_key_get_one_sym(impl_->state, code);
    constexpr int kMaxLayouts = 4;
    unsigned long groups[kMaxLayouts] = {};
    int count = 0;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(impl_->keymap, code);
    for (xkb_layout_index_t g = 0; g < layouts && count < kMaxLayouts; ++g) {
        const xkb_keysym_t* syms = nullptr;
        const int n = xkb_keymap_key_get_syms_by_level(impl_->keymap, code, g, 0, &syms);
        const unsigned long sym = n > 0 ? syms[0] : XKB_KEY_NoSymbol;
        if (sym == XKB_KEY_NoSymbol && g > 0) break;
        groups[count++] = sym;
    }
    unsigned long base = count > 0 ? xkb::ShortcutKeysym(groups, count) : XKB_KEY_NoSymbol;
    if (base == XKB_KEY_NoSymbol || xkb::IsKeypadKeysym(base)) {
        base = typed;  // keypad keys name digits or movement depending on Num Lock
    }
    result.vk = xkb::VirtualKeyFromKeysym(base);
    // The compositor reports a modifier key's own change after the key: the state before it,
    // with the key's own modifier applied, is what the platform reports with it.
    result.modifiers = xkb::ModifiersWithKey(result.vk, base, Modifiers(), press);
    if (press) result.text = xkb::TypedCharacter(result.vk, typed, result.modifiers);
    return result;
}

}  // namespace backend::wayland
