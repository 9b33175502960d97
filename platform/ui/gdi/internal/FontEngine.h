// Fonts as the program asks for them (LOGFONT), made real for one device: the substitution of
// Windows face names by installed faces, heights in device pixels, metrics as TEXTMETRIC gives
// them and one whole-pixel advance per cp1252 byte, so that measuring and drawing agree.
#pragma once

#include "platform/ui/gdi/GdiDefs.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

class QPainter;

namespace platform::ui {

// The installed face that stands for a Windows face name (matched without regard to case).
// Unknown names keep their own face when it is installed, else follow the pitch and family.
QString SubstituteFace(std::string_view face, BYTE pitchAndFamily);

// The glyph and whole-pixel advance of each cp1252 byte in one font, each looked up at its
// first use (a font's texts use few of the 224 printable bytes).
class GlyphTable
{
public:
    GlyphTable(const QRawFont& raw, int aveCharWidth) : m_raw(raw), m_aveCharWidth(aveCharWidth) {}

    int Advance(unsigned char b) const
    {
        Ensure(b);
        return m_advance[b];
    }
    quint32 Glyph(unsigned char b) const
    {
        Ensure(b);
        return m_glyph[b];
    }

private:
    void Ensure(unsigned char b) const
    {
        if (!m_known[b].load(std::memory_order_acquire)) Fill(b);
    }
    void Fill(unsigned char b) const;

    QRawFont m_raw;
    int m_aveCharWidth;
    mutable std::mutex m_mutex;
    mutable std::array<std::atomic<bool>, 256> m_known{};
    mutable std::array<int, 256> m_advance{};
    mutable std::array<quint32, 256> m_glyph{};
};

struct RealFont
{
    QFont font;  // pixel size set
    QRawFont raw;
    LOGFONT logFont{};  // as asked for (heights in logical units)
    int pixelSize = 0;  // character (em) height in device pixels
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlinePos = 0;  // below the baseline
    int lineThickness = 1;
    int strikeOutPos = 0;  // above the baseline
    std::shared_ptr<const GlyphTable> glyphs;  // shared by the requests that come to this font

    int Advance(char c) const { return glyphs->Advance(static_cast<unsigned char>(c)); }
    quint32 Glyph(char c) const { return glyphs->Glyph(static_cast<unsigned char>(c)); }
    // Width in device pixels of cp1252 text, with extra pixels after each character.
    int Width(std::string_view text, int charExtra = 0) const;
    // The face name as TEXTMETRIC and GetTextFace report it: the name asked for, or the
    // installed face when none was given.
    QString Family() const { return font.family(); }
};

// The font of a LOGFONT for a device whose logical unit is `scale` device pixels high.
// Fonts are shared: the same request gives the same object.
std::shared_ptr<const RealFont> RealizeFont(const LOGFONT& lf, double scale = 1.0);

// Draws cp1252 text with its baseline starting at `origin` (device coordinates of the painter),
// each character at a whole-pixel position. dx: the advance of each character instead of the
// font's (ExtTextOut), or nullptr. Underline and strike-out as the font has them.
void DrawTextRun(QPainter& painter, const RealFont& font, QPointF origin, std::string_view text,
                 const int* dx, int charExtra, const QColor& color);

// A LOGFONT with the given character height and face (other fields as CreateFont's defaults).
LOGFONT MakeLogFont(LONG height, LONG weight, const char* face);

}  // namespace platform::ui
