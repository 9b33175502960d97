/*
 * Turns a LOGFONT and a scale into a Qt font with whole-pixel metrics, and draws single-byte text
 * with it. RealizeFont looks for the exact request first; failing that, Resolve reduces the
 * request to what affects the result, and Build runs only if no earlier request came to the same.
 * Glyphs and advances are worked out per Windows-1252 byte in a table that equivalent fonts share.
 * Measuring and drawing both add up the same rounded advances, so a text ends where its width said
 * it would. The caches share one lock, while each glyph table has its own.
 */
#include "platform/ui/gdi/internal/FontEngine.h"

#include "platform/base/codepage.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace platform::ui {

namespace {

struct Substitution
{
    const char* windowsFace;
    const char* installedFace;
    bool dialogFace = false;  // drawn narrower at screen sizes (kDialogStretch)
};

// Windows faces and the metric-compatible faces installed in their place.
constexpr Substitution kSubstitutions[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Helvetica", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans", true},
    {"MS Shell Dlg 2", "Liberation Sans", true},
    {"MS Sans Serif", "Liberation Sans", true},
    {"Tahoma", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    {"Small Font", "DejaVu Sans"},
    {"Small Fonts", "DejaVu Sans"},
};

// The Windows dialog font's small screen sizes are narrower than Arial: at 8 pt its common lower-case
// letters are 5 pixels wide where Liberation Sans rounds to 6, while the alphabet's average (the
// dialog base units, 6 x 13) is the same. Liberation Sans at 89 % width draws those letters 5 pixels
// wide and keeps the base units, so texts fit the templates' rectangles. Larger sizes (printers,
// headlines of more than kDialogStretchMaxPixels) keep the outline face's widths.
constexpr int kDialogStretch = 89;
constexpr int kDialogStretchMaxPixels = 32;

// Folds only A to Z and does not depend on the locale; bytes above 0x7F must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

QString FromCp1252(std::string_view s)
{
    QString out;
    for (unsigned char c : s) out.append(QChar(static_cast<char16_t>(codepage::Cp1252ToUnicode(c))));
    return out;
}

const Substitution* FindSubstitution(std::string_view face)
{
    // Whole names are compared, so "Arial Narrow" does not fall under "Arial" and the order of the
    // table does not matter.
    for (const Substitution& s : kSubstitutions)
        if (EqualNoCase(face, s.windowsFace)) return &s;
    return nullptr;
}

// Used both for probing a face at 1000 pixels and for the final font, so the ratio is measured
// with the same style settings. Weights above 1000 are cut to the top of Qt's range, and 0 or less
// means normal.
QFont MakeQFont(const QString& family, int pixelSize, const LOGFONT& lf, int stretch = 100)
{
    QFont f(family);
    f.setPixelSize(std::max(1, pixelSize));
    if (stretch != 100) f.setStretch(stretch);
    LONG weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    // Widths are sums of single advances, so kerning between pairs would make them wrong.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Glyph indexes are only valid within one font file, so Qt must not fill in missing characters
    // from other fonts.
    QFont::StyleStrategy strategy = QFont::NoFontMerging;
    strategy = static_cast<QFont::StyleStrategy>(
        strategy | (lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias));
    f.setStyleStrategy(strategy);
    return f;
}

// Cell height (ascent + descent) per pixel of character height, for a face and style.
double CellRatio(const QString& family, const LOGFONT& lf)
{
    // A size of 1000 pixels keeps rounding out of the ratio.
    QRawFont raw = QRawFont::fromFont(MakeQFont(family, 1000, lf));
    if (!raw.isValid()) return 1.15;
    double cell = raw.ascent() + raw.descent();
    return cell > 0 ? cell / 1000.0 : 1.15;
}

int CeilMetric(qreal v)
{
    // The small deduction absorbs floating-point noise: 12.0004 stays 12 instead of growing the
    // cell to 13, while 12.3 still becomes 13.
    return static_cast<int>(std::ceil(v - 1e-3));
}

// What a request comes to once its face is substituted and its height is in device pixels:
// requests that differ only in spelling (face names, weight 0 or 400, other LOGFONT fields)
// share one realisation.
struct Resolved
{
    QString family;
    int pixelSize = 1;
    int stretch = 100;
    LONG weight = FW_NORMAL;
    bool italic = false, underline = false, strikeOut = false, noAntialias = false;

    // Returns references to the members, so the result must not outlive the object. A new field
    // that affects the look must be added here too, or requests that differ in it would share one
    // font.
    auto Key() const
    {
        return std::tie(family, pixelSize, stretch, weight, italic, underline, strikeOut, noAntialias);
    }
    bool operator<(const Resolved& o) const { return Key() < o.Key(); }
};

Resolved Resolve(const LOGFONT& lf, double scale)
{
    Resolved r;
    std::string_view face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    r.family = SubstituteFace(face, lf.lfPitchAndFamily);
    // The sign selects the meaning. A negative height is the character height: -13 at scale 2
    // gives 26 pixels. A positive one is the cell height and is divided by the cell ratio: 23 at a
    // ratio of 1.15 gives 20. Zero stands for a cell of 16 times the scale, and the result is at
    // least 1 pixel.
    const double h = lf.lfHeight * scale;
    int px;
    if (h < 0)
        px = static_cast<int>(std::lround(-h));
    else
        px = static_cast<int>(std::lround((h > 0 ? h : 16.0 * scale) / CellRatio(r.family, lf)));
    r.pixelSize = std::max(1, px);
    // Looked up by the requested name, because the family no longer tells a dialog face from Arial
    // once both have become Liberation Sans. A dialog face at 32 pixels is still narrowed, at 33
    // it is not.
    const Substitution* sub = FindSubstitution(face);
    r.stretch = sub && sub->dialogFace && r.pixelSize <= kDialogStretchMaxPixels ? kDialogStretch : 100;
    r.weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
    r.italic = lf.lfItalic != 0;
    r.underline = lf.lfUnderline != 0;
    r.strikeOut = lf.lfStrikeOut != 0;
    r.noAntialias = lf.lfQuality == NONANTIALIASED_QUALITY;
    return r;
}

std::shared_ptr<RealFont> Build(const Resolved& r, const LOGFONT& lf)
{
    auto rf = std::make_shared<RealFont>();
    rf->logFont = lf;
    const int px = r.pixelSize;
    rf->font = MakeQFont(r.family, px, lf, r.stretch);
    rf->raw = QRawFont::fromFont(rf->font);
    rf->pixelSize = px;
    if (rf->raw.isValid()) {
        rf->ascent = CeilMetric(rf->raw.ascent());
        rf->descent = CeilMetric(rf->raw.descent());
        rf->externalLeading = std::max(0, static_cast<int>(std::lround(rf->raw.leading())));
        rf->aveCharWidth = static_cast<int>(std::lround(rf->raw.averageCharWidth()));
        rf->maxCharWidth = static_cast<int>(std::lround(rf->raw.maxCharWidth()));
    } else {
        // Estimates for a font Qt cannot load, so layout still gets usable sizes: 16 pixels give
        // ascent 16, descent 4 and average width 8.
        rf->ascent = px;
        rf->descent = px / 4;
        rf->aveCharWidth = px / 2;
        rf->maxCharWidth = px;
    }
    // Added from the rounded parts, so ascent plus descent is exactly the height that line
    // placement relies on.
    rf->height = rf->ascent + rf->descent;
    rf->internalLeading = std::max(0, rf->height - px);
    QFontMetricsF fm(rf->font);
    // The lower bound of 1 keeps the line off the baseline and visible at small sizes; the same
    // goes for the thickness and the strike-out.
    rf->underlinePos = std::max(1, static_cast<int>(std::lround(fm.underlinePos())));
    rf->lineThickness = std::max(1, static_cast<int>(std::lround(fm.lineWidth())));
    rf->strikeOutPos = std::max(1, static_cast<int>(std::lround(fm.strikeOutPos())));

    rf->glyphs = std::make_shared<GlyphTable>(rf->raw, rf->aveCharWidth);
    return rf;
}

}  // namespace

// Tries the table, then an installed family of that name, then the family bits, then the pitch
// bits. The table therefore wins even if the Windows face itself is installed, and a roman family
// wins over fixed pitch. With no hint at all the result is Liberation Sans.
QString SubstituteFace(std::string_view face, BYTE pitchAndFamily)
{
    if (const Substitution* s = FindSubstitution(face)) return QString::fromLatin1(s->installedFace);
    if (!face.empty()) {
        QString name = FromCp1252(face);
        if (QFontDatabase::hasFamily(name)) return name;
    }
    switch (pitchAndFamily & 0xF0) {
        case FF_ROMAN:
            return QStringLiteral("Liberation Serif");
        case FF_MODERN:
            return QStringLiteral("Liberation Mono");
        default:
            break;
    }
    if ((pitchAndFamily & 0x03) == FIXED_PITCH) return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

void GlyphTable::Fill(unsigned char b) const
{
    std::lock_guard lock(m_mutex);
    // Another thread may have filled this entry while this one waited for the lock. A relaxed load
    // is enough because the mutex already orders the two.
    if (m_known[b].load(std::memory_order_relaxed)) return;
    const char32_t cp = codepage::Cp1252ToUnicode(b);
    if (!m_raw.isValid()) {
        m_advance[b] = b >= 0x20 ? m_aveCharWidth : 0;
    } else if (cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0)) {  // control characters have neither
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(QChar(static_cast<char16_t>(cp))));
        if (!glyphs.isEmpty()) {
            m_glyph[b] = glyphs.front();
            const QList<QPointF> adv = m_raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
            // Rounded per character, so errors do not cancel out over a text: ten characters of
            // 6.4 pixels measure 60, not 64.
            m_advance[b] = adv.isEmpty() ? 0 : static_cast<int>(std::lround(adv.front().x()));
        }
    }
    // Must come last: the release store publishes the glyph and advance to a reader that sees the
    // flag with an acquire load without taking the lock. Bytes that have no glyph are marked as
    // well, so they are not looked up again.
    m_known[b].store(true, std::memory_order_release);
}

// The extra spacing follows every character including the last: three characters of 6 with an
// extra of 2 measure 24. DrawTextRun steps the same way.
int RealFont::Width(std::string_view text, int charExtra) const
{
    int w = 0;
    for (char c : text) w += Advance(c) + charExtra;
    return w;
}

std::shared_ptr<const RealFont> RealizeFont(const LOGFONT& lf, double scale)
{
    LOGFONT key = lf;
    size_t n = strnlen(key.lfFaceName, LF_FACESIZE);
    // The key is compared byte by byte, so leftovers behind the terminator would make equal
    // requests look different. A name that fills the whole array loses its last character to make
    // room for the terminator.
    std::memset(key.lfFaceName + n, 0, LF_FACESIZE - n);
    if (n == LF_FACESIZE) key.lfFaceName[LF_FACESIZE - 1] = 0;
    std::string k(reinterpret_cast<const char*>(&key), sizeof(key));
    k.append(reinterpret_cast<const char*>(&scale), sizeof(scale));

    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const RealFont>> cache;
    static std::map<Resolved, std::shared_ptr<const RealFont>> realised;
    // Held while a font is built too, so two threads asking for the same font do not build it
    // twice.
    std::lock_guard lock(mutex);
    auto it = cache.find(k);
    if (it != cache.end()) return it->second;
    // Fonts already handed out survive, since their users hold shared pointers. Both maps are
    // emptied together, which keeps the second one bounded as well: it only grows along with the
    // first.
    if (cache.size() > 2000) {  // many zoom levels of a preview: start over
        cache.clear();
        realised.clear();
    }
    const Resolved resolved = Resolve(key, scale);
    std::shared_ptr<RealFont> rf;
    if (auto same = realised.find(resolved); same != realised.end()) {
        // A copy with its own logFont, because other code reads fields from it that do not take
        // part in the comparison, such as the face name and the escapement. The glyph table is
        // held by pointer and stays shared.
        rf = std::make_shared<RealFont>(*same->second);
        rf->logFont = key;
    } else {
        rf = Build(resolved, key);
        realised.emplace(resolved, rf);
    }
    cache.emplace(std::move(k), rf);
    return rf;
}

// The origin is the left end of the baseline. The painter's pen and text antialiasing hint are
// left changed, so a caller that needs the old ones must save them.
void DrawTextRun(QPainter& painter, const RealFont& font, QPointF origin, std::string_view text,
                 const int* dx, int charExtra, const QColor& color)
{
    if (text.empty()) return;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(text.size()));
    positions.reserve(static_cast<qsizetype>(text.size()));
    int x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const quint32 glyph = font.Glyph(c);
        const int advance = font.Advance(c);
        // Characters with neither a glyph nor a width are left out of the run, but the position
        // still advances by their given distance or the extra spacing.
        if (glyph != 0 || advance != 0) {
            glyphs.append(glyph);
            positions.append(QPointF(x, 0));
        }
        x += dx ? dx[i] : advance + charExtra;
    }
    painter.setPen(color);
    painter.setRenderHint(QPainter::TextAntialiasing, font.logFont.lfQuality != NONANTIALIASED_QUALITY);
    if (!glyphs.isEmpty() && font.raw.isValid()) {
        QGlyphRun run;
        run.setRawFont(font.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(origin, run);
    }
    // A glyph run carries glyphs only, so the lines are drawn here. They span all the steps,
    // spacing included, and appear even when the font has no usable glyphs; y grows downwards, so
    // the underline adds and the strike-out subtracts.
    if (font.logFont.lfUnderline)
        painter.fillRect(QRectF(origin.x(), origin.y() + font.underlinePos, x, font.lineThickness), color);
    if (font.logFont.lfStrikeOut)
        painter.fillRect(QRectF(origin.x(), origin.y() - font.strikeOutPos, x, font.lineThickness), color);
}

// The height keeps its LOGFONT sign convention. A long name is cut to LF_FACESIZE - 1 characters
// and the zeroed structure supplies the terminator. A null face leaves the name empty, which
// SubstituteFace resolves to Liberation Sans.
LOGFONT MakeLogFont(LONG height, LONG weight, const char* face)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    if (face) {
        size_t n = std::min<size_t>(std::strlen(face), LF_FACESIZE - 1);
        std::memcpy(lf.lfFaceName, face, n);
    }
    return lf;
}

}  // namespace platform::ui
