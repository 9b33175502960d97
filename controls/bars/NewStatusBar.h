// CNewStatusBar: the main frame's status bar with one pane that holds a progress bar, and the
// process-wide functions that show, advance and remove that progress bar from anywhere.
#pragma once

#include "platform/ui/afxwin.h"

inline constexpr UINT kProgressPaneIndicator = 59142;
inline constexpr UINT kProgressPaneCtrlId = 1002;
inline constexpr UINT kProgressCtrlId = 126;
inline constexpr int kProgressPaneWidth = 100;

// The pane control: an owner-drawn button that draws nothing itself and holds the progress bar
// while a progress runs.
class CStatusCtrl : public CButton
{
public:
    CProgressCtrl m_progress;
    int m_nTotal = 0;
    int m_nLastPos = 0;

    // Creates the progress bar inside the pane (range 0-20); FALSE without a window.
    BOOL Start(int total, BOOL bSmooth);
    // Moves the bar to step * 100 / total / 5 when that differs from the last position shown.
    void Step(int step);
    void Stop();

protected:
    void DrawItem(LPDRAWITEMSTRUCT) override {}
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CNewStatusBar : public CStatusBar
{
public:
    CStatusCtrl m_paneCtrl;
    int m_nProgressPane = -1;

    // Makes the pane 100 pixels wide without text and creates the pane control in it; it then
    // becomes the target of the progress functions.
    BOOL CreateProgressPane(int nPane);
    // Gives the key indicators ("CAP", "NUM", "SCRL") their texts in the current language and
    // the widths of those texts; at creation and after a change of the language.
    void TranslateIndicators();

protected:
    void PlacePaneCtrl();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

// FALSE without a status bar's progress pane or while a progress runs.
BOOL BeginProgress(int total, BOOL bSmooth);
void StepProgress(int step);
// Removes the progress bar when one runs.
void EndProgress();
