// The "Static" window class: left-aligned, centred or right-aligned text (with '&' mnemonics
// underlined unless SS_NOPREFIX) and the black frame. It never takes the focus or input.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/controls/StandardControl.h"

namespace win::controls {

class StaticControl : public StandardControl<StaticControl> {
    friend class StandardControl<StaticControl>;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
};

}  // namespace win::controls
