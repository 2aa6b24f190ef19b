// CFullScreenWnd: the saver scene over the whole screen, topmost, with the blank pointer. It ends
// on the first sign of the user: the pointer more than 3 pixels (city-block) from where it was
// first seen, a mouse button or a key. It refuses the platform's screen-saver and close system
// commands.
#pragma once

#include "platform/afx/CPoint.h"
#include "saver/SaverWnd.h"

// The first pointer position the window took, in screen coordinates. Both are process-wide,
// zero at start and never reset: distances are always measured from that first position.
extern int g_bFirstCursorSeen;
extern CPoint g_ptFirstCursor;

class CFullScreenWnd : public CSaverWnd {
public:
    CFullScreenWnd();
    ~CFullScreenWnd() override;

    // Creates the window over (0, 0, screen width, screen height) without a parent.
    BOOL CreateFullScreen();

    // Pointer movement beyond this city-block distance from the first position ends the saver.
    static constexpr int kMoveTolerance = 3;

    // Acts on the messages that end or guard the saver, then hands each to the scene's
    // procedure unless it is refused outright.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Takes the first pointer position, or closes the window once the pointer has gone too far.
    void TestMovement();
    // Moves the pointer one pixel right and up (left and up when the first move is blocked).
    void NudgePointer();
    void RequestClose();
};
