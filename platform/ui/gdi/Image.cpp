/*
 * Holds one bitmap handle and draws the picture behind it onto other device contexts. Load, Create
 * and Attach each drop the old picture first and then store a new handle, while the getters look
 * the handle up again on each call. The Draw, BitBlt and StretchBlt overloads fill in missing
 * positions and sizes and end in Blit, which either blends through a painter or copies from a
 * memory context. That context is shared and counted, so each GetDC needs its ReleaseDC.
 */
#include "platform/ui/gdi/Image.h"

#include "platform/base/codepage.h"
#include "platform/ui/gdi/internal/DcInternal.h"

#include <QFile>
#include <QString>

using namespace platform::ui;
using namespace platform::ui::dcimpl;

namespace {

// Gives null for a handle of another kind as well as for an unknown one, which callers treat as
// having no picture.
GdiObject* PictureOf(HBITMAP h)
{
    GdiObject* o = GdiFromHandle(h);
    return (o && o->kind == GdiKind::Bitmap) ? o : nullptr;
}

}  // namespace

CImage::~CImage()
{
    Destroy();
}

HRESULT CImage::Load(LPCTSTR pszFileName)
{
    // The old picture goes before anything can fail, so a failed load leaves the object empty.
    Destroy();
    if (!pszFileName || !*pszFileName) return E_FAIL;
    std::string utf8 = codepage::Cp1252ToUtf8(pszFileName);
    QFile file(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (!file.open(QIODevice::ReadOnly)) return E_FAIL;
    QImage image;
    int bpp = 24;
    if (!DecodePicture(file.readAll(), &image, &bpp)) return E_FAIL;
    m_hBitmap = CreateBitmapHandle(image, bpp);
    return m_hBitmap ? S_OK : E_FAIL;
}

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags)
{
    Destroy();
    // Only the magnitude of a size counts: -32 by 16 makes a 32 by 16 picture, and a zero side is
    // refused.
    int w = std::abs(nWidth), h = std::abs(nHeight);
    if (w == 0 || h == 0) return FALSE;
    bool alpha = nBPP == 32 && (dwFlags & createAlphaChannel);
    QImage image(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A picture with alpha starts fully transparent, any other opaque black.
    image.fill(alpha ? 0u : 0xFF000000u);
    m_hBitmap = CreateBitmapHandle(image, nBPP);
    return m_hBitmap != nullptr;
}

void CImage::Destroy()
{
    while (m_nDCRefCount > 0) ReleaseDC();
    // Detach first takes the bitmap out of the memory context and clears the member, so the handle
    // is deleted unselected and just once.
    if (m_hBitmap) ::DeleteObject(Detach());
}

int CImage::GetWidth() const
{
    GdiObject* o = PictureOf(m_hBitmap);
    return o ? o->image.width() : 0;
}

int CImage::GetHeight() const
{
    GdiObject* o = PictureOf(m_hBitmap);
    return o ? o->image.height() : 0;
}

int CImage::GetBPP() const
{
    GdiObject* o = PictureOf(m_hBitmap);
    return o ? o->bitsPixel : 0;
}

void CImage::Attach(HBITMAP hBitmap)
{
    Destroy();
    // A handle that is no bitmap leaves the object empty, with the former picture already gone.
    m_hBitmap = PictureOf(hBitmap) ? hBitmap : nullptr;
}

HBITMAP CImage::Detach()
{
    while (m_nDCRefCount > 0) ReleaseDC();
    HBITMAP h = m_hBitmap;
    m_hBitmap = nullptr;
    return h;
}

HDC CImage::GetDC() const
{
    if (!m_hBitmap) return nullptr;
    // Only the first of nested calls makes the context; later ones raise the count and get the
    // same handle.
    if (m_nDCRefCount++ == 0) {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    }
    return m_hDC;
}

void CImage::ReleaseDC() const
{
    if (m_nDCRefCount <= 0) return;
    // The last release puts the old bitmap back before deleting the context, so the picture is no
    // longer selected in it.
    if (--m_nDCRefCount == 0) {
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
        m_hDC = nullptr;
        m_hOldBitmap = nullptr;
    }
}

BOOL CImage::Blit(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, DWORD dwROP, bool blend) const
{
    GdiObject* picture = PictureOf(m_hBitmap);
    DeviceContext* dc = DcFromHandle(hDestDC);
    if (!picture || !dc) return FALSE;
    // In this branch dwROP plays no part: the picture's alpha decides how it mixes with the
    // target.
    if (blend && picture->alpha) {
        QRect target = ToDeviceRect(*dc, xDest, yDest, xDest + nDestWidth, yDest + nDestHeight);
        QRect source(xSrc, ySrc, nSrcWidth, nSrcHeight);
        // An empty rectangle counts as success, since there is nothing to draw.
        if (target.isEmpty() || source.isEmpty()) return TRUE;
        if (QPainter* p = Ready(*dc)) {
            p->setRenderHint(QPainter::SmoothPixmapTransform, dc->stretchMode == HALFTONE);
            p->drawImage(target, picture->image, source);
        }
        return TRUE;
    }
    // The stretch needs a source context, so the picture is selected into the shared one just for
    // this call.
    HDC src = GetDC();
    BOOL ok =
        CDC::FromHandle(hDestDC)->StretchBlt(xDest, yDest, nDestWidth, nDestHeight, CDC::FromHandle(src),
                                             xSrc, ySrc, nSrcWidth, nSrcHeight, dwROP);
    ReleaseDC();
    return ok;
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight) const
{
    return Blit(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight, SRCCOPY,
                true);
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc) const
{
    // Right and bottom are exclusive: left 10 and right 42 give a width of 32.
    return Draw(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left,
                rectDest.bottom - rectDest.top, rectSrc.left, rectSrc.top, rectSrc.right - rectSrc.left,
                rectSrc.bottom - rectSrc.top);
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest) const
{
    return Draw(hDestDC, xDest, yDest, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight());
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const
{
    return Draw(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, GetWidth(), GetHeight());
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest) const
{
    return Draw(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left,
                rectDest.bottom - rectDest.top);
}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP) const
{
    return BitBlt(hDestDC, xDest, yDest, GetWidth(), GetHeight(), 0, 0, dwROP);
}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                    DWORD dwROP) const
{
    // Source and target sizes are the same, so nothing is scaled.
    return Blit(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nDestWidth, nDestHeight, dwROP,
                false);
}

BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, DWORD dwROP) const
{
    return StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, GetWidth(), GetHeight(), dwROP);
}

BOOL CImage::StretchBlt(HDC hDestDC, const RECT& rectDest, DWORD dwROP) const
{
    return StretchBlt(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left,
                      rectDest.bottom - rectDest.top, dwROP);
}

BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
                        int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwROP) const
{
    // Without blending, dwROP is applied even to a picture that has alpha.
    return Blit(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight, dwROP,
                false);
}

COLORREF CImage::GetPixel(int x, int y) const
{
    GdiObject* o = PictureOf(m_hBitmap);
    if (!o || !o->image.rect().contains(x, y)) return CLR_INVALID;
    return FromQRgb(o->image.pixel(x, y));
}

void CImage::SetPixel(int x, int y, COLORREF color)
{
    GdiObject* o = PictureOf(m_hBitmap);
    if (!o || !o->image.rect().contains(x, y)) return;
    if (o->selectedIn) {
        CDC::FromHandle(o->selectedIn->handle)->SetPixel(x, y, color);  // through the context painting it
        return;
    }
    // The colour is written with full alpha, so the pixel becomes opaque even in a transparent
    // picture.
    o->image.setPixel(x, y, ToQColor(color).rgb());
}
