// CBitmapList: an owner-drawn list box with a 16 x 16 image per item. An item's data packs the
// image index in its low 8 bits and the caller's value above them.
#pragma once

#include "controls/widgets/WidgetSupport.h"

class CBitmapList : public CSelfDeleting<CListBox>
{
public:
    CBitmapList();
    ~CBitmapList() override;

    // The images from a bitmap strip (24-bit when the strip is, else 4-bit; 0x800080
    // transparent); the items become 18 pixels high.
    BOOL LoadImages(UINT nBitmapId);
    int AddItem(LPCTSTR lpszText, int nImage, LONG_PTR nValue);
    int InsertItem(int nIndex, LPCTSTR lpszText, int nImage, LONG_PTR nValue);
    LONG_PTR GetItemValue(int nIndex) const;
    int GetItemImage(int nIndex) const;

    static DWORD_PTR PackItemData(int nImage, LONG_PTR nValue);
    static LONG_PTR ValueOf(DWORD_PTR data);
    static int ImageOf(DWORD_PTR data);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    CImageList m_images;
    int m_nCurrent = -1;  // drawn bold with "*" appended
    int m_nItemHeight = 18;
};
