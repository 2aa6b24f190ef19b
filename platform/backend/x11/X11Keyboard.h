// X11 backend: translation of X key events into the platform's virtual-key codes, characters
// and modifier bits (backend::Event::vk, text, modifiers).
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

struct KeyTranslation {
    unsigned vk = 0;         // virtual-key code, 0 for keys the platform has no code for
    char32_t text = 0;       // character the press produces, 0 when none
    unsigned modifiers = 0;  // kMod* bits including the change the key itself makes
};

// Full translation of a KeyPress or KeyRelease event.
KeyTranslation TranslateKey(XKeyEvent* event);

}  // namespace backend::x11
