// CImage: a picture loaded from a BMP, PNG or JPEG file (or made empty), drawn at its size or
// stretched. A picture with its own transparency (32 bits with alpha) is blended; any other is
// copied under the target's stretch mode.
#pragma once

#include "platform/ui/gdi/DC.h"

class CImage
{
public:
    CImage() = default;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // The file name is cp1252. E_FAIL when the file cannot be read or holds no picture.
    HRESULT Load(LPCTSTR pszFileName);
    // nBPP 32 with dwFlags createAlphaChannel (1) gives a picture with transparency.
    BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0);
    void Destroy();
    bool IsNull() const { return m_hBitmap == nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    int GetBPP() const;
    bool IsDIBSection() const { return true; }
    operator HBITMAP() const { return m_hBitmap; }
    void Attach(HBITMAP hBitmap);
    HBITMAP Detach();

    // A memory context with the picture selected, until the matching ReleaseDC.
    HDC GetDC() const;
    void ReleaseDC() const;

    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
              int nSrcWidth, int nSrcHeight) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc) const;
    BOOL Draw(HDC hDestDC, int xDest, int yDest) const;
    BOOL Draw(HDC hDestDC, const POINT& pointDest) const { return Draw(hDestDC, pointDest.x, pointDest.y); }
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest) const;

    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP = SRCCOPY) const;
    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                    DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, const RECT& rectDest, DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwROP = SRCCOPY) const;

    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);

    static constexpr DWORD createAlphaChannel = 0x01;

private:
    BOOL Blit(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
              int nSrcWidth, int nSrcHeight, DWORD dwROP, bool blend) const;

    HBITMAP m_hBitmap = nullptr;
    mutable HDC m_hDC = nullptr;
    mutable HGDIOBJ m_hOldBitmap = nullptr;
    mutable int m_nDCRefCount = 0;
};
