// Wayland backend: the seat's pointer and keyboard. Keys are read through the keymap the
// compositor sends, never as raw codes; the pointer's first position on a window is its first
// move; over a full-screen window the pointer is blanked.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/wayland/WaylandBackend.h"
#include "xdg-shell-client-protocol.h"

namespace backend::wayland {

namespace {

WaylandBackend* Self(void* data) { return static_cast<WaylandBackend*>(data); }

const wl_pointer_listener kPointerListener = {
    .enter =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
            Self(data)->OnPointerEnter(serial, surface, wl_fixed_to_double(x),
                                       wl_fixed_to_double(y));
        },
    .leave = [](void* data, wl_pointer*, std::uint32_t,
                wl_surface* surface) { Self(data)->OnPointerLeave(surface); },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
            Self(data)->OnPointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
           std::uint32_t state) {
            Self(data)->OnPointerButton(serial, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, int32_t) {},
};

const wl_keyboard_listener kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t format, int32_t fd, std::uint32_t size) {
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
                Self(data)->OnKeymap(fd, size);
            } else {
                close(fd);
            }
        },
    .enter = [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                wl_array*) { Self(data)->OnKeyboardEnter(surface); },
    .leave = [](void* data, wl_keyboard*, std::uint32_t,
                wl_surface* surface) { Self(data)->OnKeyboardLeave(surface); },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
            Self(data)->OnKey(serial, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
        },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
           std::uint32_t locked,
           std::uint32_t group) { Self(data)->OnModifiers(depressed, latched, locked, group); },
    .repeat_info = [](void* data, wl_keyboard*, int32_t rate,
                      int32_t delay) { Self(data)->OnRepeatInfo(rate, delay); },
};

int ButtonNumber(std::uint32_t button) {
    switch (button) {
        case BTN_LEFT:
            return 1;
        case BTN_MIDDLE:
            return 2;
        case BTN_RIGHT:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

void WaylandBackend::OnSeatCapabilities(std::uint32_t capabilities) {
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!pointer && pointer_) {
        if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
            wl_pointer_release(pointer_);
        } else {
            wl_pointer_destroy(pointer_);
        }
        pointer_ = nullptr;
        pointerWindow_ = nullptr;
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!keyboard && keyboard_) {
        if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
            wl_keyboard_release(keyboard_);
        } else {
            wl_keyboard_destroy(keyboard_);
        }
        keyboard_ = nullptr;
        keyboardWindow_ = nullptr;
    }
}

int WaylandBackend::PointerToDevice(double v, const NativeWindow& w) const {
    return int(std::floor(v * w.scale));
}

void WaylandBackend::SetCursor(std::uint32_t serial, const NativeWindow* w) {
    if (!pointer_) return;
    if (!w || w->blankCursor || !cursorTheme_ || !cursorSurface_) {
        wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);  // no pointer over the saver
        return;
    }
    wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
    if (!cursor || cursor->image_count == 0) return;
    wl_cursor_image* image = cursor->images[0];
    const int scale = std::max(1, w->scale);
    wl_surface_set_buffer_scale(cursorSurface_, scale);
    wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(cursorSurface_, 0, 0, int32_t(image->width), int32_t(image->height));
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, serial, cursorSurface_, int32_t(image->hotspot_x) / scale,
                          int32_t(image->hotspot_y) / scale);
}

void WaylandBackend::OnPointerEnter(std::uint32_t serial, wl_surface* surface, double x, double y) {
    NativeWindow* w = FindSurface(surface);
    pointerWindow_ = w;
    pointerSerial_ = serial;
    SetCursor(serial, w);
    if (!w) return;
    // The first position the compositor tells is the pointer's first move over the window.
    OnPointerMotion(x, y);
}

void WaylandBackend::OnPointerLeave(wl_surface* surface) {
    if (pointerWindow_ && pointerWindow_->surface == surface) pointerWindow_ = nullptr;
}

void WaylandBackend::OnPointerMotion(double x, double y) {
    NativeWindow* w = pointerWindow_;
    if (!w) return;
    pointerX_ = PointerToDevice(x, *w);
    pointerY_ = PointerToDevice(y, *w) - w->barHeight;
    pointerKnown_ = true;
    pointerRootX_ = w->x + pointerX_;
    pointerRootY_ = w->y + pointerY_;
    Event event;
    event.type = EventType::MouseMove;
    event.window = w->id;
    event.x = pointerX_;
    event.y = pointerY_;
    event.rootX = w->x + pointerX_;
    event.rootY = w->y + pointerY_;
    event.modifiers = keymap_ ? keymap_->Modifiers() : 0;
    if (event.y < 0) return;  // over our title bar
    Push(event);
}

void WaylandBackend::OnPointerButton(std::uint32_t serial, std::uint32_t button, bool pressed) {
    NativeWindow* w = pointerWindow_;
    if (!w) return;
    if (pointerY_ < 0) {
        if (pressed && button == BTN_LEFT) TitleBarPress(*w, serial);
        return;
    }
    const int number = ButtonNumber(button);
    if (number == 0) return;
    Event event;
    event.type = pressed ? EventType::ButtonDown : EventType::ButtonUp;
    event.window = w->id;
    event.button = number;
    event.x = pointerX_;
    event.y = pointerY_;
    event.rootX = w->x + pointerX_;
    event.rootY = w->y + pointerY_;
    event.modifiers = keymap_ ? keymap_->Modifiers() : 0;
    Push(event);
}

void WaylandBackend::OnKeymap(int fd, std::uint32_t size) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    // The text ends with a NUL the size counts.
    const char* chars = static_cast<const char*>(text);
    std::size_t length = size;
    while (length > 0 && chars[length - 1] == '\0') --length;
    std::unique_ptr<WaylandKeymap> keymap = WaylandKeymap::FromText(std::string(chars, length));
    munmap(text, size);
    if (keymap) keymap_ = std::move(keymap);
}

void WaylandBackend::OnKeyboardEnter(wl_surface* surface) {
    keyboardWindow_ = FindSurface(surface);
    if (!keyboardWindow_) return;
    Event event;
    event.type = EventType::FocusIn;
    event.window = keyboardWindow_->id;
    Push(event);
}

void WaylandBackend::OnKeyboardLeave(wl_surface* surface) {
    NativeWindow* w = FindSurface(surface);
    held_ = HeldKey{};
    if (keyboardWindow_ == w) keyboardWindow_ = nullptr;
    // A full-screen window loses the keyboard only as it goes; its deactivation is no input.
    if (!w || w->fullScreen) return;
    Event event;
    event.type = EventType::FocusOut;
    event.window = w->id;
    Push(event);
}

void WaylandBackend::OnKey(std::uint32_t, std::uint32_t key, bool pressed) {
    if (!keymap_ || !keyboardWindow_) return;
    if (pressed && keymap_->Repeats(key) && repeatInterval_ > 0) {
        held_ = HeldKey{key, keyboardWindow_->id, NowMs() + repeatDelay_};
    } else if (!pressed && held_.key == key) {
        held_ = HeldKey{};
    }
    const KeyTranslation t = keymap_->Translate(key, pressed);
    Event event;
    event.type = pressed ? EventType::KeyDown : EventType::KeyUp;
    event.window = keyboardWindow_->id;
    event.vk = t.vk;
    event.text = t.text;
    event.modifiers = t.modifiers;
    event.rootX = pointerRootX_;
    event.rootY = pointerRootY_;
    Push(event);
}

void WaylandBackend::OnRepeatInfo(int rate, int delay) {
    repeatInterval_ = rate > 0 ? std::max(1, 1000 / rate) : 0;  // rate 0: keys do not repeat
    repeatDelay_ = std::max(0, delay);
    if (repeatInterval_ == 0) held_ = HeldKey{};
}

int WaylandBackend::UntilRepeat() const {
    if (held_.due < 0) return -1;
    return int(std::max<long long>(0, held_.due - NowMs()));
}

void WaylandBackend::RepeatDueKey() {
    if (held_.due < 0 || NowMs() < held_.due) return;
    held_.due += repeatInterval_;
    if (!keymap_ || !keyboardWindow_ || keyboardWindow_->id != held_.window) {
        held_ = HeldKey{};
        return;
    }
    const KeyTranslation t = keymap_->Translate(held_.key, true);
    Event event;
    event.type = EventType::KeyDown;
    event.window = held_.window;
    event.vk = t.vk;
    event.text = t.text;
    event.modifiers = t.modifiers;
    event.rootX = pointerRootX_;
    event.rootY = pointerRootY_;
    Push(event);
}

void WaylandBackend::OnModifiers(std::uint32_t depressed, std::uint32_t latched,
                                 std::uint32_t locked, std::uint32_t group) {
    if (keymap_) keymap_->SetModifiers(depressed, latched, locked, group);
}

}  // namespace backend::wayland
