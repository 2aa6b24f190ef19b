// The virtual-key codes of key events, defined once for every layer: the backends translate
// their native keys into these, and the window layer's VK_* constants are these values. Letters
// and digits are their upper-case ASCII codes and have no name here.
#pragma once

namespace backend::key {

constexpr unsigned kBack = 0x08;
constexpr unsigned kTab = 0x09;
constexpr unsigned kReturn = 0x0D;
constexpr unsigned kShift = 0x10;
constexpr unsigned kControl = 0x11;
constexpr unsigned kMenu = 0x12;  // Alt
constexpr unsigned kPause = 0x13;
constexpr unsigned kCapital = 0x14;  // Caps Lock
constexpr unsigned kEscape = 0x1B;
constexpr unsigned kSpace = 0x20;
constexpr unsigned kPrior = 0x21;  // Page Up
constexpr unsigned kNext = 0x22;   // Page Down
constexpr unsigned kEnd = 0x23;
constexpr unsigned kHome = 0x24;
constexpr unsigned kLeft = 0x25;
constexpr unsigned kUp = 0x26;
constexpr unsigned kRight = 0x27;
constexpr unsigned kDown = 0x28;
constexpr unsigned kInsert = 0x2D;
constexpr unsigned kDelete = 0x2E;
constexpr unsigned kNumpad0 = 0x60;  // kNumpad0 + n for keypad digit n
constexpr unsigned kMultiply = 0x6A;
constexpr unsigned kAdd = 0x6B;
constexpr unsigned kSubtract = 0x6D;
constexpr unsigned kDecimal = 0x6E;
constexpr unsigned kDivide = 0x6F;
constexpr unsigned kF1 = 0x70;  // kF1 + n - 1 for function key n, up to F12
constexpr unsigned kF10 = kF1 + 9;

}  // namespace backend::key
