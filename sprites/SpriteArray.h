// CSpriteArray: the sprites of a sprite window, as CSprite pointers. Index order is drawing
// order: a later sprite covers an earlier one.
#pragma once

#include "platform/afx/CPtrArray.h"
#include "platform/win/WinTypes.h"

class CDC;
class CSprite;

class CSpriteArray : public CPtrArray {
public:
    CSprite* GetSprite(int index) const { return static_cast<CSprite*>(GetAt(index)); }

    // Draws every sprite with the same arguments, index 0 first (see CSprite::Draw).
    virtual void DrawAll(CDC* pDC, CDC* pSrcDC, const RECT* pClip);
};
