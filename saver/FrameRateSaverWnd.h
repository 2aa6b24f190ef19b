// CFrameRateSaverWnd: the saver scene with the frame rate and the process's CPU load shown in
// its bottom-left corner, as screen-saver hacks do when asked to (hack mode's --fps). The scene
// itself is drawn exactly as without it: the figures are drawn into the work surface after each
// tick's flush and only their rectangle is presented again.
#pragma once

#include <ctime>

#include "platform/afx/CRect.h"
#include "saver/SaverWnd.h"

class CFrameRateSaverWnd : public CSaverWnd {
public:
    CFrameRateSaverWnd();
    ~CFrameRateSaverWnd() override;

    // The figures are taken again after this many milliseconds.
    static constexpr DWORD kSampleMs = 1000;

    // The text shown, such as "FPS: 59.8  Load: 4%"; empty before the first sample.
    const CString& FrameRateText() const { return m_text; }

protected:
    void OnTimer(UINT nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    void Sample();
    void DrawOverlay();

    DWORD m_sampleStart = 0;
    std::clock_t m_cpuStart = 0;
    int m_frames = 0;
    CString m_text;
};
