// Cursor handles: the standard arrow and I-beam, and cursors loaded from the program's resources.
// The backend shows either the standard pointer or none; a loaded cursor whose masks draw nothing
// (AND all ones, XOR all zeros) is the blank one.
#pragma once

#include "platform/win/WinTypes.h"

namespace win {

bool IsBlankCursor(HCURSOR cursor);

}  // namespace win
