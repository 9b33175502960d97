// A picture to draw on through a CDC, read back as rows of characters or colours.
#pragma once

#include "platform/ui/gdi/DC.h"

#include <QImage>
#include <string>
#include <vector>

class GdiCanvas
{
public:
    explicit GdiCanvas(int width, int height, COLORREF background = RGB(255, 255, 255), int dpi = 96)
        : m_image(width, height, QImage::Format_RGB32), m_background(background)
    {
        m_image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
        int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
        m_image.setDotsPerMeterX(dpm);
        m_image.setDotsPerMeterY(dpm);
        dc.Attach(platform::ui::CreateImageContext(&m_image, dpi != 96));
    }
    ~GdiCanvas() { dc.DeleteDC(); }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    COLORREF At(int x, int y) const
    {
        QRgb c = m_image.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
    // One character per pixel: '.' for the background, '#' for black, 'o' for any other colour.
    std::string Row(int y) const
    {
        std::string s;
        for (int x = 0; x < m_image.width(); ++x) {
            COLORREF c = At(x, y);
            s += c == m_background ? '.' : (c == 0 ? '#' : 'o');
        }
        return s;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < m_image.height(); ++y) rows.push_back(Row(y));
        return rows;
    }
    // The smallest rectangle holding every pixel that is not the background; empty when none.
    CRect Ink() const
    {
        CRect r(m_image.width(), m_image.height(), 0, 0);
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                if (At(x, y) != m_background) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r.IsRectEmpty() ? CRect() : r;
    }
    bool SamePixels(const GdiCanvas& other) const { return m_image == other.m_image; }
    const QImage& Image() const { return m_image; }

    CDC dc;

private:
    QImage m_image;
    COLORREF m_background;
};
