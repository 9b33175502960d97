// CNewDialog: the base of the program's dialogs and main views. It takes its colours from the
// look tables, translates its caption and control texts (widening short controls whose text
// grew), has its plain controls converted into the library's owner-drawn ones, paints its
// background (colour, picture or gradient, with a rounded header box over the hidden control
// 1000) and paints its owner-drawn statics as note boxes.
#pragma once

#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/Image.h"

#include <vector>

// Draws the old framed look of main views also on newer Windows (FALSE at start-up).
extern BOOL g_bClassicLook;
// Draws a line at the left edge of a main view without header box.
extern BOOL g_bViewEdgeLine;

// The control that marks a dialog's header box.
inline constexpr int kHeaderPlaceholderId = 1000;

class CNewDialog : public CDialog
{
    DECLARE_DYNAMIC(CNewDialog)

public:
    CNewDialog();
    CNewDialog(UINT nIDTemplate, CWnd* pParentWnd);
    ~CNewDialog() override;

    COLORREF m_backColor;   // around the header box
    COLORREF m_boxColor;    // the header box; the whole background without one; converted controls
    COLORREF m_frameColor;  // outline of the header box
    COLORREF m_textColor;
    COLORREF m_headColor1;  // "<head>" boxes: fill
    COLORREF m_headColor2;  // "<head>" boxes: text
    CRect m_headerRect;     // of control 1000, in client coordinates; empty none
    CImage m_backImage;     // the background picture, loaded on the first paint that needs it
    BOOL m_bConvertLists = TRUE;
    BOOL m_bConvertCombos = TRUE;
    BOOL m_bPictureLists = FALSE;
    UINT m_nPictureListId = 0;     // the last list view the converter converted
    UINT m_nHeaderIconBitmap = 0;  // drawn at the top left; 0 none
    CImageList m_headerIcons;
    BOOL m_bMainView = FALSE;
    BOOL m_bInitialised = FALSE;
    BOOL m_bBareStatics = FALSE;  // owner-drawn statics get no background

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void PaintBackground(CDC* pDC, const CRect& client);
};

// The width a control needs for its translated text, or 0 when it keeps its size: only a text
// longer than a non-empty German one in a control below 25 pixels high that is no combo box; the
// text is measured on dc (its font selected) without the mark-up tags when stripTags is set, plus
// the width of "0", and 15 more for a check box. No widening in main views.
int WidenedControlWidth(CDC& dc, const CString& className, DWORD style, const CString& german,
                        const CString& translated, const CRect& windowRect, BOOL bMainView, BOOL bStripTags);

// Draws the background picture (loaded into image on first need) over the client area: stretched
// to it when the smaller ratio of client to picture size is below 1, else at its own size,
// centred. FALSE when there is no picture to draw.
BOOL DrawBackgroundPicture(CDC* pDC, CImage& image, const CRect& client);
// Whether captions and control texts are translated (a language other than German is loaded).
BOOL DialogTranslationOn();
// How far a widened control keeps from its neighbours and from the edges of what holds it.
inline constexpr int kWidenedGap = 4;
// Which way a widened control grows: a text that begins at its left edge only rightwards, one
// centred rightwards and then leftwards, one ending at its right edge leftwards and then rightwards.
enum class WidenSide { kRight, kRightThenLeft, kLeftThenRight };
// The way for a control of the class and style at rect among its siblings: a push button keeps
// the right edge of its column (a control above or below it ending where it ends) and grows
// leftwards first, else rightwards first; check boxes, radio buttons and centred labels grow
// rightwards first and then leftwards (a text cut at the dialog's edge is worse than a box out of
// line), right-aligned labels leftwards first, all others only rightwards.
WidenSide WidenSideOf(const CString& className, DWORD style, const CRect& rect, const std::vector<CRect>& siblings);
// Where a control of rect stands widened to width among the rectangles of its siblings in the
// client area, growing as side says: it covers no sibling it did not overlap before, and stays
// inside a sibling that holds it (a frame, the header box) and inside the client area, taking
// what room there is when that is less than width.
CRect WidenedControlRect(const CRect& rect, int width, const std::vector<CRect>& siblings,
                         const CRect& client, WidenSide side);
// Translates a control's text into the current language and widens it where the text grew
// (WidenedControlWidth, WidenedControlRect).
void TranslateDialogChild(CWnd* pDialog, CWnd* pChild, CDC& dc, BOOL bMainView, BOOL bStripTags);
// Paints an owner-drawn static as a note box: its text in textColor (grey when disabled) on fill,
// in the control's font.
void DrawOwnerDrawnStatic(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF fill, COLORREF textColor, BOOL bBare);
