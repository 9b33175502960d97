// Window contexts taken outside a paint (GetDC, CClientDC, CWindowDC). They measure through the
// fonts' metrics like any context; what they draw goes to the window's retained picture, which
// the next paint of the window shows over what its WM_PAINT painted (and then forgets, as a
// repaint on Windows paints over what a window context drew).
#pragma once

#include "platform/ui/gdi/DC.h"

class CWnd;

namespace platform::ui {

// Draws the retained picture of the window of a paint context into the part being painted and
// clears that part of the picture. Called by EndPaint.
void ShowRetainedPicture(DeviceContext& paint);
// The size of the window's retained picture; empty while no context has drawn on it or read it.
QSize RetainedPictureSize(HWND hWnd);

}  // namespace platform::ui

// A context of the window's client area (nullptr: the screen, for measuring).
HDC GetDC(HWND hWnd);
// As GetDC: the windows of this layer have their frames drawn by the window system.
HDC GetWindowDC(HWND hWnd);
// 1 when the context was the window's, else 0.
int ReleaseDC(HWND hWnd, HDC hDC);

class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)

public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC
{
    DECLARE_DYNAMIC(CWindowDC)

public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
