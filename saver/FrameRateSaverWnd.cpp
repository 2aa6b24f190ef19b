// The frame-rate overlay: counting ticks, sampling the CPU time, drawing the figures.
#include "saver/FrameRateSaverWnd.h"

#include <algorithm>

#include "platform/afx/CClientDC.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinGdi.h"

namespace {

constexpr int kMargin = 6;   // from the window's edges
constexpr int kPadding = 3;  // around the text, on a black plate that keeps it readable

}  // namespace

BEGIN_MESSAGE_MAP(CFrameRateSaverWnd, CSaverWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

CFrameRateSaverWnd::CFrameRateSaverWnd() : CSaverWnd(TRUE) {}

CFrameRateSaverWnd::~CFrameRateSaverWnd() = default;

void CFrameRateSaverWnd::OnTimer(UINT nIDEvent) {
    CSaverWnd::OnTimer(nIDEvent);
    if (nIDEvent != kAnimationTimer) return;
    ++m_frames;
    const DWORD now = ::GetTickCount();
    if (m_sampleStart == 0) {
        m_sampleStart = now;
        m_cpuStart = std::clock();
        m_frames = 0;
    } else if (now - m_sampleStart >= kSampleMs) {
        Sample();
    }
    DrawOverlay();
}

void CFrameRateSaverWnd::Sample() {
    const DWORD now = ::GetTickCount();
    const std::clock_t cpu = std::clock();
    const double seconds = double(now - m_sampleStart) / 1000.0;
    const double cpuSeconds = double(cpu - m_cpuStart) / CLOCKS_PER_SEC;
    const int load = int(std::clamp(cpuSeconds / seconds * 100.0 + 0.5, 0.0, 999.0));
    m_text.Format("FPS: %.1f  Load: %d%%", m_frames / seconds, load);
    m_sampleStart = now;
    m_cpuStart = cpu;
    m_frames = 0;
}

void CFrameRateSaverWnd::DrawOverlay() {
    if (m_text.IsEmpty() || !m_bSceneReady) return;
    CRect client;
    GetClientRect(&client);
    const CSize extent = m_dcWork.GetTextExtent(m_text);
    CRect plate(0, 0, extent.cx + 2 * kPadding, extent.cy + 2 * kPadding);
    plate.OffsetRect(kMargin, client.Height() - kMargin - plate.Height());
    m_dcWork.FillSolidRect(&plate, RGB(0, 0, 0));
    m_dcWork.SetBkMode(TRANSPARENT);
    m_dcWork.SetTextColor(RGB(255, 255, 0));
    m_dcWork.TextOut(plate.left + kPadding, plate.top + kPadding, m_text);
    CClientDC dc(this);
    dc.BitBlt(plate.left, plate.top, plate.Width(), plate.Height(), &m_dcWork, plate.left,
              plate.top, SRCCOPY);
}
