// Fonts: the substitution of Windows faces, LOGFONT heights and point sizes per device.
#include "GdiCanvas.h"

#include "platform/ui/dialog/internal/DialogState.h"
#include "platform/base/codepage.h"
#include "platform/ui/gdi/internal/FontEngine.h"

#include <QFontInfo>
#include <cmath>
#include <cstdio>
#include <string>
#include <gtest/gtest.h>

namespace {

using platform::ui::MeasureBaseUnits;
using platform::ui::RealizeFont;
using platform::ui::SubstituteFace;

// Checks two things for each face: the name chosen, and the family Qt really uses for it. The
// second matters because Qt silently falls back to another font when one is not installed, so the
// Liberation and DejaVu fonts have to be present. An unknown face ends up at Liberation Sans.
TEST(GdiFont, WindowsFacesMapToInstalledFacesWithoutRegardToCase)
{
    const std::pair<const char*, const char*> table[] = {
        {"Arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
        {"MS Shell Dlg", "Liberation Sans"},  {"Ms Shell Dlg 2", "Liberation Sans"},
        {"Ms Sans Serif", "Liberation Sans"}, {"TAHOMA", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},   {"Times New Roman", "Liberation Serif"},
        {"Small Font", "DejaVu Sans"},        {"Small Fonts", "DejaVu Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"No Such Face", "Liberation Sans"},
    };
    for (const auto& [windows, installed] : table) {
        EXPECT_EQ(SubstituteFace(windows, DEFAULT_PITCH), QString::fromLatin1(installed)) << windows;
        LOGFONT lf = platform::ui::MakeLogFont(-12, FW_NORMAL, windows);
        EXPECT_EQ(QFontInfo(RealizeFont(lf)->font).family(), QString::fromLatin1(installed)) << windows;
    }
    // With an empty name the pitch and family bits decide alone.
    EXPECT_EQ(SubstituteFace("", FF_ROMAN), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(SubstituteFace("", FIXED_PITCH), QStringLiteral("Liberation Mono"));
}

// The character height is the cell height less the internal leading. A request of -20 must give
// exactly 20 for that difference, while 20 asks for a cell of 20, give or take one pixel, and
// leaves the characters smaller.
TEST(GdiFont, NegativeHeightIsTheCharacterHeightPositiveTheCellHeight)
{
    GdiCanvas canvas(10, 10);
    TEXTMETRIC tm;
    CFont character, cell;
    character.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    cell.CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont* old = canvas.dc.SelectObject(&character);
    canvas.dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_GT(tm.tmInternalLeading, 0);
    canvas.dc.SelectObject(&cell);
    canvas.dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    EXPECT_LT(tm.tmHeight - tm.tmInternalLeading, 20);
    // The fonts are declared after the canvas and so destroyed before it; they must no longer be
    // selected by then.
    canvas.dc.SelectObject(old);
}

TEST(GdiFont, WeightItalicAndUnderlineReachTheFont)
{
    GdiCanvas canvas(10, 10);
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_BOLD, TRUE, TRUE, FALSE, 0, 0, 0, 0, 0, "Tahoma");
    LOGFONT lf;
    // Like GetObject, it returns the number of bytes written.
    ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof(LOGFONT)));
    QFontInfo info(RealizeFont(lf)->font);
    EXPECT_TRUE(info.bold());
    EXPECT_TRUE(info.italic());
    canvas.dc.SelectObject(&font);
    TEXTMETRIC tm;
    canvas.dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmUnderlined, 0xFF);
    CString face;
    canvas.dc.GetTextFace(face);
    // The context reports the face that was asked for, not the installed one that stands in for
    // it.
    EXPECT_EQ(face, CString("Tahoma"));
    // Takes the font out of the context before it is destroyed.
    canvas.dc.SelectStockObject(SYSTEM_FONT);
}

TEST(GdiFont, PointFontHasTheSameSizeInPointsOnScreenAndOnA600DpiPrinter)
{
    GdiCanvas screen(10, 10);
    // The last argument is the resolution. At 600 dpi the canvas also reports itself as a printer.
    GdiCanvas printer(10, 10, RGB(255, 255, 255), 600);
    EXPECT_EQ(screen.dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(printer.dc.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(printer.dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);

    // Sizes in points, pixels * 72 / dpi, so that the two devices can be compared.
    struct Measured
    {
        double heightPt, emPt, widthPt;
        LONG lfHeight;
    };
    auto measure = [](CDC& dc) {
        CFont font;
        // The size is in tenths of a point, and the context passed in supplies the resolution for
        // turning it into pixels.
        font.CreatePointFont(100, "Arial", &dc);  // 10 points
        CFont* old = dc.SelectObject(&font);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        double dpi = dc.GetDeviceCaps(LOGPIXELSY);
        CSize ext = dc.GetTextExtent("Zeiterfassung der Mitarbeiter");
        LOGFONT lf;
        font.GetLogFont(&lf);
        dc.SelectObject(old);
        return Measured{tm.tmHeight * 72.0 / dpi, (tm.tmHeight - tm.tmInternalLeading) * 72.0 / dpi,
                        ext.cx * 72.0 / dpi, lf.lfHeight};
    };
    Measured s = measure(screen.dc), p = measure(printer.dc);
    // 10 * 96 / 72 is 13.33, and the minus sign marks a character height.
    EXPECT_EQ(s.lfHeight, -13);  // 10 pt at 96 dpi, rounded
    // 10 * 600 / 72 is 83.33.
    EXPECT_EQ(p.lfHeight, -83);  // 10 pt at 600 dpi
    // One screen pixel is 0.75 pt: the two agree within it.
    EXPECT_NEAR(s.emPt, 10.0, 0.75);
    // 83 pixels at 600 dpi are 9.96 pt, and one pixel is 0.12 pt, so the tolerance is little more
    // than a pixel.
    EXPECT_NEAR(p.emPt, 10.0, 0.15);
    EXPECT_NEAR(s.heightPt, p.heightPt, 0.75);
    // Rounding 13.33 to 13 pixels alone makes the screen text about 2.5 % narrower; the rest of
    // the 4 % is for advances in whole pixels.
    EXPECT_NEAR(s.widthPt, p.widthPt, p.widthPt * 0.04);
}

// The dialog faces at screen sizes are narrower than Arial, as the Windows dialog font is, while
// the alphabet still gives the dialog base units 6 x 13 at 8 pt; Arial, Tahoma and the dialog
// faces at printer sizes keep the installed face's widths.
TEST(GdiFont, DialogFacesAreNarrowerOnlyAtScreenSizes)
{
    struct Case
    {
        const char* face;
        LONG height;
        bool narrow;
    };
    // -11 is 8 pt at 96 dpi, -67 is 8 pt and -83 is 10 pt at 600 dpi. Whether a dialog face is
    // narrowed thus depends on its height as well as its name.
    const Case cases[] = {
        {"MS Shell Dlg", -11, true}, {"ms sans serif", -11, true}, {"MS Shell Dlg 2", -11, true},
        {"MS Shell Dlg", -16, true}, {"MS Shell Dlg", -83, false}, {"MS Sans Serif", -67, false},
        {"Tahoma", -11, false},      {"System", 16, false},
    };
    const std::string_view text = "Suchen nach: Mitarbeiter";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        LOGFONT lf = platform::ui::MakeLogFont(c.height, FW_NORMAL, c.face);
        const auto font = RealizeFont(lf);
        // Only the face name changes between the two requests, so a difference in width can come
        // from nothing else.
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
        const auto arial = RealizeFont(lf);
        EXPECT_EQ(font->height, arial->height);
        // Where nothing is narrowed the two widths must be equal, and their quotient is then
        // exactly 1.0.
        const double ratio = static_cast<double>(font->Width(text)) / arial->Width(text);
        if (c.narrow)
            EXPECT_NEAR(ratio, 0.89, 0.04);
        else
            EXPECT_EQ(ratio, 1.0);
    }
    CFont dialog;
    ASSERT_TRUE(dialog.CreatePointFont(80, "MS Shell Dlg"));
    // Dialog templates are scaled by these units, x by a quarter of the width and y by an eighth
    // of the height. At 6 x 13 a control 200 units wide becomes 300 pixels, so a change here would
    // shift every dialog laid out in this font.
    const SIZE units = MeasureBaseUnits(static_cast<HFONT>(dialog.GetSafeHandle()));
    EXPECT_EQ(units.cx, 6);
    EXPECT_EQ(units.cy, 13);
    EXPECT_EQ(RealizeFont(platform::ui::MakeLogFont(-11, FW_NORMAL, "MS Shell Dlg"))->Advance('n'), 5);
}

// Requests spelled differently that come to the same font share its realisation but keep the
// description they asked for; any difference that shows stays a font of its own.
TEST(GdiFont, RequestsForTheSameFontShareItsMetricsAndKeepTheirOwnDescription)
{
    const LOGFONT base = platform::ui::MakeLogFont(-13, FW_NORMAL, "MS Shell Dlg");
    const auto font = RealizeFont(base);
    // Applies one change to a copy of the base request, so that each variant differs from it only
    // in what its lambda sets.
    auto variant = [&base](auto change) {
        LOGFONT lf = base;
        change(lf);
        return lf;
    };
    // None of these alters the upright glyphs: other case, another name for the same face, weight
    // 0 for "don't care", character set and precision, and the rotation, which stays in the
    // description only.
    const LOGFONT same[] = {
        variant([](LOGFONT& lf) { std::snprintf(lf.lfFaceName, LF_FACESIZE, "Ms Shell Dlg"); }),
        variant([](LOGFONT& lf) { std::snprintf(lf.lfFaceName, LF_FACESIZE, "MS Sans Serif"); }),
        variant([](LOGFONT& lf) { lf.lfWeight = 0; }),
        variant([](LOGFONT& lf) { lf.lfCharSet = DEFAULT_CHARSET; lf.lfOutPrecision = 3; }),
        variant([](LOGFONT& lf) { lf.lfEscapement = lf.lfOrientation = 900; }),
    };
    for (const LOGFONT& lf : same) {
        SCOPED_TRACE(std::string(lf.lfFaceName) + " weight " + std::to_string(lf.lfWeight));
        const auto shared = RealizeFont(lf);
        EXPECT_STREQ(shared->logFont.lfFaceName, lf.lfFaceName);
        EXPECT_EQ(shared->logFont.lfEscapement, lf.lfEscapement);
        EXPECT_EQ(shared->logFont.lfWeight, lf.lfWeight);
        EXPECT_EQ(shared->height, font->height);
        // Compares the advance of all 256 byte values and stops at the first that differs.
        for (int b = 0; b < 256; ++b) ASSERT_EQ(shared->Advance(static_cast<char>(b)), font->Advance(static_cast<char>(b))) << b;
        EXPECT_EQ(shared->font, font->font);
        // Asking again with the same description must return the same object, not an equal one.
        EXPECT_EQ(RealizeFont(lf), shared);
    }
    struct Different
    {
        const char* what;
        LOGFONT lf;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*shows)(const platform::ui::RealFont&);
    };
    const Different different[] = {
        {"underline", variant([](LOGFONT& lf) { lf.lfUnderline = TRUE; }),
         [](const platform::ui::RealFont& f) { return f.font.underline(); }},
        {"strike-out", variant([](LOGFONT& lf) { lf.lfStrikeOut = TRUE; }),
         [](const platform::ui::RealFont& f) { return f.font.strikeOut(); }},
        {"italic", variant([](LOGFONT& lf) { lf.lfItalic = TRUE; }),
         [](const platform::ui::RealFont& f) { return f.font.italic(); }},
        {"bold", variant([](LOGFONT& lf) { lf.lfWeight = FW_BOLD; }),
         [](const platform::ui::RealFont& f) { return f.font.weight() == QFont::Bold; }},
        {"without antialiasing", variant([](LOGFONT& lf) { lf.lfQuality = NONANTIALIASED_QUALITY; }),
         [](const platform::ui::RealFont& f) { return (f.font.styleStrategy() & QFont::NoAntialias) != 0; }},
        {"a pixel higher", variant([](LOGFONT& lf) { lf.lfHeight = -14; }),
         [](const platform::ui::RealFont& f) { return f.pixelSize == 14; }},
        {"Arial, not narrowed", variant([](LOGFONT& lf) { std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial"); }),
         [](const platform::ui::RealFont& f) { return f.font.stretch() == 100 || f.font.stretch() == 0; }},
    };
    // The font returned by RealizeFont lives until the end of the full expression, so it is still
    // there while shows looks at it.
    for (const Different& d : different) EXPECT_TRUE(d.shows(*RealizeFont(d.lf))) << d.what;

    // Each printable byte has its own glyph and advance, control characters neither.
    for (int b = 0; b < 256; ++b) {
        // The test is on the code point, not the byte: 0x80 lies in the control range as a byte
        // but is the euro sign, U+20AC, in cp1252 and must have a glyph.
        const char32_t cp = codepage::Cp1252ToUnicode(static_cast<unsigned char>(b));
        const char c = static_cast<char>(b);
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            EXPECT_EQ(font->Glyph(c), 0u) << b;
            EXPECT_EQ(font->Advance(c), 0) << b;
            continue;
        }
        const QList<quint32> glyphs = font->raw.glyphIndexesForString(QString(QChar(static_cast<char16_t>(cp))));
        ASSERT_EQ(glyphs.size(), 1) << b;
        EXPECT_EQ(font->Glyph(c), glyphs[0]) << b;
        const QList<QPointF> advances = font->raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        // The stored advance is the unhinted width rounded to whole pixels, so 6.4 becomes 6 and
        // 6.6 becomes 7.
        EXPECT_EQ(font->Advance(c), static_cast<int>(std::lround(advances[0].x()))) << b;
    }
}

TEST(GdiFont, PointFontWithoutContextUsesTheScreen)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, "MS Shell Dlg"));
    LOGFONT lf;
    font.GetLogFont(&lf);
    // 8 pt at the screen's 96 dpi are 10.67 pixels, rounded to 11.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_STREQ(lf.lfFaceName, "MS Shell Dlg");
}

TEST(GdiFont, StockFontsHaveTheirFaces)
{
    struct Stock
    {
        int index;
        const char* face;
    };
    for (Stock s : {Stock{DEFAULT_GUI_FONT, "MS Shell Dlg"}, Stock{ANSI_VAR_FONT, "MS Sans Serif"},
                    Stock{SYSTEM_FONT, "System"}}) {
        // Zeroed first, so that no field is left undefined. Stock objects belong to the system,
        // and the test does not delete them.
        LOGFONT lf{};
        ASSERT_GT(::GetObject(::GetStockObject(s.index), sizeof(lf), &lf), 0);
        EXPECT_STREQ(lf.lfFaceName, s.face);
    }
}

}  // namespace
