// The trackbar's framework object: thin members over the TBM_ messages.
#include "platform/afx/CSliderCtrl.h"

#include "platform/win/WinCtrl.h"

int CSliderCtrl::GetPos() const { return int(::SendMessage(m_hWnd, TBM_GETPOS, 0, 0)); }
void CSliderCtrl::SetPos(int nPos) { ::SendMessage(m_hWnd, TBM_SETPOS, TRUE, nPos); }
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) {
    ::SendMessage(m_hWnd, TBM_SETRANGEMIN, WPARAM(bRedraw), nMin);
}
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) {
    ::SendMessage(m_hWnd, TBM_SETRANGEMAX, WPARAM(bRedraw), nMax);
}
void CSliderCtrl::SetTicFreq(int nFreq) { ::SendMessage(m_hWnd, TBM_SETTICFREQ, WPARAM(nFreq), 0); }
int CSliderCtrl::SetLineSize(int nSize) {
    return int(::SendMessage(m_hWnd, TBM_SETLINESIZE, 0, nSize));
}
int CSliderCtrl::SetPageSize(int nSize) {
    return int(::SendMessage(m_hWnd, TBM_SETPAGESIZE, 0, nSize));
}
