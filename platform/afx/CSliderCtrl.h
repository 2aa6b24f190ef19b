// CSliderCtrl: the framework's object for a trackbar control ("msctls_trackbar32").
#pragma once

#include "platform/afx/CWnd.h"

class CSliderCtrl : public CWnd {
public:
    CSliderCtrl() = default;

    int GetPos() const;
    void SetPos(int nPos);  // redraws; kept inside the range by the control
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void SetTicFreq(int nFreq);
    int SetLineSize(int nSize);  // returns the previous size
    int SetPageSize(int nSize);
};
