// Image lists: rows of equally sized images cut from bitmap strips, with a mask that makes the
// strip's mask colour draw as nothing. A 4-bit list (ILC_COLOR4, ILC_COLOR) keeps the 16 colours
// of the standard palette, each pixel the nearest of them; deeper lists keep the colours.
#pragma once

#include "platform/ui/gdi/DC.h"

#include <QImage>
#include <memory>
#include <vector>

class CImageList;

namespace platform::ui {

struct ImageListData
{
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    std::vector<QImage> images;  // ARGB32; alpha 0 where the mask hides the pixel
    COLORREF bkColor = CLR_NONE;
    CImageList* permanent = nullptr;
    std::unique_ptr<CImageList> wrapper;
    ~ImageListData();
};

ImageListData* ImageListFromHandle(HIMAGELIST h);

}  // namespace platform::ui

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
BOOL ImageList_Remove(HIMAGELIST himl, int i);
// Draws image i at (x, y) in device pixels of the point: ILD_NORMAL draws the hidden pixels in
// the list's background colour (nothing when it is CLR_NONE), ILD_TRANSPARENT never draws them,
// ILD_BLEND50 and ILD_BLEND25 mix the image with the system highlight colour by half or a quarter.
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// Image i greyed and faded towards the button face, as a disabled toolbar button shows an image
// that has no disabled list; hidden pixels are not drawn.
BOOL ImageList_DrawGrayed(HIMAGELIST himl, int i, HDC hdcDst, int x, int y);

class CImageList : public CObject
{
    DECLARE_DYNAMIC(CImageList)

public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    static CImageList* FromHandle(HIMAGELIST h);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // From a bitmap resource: cx wide images, a mask from crMask unless it is CLR_NONE.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    int GetImageCount() const;
    BOOL SetImageCount(UINT uNewCount);
    // The index of the first image added, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    BOOL Remove(int nImage);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
};
