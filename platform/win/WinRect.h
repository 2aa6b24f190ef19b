// WinRect: the platform's rectangle functions. Rectangles are 32-bit signed and their right and
// bottom edges are exclusive, so a rectangle contains the pixels left <= x < right, top <= y <
// bottom.
#pragma once

#include "platform/win/WinTypes.h"

// Each function returns FALSE when given a null pointer and leaves nothing written.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT pt);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
// Stores the common part of a and b; unless they share a pixel the result is (0,0,0,0) and FALSE.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
// Stores the smallest rectangle holding both; an empty operand is ignored, and two empty operands
// give (0,0,0,0) and FALSE.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
