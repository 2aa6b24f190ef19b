#include "sprites/SpriteArray.h"

#include "sprites/Sprite.h"

void CSpriteArray::DrawAll(CDC* pDC, CDC* pSrcDC, const RECT* pClip) {
    const int count = GetSize();
    for (int i = 0; i < count; ++i) {
        if (CSprite* sprite = GetSprite(i)) sprite->Draw(pDC, pSrcDC, pClip);
    }
}
