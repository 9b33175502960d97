// What the widget tests share: bitmap strips of solid-coloured images served as resources, an
// owner-drawn item painted straight onto a picture with a chosen state, and colour counts.
#pragma once

#include "tests/controls/MarkupTestSupport.h"

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QImage>
#include <cstdlib>
#include <map>

// Strips by resource id: image i of a strip is filled with colors[i]; a mask colour may appear
// as a 2 x 2 patch in the top-left corner of every image.
struct StripPicture
{
    int imageSize;
    std::vector<COLORREF> colors;
    COLORREF cornerPatch = CLR_NONE;
    int height = 0;  // 0: the image size
};

class StripResources
{
public:
    explicit StripResources(std::map<UINT, StripPicture> strips) : m_strips(std::move(strips))
    {
        platform::ui::SetBitmapResourceLoader([this](UINT id, QImage* image, int* bpp) {
            auto it = m_strips.find(id);
            if (it == m_strips.end()) return false;
            const StripPicture& s = it->second;
            const int h = s.height ? s.height : s.imageSize;
            *image = QImage(s.imageSize * static_cast<int>(s.colors.size()), h, QImage::Format_RGB32);
            for (size_t i = 0; i < s.colors.size(); ++i)
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < s.imageSize; ++x) {
                        COLORREF c = s.colors[i];
                        if (s.cornerPatch != CLR_NONE && x < 2 && y < 2) c = s.cornerPatch;
                        image->setPixelColor(static_cast<int>(i) * s.imageSize + x, y,
                                             QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
                    }
            *bpp = 24;
            return true;
        });
    }
    ~StripResources() { platform::ui::SetBitmapResourceLoader(nullptr); }

private:
    std::map<UINT, StripPicture> m_strips;
};

// Paints the control's owner drawing onto a fresh picture of its client size.
template <class Ctrl>
void DrawOnto(GdiCanvas& canvas, Ctrl& ctrl, UINT state, UINT action = ODA_DRAWENTIRE)
{
    CRect client;
    ctrl.GetClientRect(&client);
    DRAWITEMSTRUCT dis{ODT_BUTTON,
                       static_cast<UINT>(ctrl.GetDlgCtrlID()),
                       0,
                       action,
                       state,
                       ctrl.m_hWnd,
                       canvas.dc.m_hDC,
                       client,
                       0};
    ctrl.DrawItem(&dis);
}

inline int CountColor(const GdiCanvas& canvas, COLORREF color, const CRect& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.At(x, y) == color) ++n;
    return n;
}

inline COLORREF At(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Whether a pixel is the colour within tolerance on each channel: smoothed text has few pixels of
// its exact colour.
inline bool Near(COLORREF pixel, COLORREF color, int tolerance = 0x30)
{
    return std::abs(int(GetRValue(pixel)) - int(GetRValue(color))) <= tolerance &&
           std::abs(int(GetGValue(pixel)) - int(GetGValue(color))) <= tolerance &&
           std::abs(int(GetBValue(pixel)) - int(GetBValue(color))) <= tolerance;
}

// The smallest rectangle holding every pixel of the colour; empty when none.
inline CRect InkOf(const GdiCanvas& canvas, COLORREF color)
{
    const QImage& image = canvas.Image();
    CRect r(image.width(), image.height(), 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (canvas.At(x, y) == color) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.IsRectEmpty() ? CRect() : r;
}

// A move of the pointer without buttons, as the window system delivers it to the widget.
inline void MovePointer(QWidget* widget, QPoint p)
{
    QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
