// CIE4Bar: the toolbar of the current main view, in the main frame's rebar. Flat buttons with an
// image and a translated label under it, sized to the screen's width, translated tooltips, and up
// to ten buttons that open a menu from a drop-down arrow.
#pragma once

#include "platform/ui/afxwin.h"

class CMainChildFrame;

inline constexpr int kMaxDropDowns = 10;
inline constexpr UINT kScratchToolbarId = 59397;
inline constexpr int kToolbarImageWidth = 22;
inline constexpr int kToolbarImageHeight = 20;
inline constexpr COLORREF kToolbarMaskColor = 0xFF00FF;

// The widest a button may be on a screen of screenWidth pixels (0: the width is unknown) for a
// bar of buttons and separators: the width shared out, kept within 30-100.
int ToolbarButtonWidthLimit(int screenWidth, int buttons, int separators);

class CIE4Bar : public CToolBar
{
public:
    CIE4Bar() = default;
    ~CIE4Bar() override;

    UINT m_dropDownCommands[kMaxDropDowns] = {};  // 0 marks a free slot
    UINT m_dropDownMenus[kMaxDropDowns] = {};

    // Builds the bar in pParent from a toolbar resource and, when given, a bitmap of one 22 x 20
    // image per button (magenta transparent). FALSE when the resource does not load or a window
    // cannot be made.
    BOOL Create(CWnd* pParent, UINT nToolbarId, UINT nBitmapId);
    // Gives the command's buttons a drop-down arrow and stores the pair (also when no button has
    // the command); FALSE when all ten slots are used.
    BOOL AddDropDown(UINT nCommand, UINT nMenuId);
    // Tracks the command's menu under its button, prepared as the frame's menus are, with the
    // child frame receiving its commands. FALSE for a command without slot or button, and (with a
    // message) for a slot without menu.
    BOOL ShowDropDown(UINT nCommand, CMainChildFrame* pOwner);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CImageList m_images;
};
