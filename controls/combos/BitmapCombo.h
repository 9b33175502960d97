// CBitmapCombo: an owner-drawn combo box whose items show a 16 x 16 image before their text and
// carry an image index and a value in their item data (value << 8 | image); item texts may be
// bold ("<b>") or indented ("<tab>"), and a typed letter chooses the next item beginning with it.
#pragma once

#include "controls/converter/DialogConverter.h"
#include "controls/widgets/WidgetSupport.h"
#include "platform/ui/afxwin.h"

class CBitmapCombo : public CSelfDeleting<CComboBox>
{
public:
    CBitmapCombo() = default;
    ~CBitmapCombo() override;

    // Replaces the image list by the 16 x 16 images of the bitmap (mask colour 0x800080; colour
    // depth 256 gives 8-bit, 24 or a bitmap of 24 bits and more 24-bit, else 4-bit) and makes the
    // list items 18 pixels high. FALSE, and nothing changed, when the bitmap does not load.
    BOOL LoadImages(UINT nBitmapId, int nColorDepth);
    void DeleteImages();

    // Inserts at index (an existing position or the count); returns the index passed in.
    int InsertItem(int nIndex, LPCTSTR text, int nImage, int nValue);
    // Appends (the list's own sorting applies); the new index.
    int AddItem(LPCTSTR text, int nImage, int nValue);
    // The value part (signed, 24 bits); -1 for an invalid index.
    int GetItemValue(int nIndex) const;
    // The image part; -1 for an invalid index.
    int GetItemImageIndex(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CImageList m_imageList;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

// The item data of an item: value << 8 | (image & 0xFF).
DWORD_PTR PackBitmapComboData(int nImage, int nValue);
// The value part of item data, shifted arithmetically.
int BitmapComboValueOf(DWORD_PTR data);
// The item text without every "<n>", "<b>" and "<tab>" (exact case): what the type-ahead compares.
CString BitmapComboPlainText(const CString& text);

// The converter's row for owner-draw combo boxes: a self-deleting CBitmapCombo with the images
// of theme bitmap 3.
ConvertResult MakeBitmapCombo(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);
