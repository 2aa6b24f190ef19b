// The process's display model: one depth and one system palette.
#include "gfx/Display.h"

#include <cstdlib>
#include <cstring>

#include "gfx/Palette.h"

namespace gfx {

namespace {

struct DisplayState {
    int depth = 0;  // 0 until read from the environment
    SystemPalette system;
};

DisplayState& State() {
    static DisplayState state;
    if (state.depth == 0) {
        const char* env = std::getenv("ORVANDEL_DEPTH");
        state.depth = (env != nullptr && std::strcmp(env, "8") == 0) ? 8 : 32;
    }
    return state;
}

}  // namespace

int Display::Depth() { return State().depth; }

void Display::Reset(int depth) {
    DisplayState& s = State();
    s.depth = depth == 8 ? 8 : 32;
    s.system.Reset();
}

const SystemPalette& Display::System() { return State().system; }

SystemPalette::Result Display::Realize(Palette& palette, bool onScreen) {
    DisplayState& s = State();
    if (s.depth != 8) return {};
    return onScreen ? s.system.RealizeForeground(palette) : s.system.MapWithoutRealizing(palette);
}

}  // namespace gfx
