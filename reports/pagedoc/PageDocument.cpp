/*
 * Records a printout as a list of items in tenths of a millimetre, measures and wraps texts for
 * its layout, and draws the recorded pages on a screen or printer context. Recording copies the
 * current colours and font into new items, so a later change does not reach items already in the
 * list. Output first fits the page to a target, which stores a zoom and an output rectangle in the
 * document; drawing an item reads both, so the fit must come first. There is room for one fit
 * only, and drawing a page overwrites it.
 */
#include "reports/pagedoc/PageDocument.h"

#include "core/text/Tokenizer.h"
#include "reports/printjob/PrintProblem.h"
#include "platform/ui/afxwin.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <utility>

CPageDocument g_PageDocument;
CPageDocument g_LandscapeDocument;
int g_bLandscapeDocument = 0;
int g_bPreviewShowLandscape = 0;
int g_bPreviewZoom = 0;
int g_nMinPrintFontSize = 6;

namespace {

constexpr int kPortraitWidth = 2100;
constexpr int kPortraitHeight = 2970;
// One point is 254 / 72 = 3.5278 tenths of a millimetre.
constexpr double kTenthsPerPoint = 3.5278;
const char kDefaultFont[] = "Arial";

CString WithoutCarriageReturns(const char* text)
{
    CString s(text);
    s.Remove('\r');
    return s;
}

}  // namespace

// A std::set does not move its elements, so the returned pointer stays valid while other names are
// added. Equal names yield the same pointer, which the comparison of CPageFontName relies on. Null
// is kept as the empty name.
LPCTSTR CPageFontName::Keep(const char* name)
{
    static std::mutex lock;
    static std::set<std::string, std::less<>> names;
    const std::lock_guard<std::mutex> guard(lock);
    return names.emplace(name ? name : "").first->c_str();
}

LPCTSTR CPageFontName::Default()
{
    // Looked up once, since each item built or reset asks for it; later calls skip the lock and
    // the search. A function-local static is also ready in time for the global documents, whose
    // constructors run before main.
    static const LPCTSTR name = Keep(kDefaultFont);
    return name;
}

void CPageItem::Reset()
{
    m_nKind = 0;
    m_rect.SetRect(0, 0, 0, 0);
    m_color = 0;
    m_strText.Empty();
    m_strFontName = CPageFontName();
    m_nSize = 10;
    m_bBold = FALSE;
    m_nAngle = 0;
    m_nFormat = 0;
    m_nImageId = 0;
    m_nLineWidth = 1;
    m_dwRop = SRCCOPY;
}

CPageDocument::CPageDocument()
{
    // Gives a start value to the fields that have no initialiser in the class.
    Reset();
}

CPageDocument::~CPageDocument()
{
    // The blocks are raw memory, so their items are destroyed by hand before the vector lets the
    // blocks go. The bound is m_nBuilt, not m_nItems: after 5 items, a Reset and 2 new ones, 5
    // objects are still alive.
    for (int i = 0; i < m_nBuilt; ++i) Slot(static_cast<size_t>(i))->~CPageItem();
}

void CPageDocument::Reset()
{
    m_crFrame = 0;
    // Only the count falls to 0. The blocks, the objects in them and m_nBuilt stay, so that
    // NewItem can reuse them.
    m_nItems = 0;
    m_rcPage.SetRect(0, 0, kPortraitWidth, kPortraitHeight);
    m_dZoom = 1.0;
    m_rcOutput.SetRectEmpty();
    m_crText = 0;
    m_crLine = 0;
    m_bClipPdfText = FALSE;
    m_bPageRange = FALSE;
    m_nLineWidth = 1;
    m_bPrinting = FALSE;
    m_strFontName = CPageFontName();
}

void CPageDocument::ReserveItem()
{
    // Blocks left from an earlier recording count as room too, so a document that is recorded
    // again allocates only when it outgrows them.
    if (static_cast<size_t>(m_nItems) < m_blocks.size() * kItemsABlock) return;
    // Owned from the start, so that the block is freed if push_back throws.
    std::unique_ptr<CPageItem, platform::FreeLargeBlock> block(
        static_cast<CPageItem*>(platform::AllocateLarge(platform::kLargePageBytes)));
    if (!block) throw std::bad_alloc();
    m_blocks.push_back(std::move(block));
}

CPageItem* CPageDocument::NewItem()
{
    try {
        ReserveItem();
    } catch (const std::bad_alloc&) {
        // Callers get MFC's exception instead of std::bad_alloc. Nothing has been counted at this
        // point, so the list is unchanged.
        AfxThrowMemoryException();
    }
    CPageItem* item = Slot(static_cast<size_t>(m_nItems));
    // A slot below m_nBuilt already holds an object and is reset; constructing over it would lose
    // the string it owns. From m_nBuilt on, the memory is raw and needs placement new. The counter
    // rises only after the constructor has returned, so the destructor meets finished items only.
    if (m_nItems < m_nBuilt) {
        item->Reset();
    } else {
        new (item) CPageItem;
        ++m_nBuilt;
    }
    ++m_nItems;
    return item;
}

CPageItem* CPageDocument::AppendItem(int kind, int left, int top, int right, int bottom, COLORREF color)
{
    CPageItem* item = NewItem();
    item->m_nKind = kind;
    item->m_rect.SetRect(left, top, right, bottom);
    item->m_color = color;
    item->m_nLineWidth = m_nLineWidth;
    return item;
}

void CPageDocument::AddLine(int x1, int y1, int x2, int y2)
{
    AppendItem(kPageItemLine, x1, y1, x2, y2, m_crLine);
}

void CPageDocument::AddRect(int left, int top, int right, int bottom)
{
    AppendItem(kPageItemRect, left, top, right, bottom, m_crLine);
}

CPageItem* CPageDocument::AddFilledRect(int left, int top, int right, int bottom, COLORREF fill)
{
    // The fill comes from the argument and leaves the current line colour alone. The returned item
    // can still be changed by the caller.
    return AppendItem(kPageItemFilledRect, left, top, right, bottom, fill);
}

void CPageDocument::AddText(const char* text, const CRect& rect, UINT format, int size, BOOL bold, int angle)
{
    if (!text || !*text) return;
    CPageItem* item = AppendItem(kPageItemText, rect.left, rect.top, rect.right, rect.bottom, m_crText);
    item->m_strText = WithoutCarriageReturns(text);
    item->m_nFormat = format;
    item->m_nSize = size;
    item->m_bBold = bold;
    item->m_nAngle = angle;
    item->m_strFontName = m_strFontName;
}

void CPageDocument::AddPageBreak()
{
    NewItem()->m_nKind = kPageItemPageBreak;
}

// Measuring

int CPageDocument::GetTextWidth(const char* text, int size, BOOL bold)
{
    return GetUnitsWidth(GetTextWidthUnits(text, bold), size);
}

int CPageDocument::GetUnitsWidth(int units, int size)
{
    // The result is cut to whole tenths: 6000 units at 10 points give 212.4, so 212. With the
    // factor 35.28 of GetTextWidthExact the same text gives 211.68, so 211; the two must not be
    // mixed when widths are compared.
    return static_cast<int>(units * size * 35.4 / 10000);
}

int CPageDocument::GetTextWidthExact(const char* text, int size, BOOL bold)
{
    return static_cast<int>(GetTextWidthUnits(text, bold) * size * 35.28 / 10000);
}

int CPageDocument::GetLineHeight(int size)
{
    // The leading is an integer division: size 10 gives 10 + 2 = 12 points, or 42 tenths, while
    // size 6 gives 6 + 1 = 7 points, or 24 tenths.
    return static_cast<int>((size + size * 200 / 1000) * kTenthsPerPoint);
}

int CPageDocument::MeasureText(const char* text, CRect& rect, int size, BOOL bold)
{
    CTokenizer lines;
    lines.Split(WithoutCarriageReturns(text), "\n");
    int widest = 0;
    for (int i = 0; i < lines.m_nCount; ++i)
        widest = std::max(widest, GetTextWidthUnits(lines.GetAt(i), bold));
    // Only the right edge is written; the height is returned and rect.bottom is left to the
    // caller.
    rect.right = rect.left + static_cast<int>(widest / 1000.0 * size * kTenthsPerPoint);
    return lines.m_nCount * GetLineHeight(size);
}

// Collects characters into a word and words into a line, and stores the line when the next word no
// longer fits. All widths are in thousandths of the font size, so the result does not depend on
// the size. Example in regular type: "aaaa aaaa" at width 5000 has 5000 - 2 * 278 = 4444
// available; "aaaa " takes 2502 and "aaaa" 2224, together 4726, so two lines result.
int CPageDocument::WrapText(const char* text, int width, CStringArray& lines, BOOL wordWrap, BOOL bold)
{
    lines.RemoveAll();
    const CString source(text ? text : "");
    const int blank = GetHelveticaCharWidth(' ', bold);
    const int available = width - 2 * blank;
    CString word;
    CString line;
    auto width_of = [bold](const CString& s) { return GetTextWidthUnits(s, bold); };
    // A break may lie after the word: it opens the next line when line and word do not fit.
    auto place_word = [&] {
        if (wordWrap && width_of(word) + width_of(line) >= available) {
            // A word wider than the space is not split but becomes a line of its own; the test
            // keeps an empty line from being stored before it.
            if (!line.IsEmpty()) lines.Add(line);
            line = word;
        } else {
            line += word;
        }
        word.Empty();
    };
    const int length = source.GetLength();
    // Runs one step past the last character, so that the final word is placed as well.
    for (int i = 0; i <= length; ++i) {
        const char c = i < length ? source[i] : '\0';
        if (i == length || c == ' ') {
            // The blank stays with the word before it and counts in its width, so a wrapped line
            // can end in a blank.
            if (i < length) word += ' ';
            place_word();
        } else if (c == '-' || c == ',' || c == '+') {
            word += c;
            place_word();
        } else if (c == '\n') {
            if (width_of(word) + blank + width_of(line) > available) {
                if (!line.IsEmpty()) lines.Add(line);
                // An empty line between two "\n" is stored as an empty entry and keeps its height.
                lines.Add(word);
            } else {
                line += word;
                lines.Add(line);
            }
            word.Empty();
            line.Empty();
        } else if (c != '\r') {
            word += c;
        }
    }
    // The rest is stored only if there is some: an empty text gives 0 lines, and a "\n" at the
    // very end adds none.
    if (!line.IsEmpty()) lines.Add(line);
    return static_cast<int>(lines.GetSize());
}

int CPageDocument::GetWrappedTextHeight(const char* text, const CRect& rect, int size, BOOL bold)
{
    // The reverse of the width calculation: 500 tenths at 10 points are 500000 / 35.278, cut to
    // 14173 units. The size must be above 0 because it divides.
    const int units = static_cast<int>(rect.Width() * 1000 / (size * kTenthsPerPoint));
    CStringArray lines;
    return WrapText(text, units, lines, TRUE, bold) * GetLineHeight(size);
}

// Pages

int CPageDocument::GetPageCount() const
{
    int breaks = 0;
    for (int i = 0; i < m_nItems; ++i) breaks += GetItem(i).m_nKind == kPageItemPageBreak;
    return 1 + breaks;
}

// A break belongs to the page it ends, so page n covers the items from its own start up to the
// start of page n + 1. With the items line, break, text the starts are 0, 2 and, past the end, 3.
// A page beyond the last has equal start and end, and the drawing loops do nothing.
int CPageDocument::GetPageStartIndex(int page) const
{
    if (page <= 0) return 0;
    int breaks = 0;
    for (int i = 0; i < m_nItems; ++i)
        if (GetItem(i).m_nKind == kPageItemPageBreak && ++breaks == page) return i + 1;
    return GetItemCount();
}

// Output

void CPageDocument::FitToRect(const CRect& target)
{
    const double zx = static_cast<double>(target.Width()) / m_rcPage.Width();
    const double zy = static_cast<double>(target.Height()) / m_rcPage.Height();
    // The smaller ratio makes the whole page fit, and the other direction is centred. A 2100 x
    // 2970 page in 595 x 842 gets the zoom 0.2833 from its width; the height becomes 841 and the
    // spare unit stays at the bottom.
    m_dZoom = std::min(zx, zy);
    m_rcOutput = target;
    if (zy > zx) {
        const int h = static_cast<int>(m_rcPage.Height() * m_dZoom);
        m_rcOutput.top = target.top + (target.Height() - h) / 2;
        m_rcOutput.bottom = m_rcOutput.top + h;
    } else if (zy < zx) {
        const int w = static_cast<int>(m_rcPage.Width() * m_dZoom);
        m_rcOutput.left = target.left + (target.Width() - w) / 2;
        m_rcOutput.right = m_rcOutput.left + w;
    }
}

CRect CPageDocument::ToOutputRect(const CRect& rect) const
{
    return CRect(static_cast<int>(rect.left * m_dZoom) + m_rcOutput.left,
                 static_cast<int>(rect.top * m_dZoom) + m_rcOutput.top,
                 static_cast<int>(rect.right * m_dZoom + m_rcOutput.left),
                 static_cast<int>(rect.bottom * m_dZoom + m_rcOutput.top));
}

void CPageDocument::DrawItem(CDC* pDC, const CPageItem& item)
{
    CRect r = ToOutputRect(item.m_rect);
    // Off the printer each pen is one pixel wide, whatever the item says; on it the item's width
    // counts, but at least 1.
    CPen pen(PS_SOLID, m_bPrinting ? std::max(item.m_nLineWidth, 1) : 1, item.m_color);
    CPen* oldPen = pDC->SelectObject(&pen);
    switch (item.m_nKind) {
        case kPageItemLine:
            pDC->MoveTo(r.left, r.top);
            pDC->LineTo(r.right, r.bottom);
            break;
        case kPageItemRect: {
            // Rectangle fills with the selected brush, so the null brush keeps what lies under the
            // outline visible.
            CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
            pDC->Rectangle(&r);
            pDC->SelectObject(oldBrush);
            break;
        }
        case kPageItemFramedRect:
            pDC->SelectStockObject(BLACK_PEN);
            pDC->Rectangle(&r);
            // The fill is drawn one unit inside, or it would cover the black outline.
            r.DeflateRect(1, 1);
            pDC->FillSolidRect(&r, item.m_color);
            break;
        case kPageItemFilledRect:
            pDC->FillSolidRect(&r, item.m_color);
            break;
        case kPageItemText: {
            CFont font;
            // A negative height asks for the character height without internal leading: 10 points
            // at zoom 1 give -35. CreateFont takes angles in tenths of a degree.
            font.CreateFont(-static_cast<int>(item.m_nSize * 254.0 / 72 * m_dZoom), 0, item.m_nAngle * 10, 0,
                            item.m_bBold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                            item.m_strFontName);
            CFont* oldFont = pDC->SelectObject(&font);
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(item.m_color);
            // DT_NOPREFIX prints "&" as it is instead of underlining the next character.
            pDC->DrawText(item.m_strText, &r, item.m_nFormat | DT_NOPREFIX);
            pDC->SelectObject(oldFont);
            break;
        }
        default:  // images have no entries here; page breaks draw nothing
            break;
    }
    // The pen must leave the context before it is destroyed at the end of this function, as the
    // font does above.
    pDC->SelectObject(oldPen);
}

BOOL CPageDocument::DrawPage(CDC* pDC, const CRect& target, int page)
{
    FitToRect(target);
    // RestoreDC undoes the colours, modes and objects set below, and takes framePen out of the
    // context before it is destroyed.
    const int saved = pDC->SaveDC();
    const int first = GetPageStartIndex(page);
    const int end = GetPageStartIndex(page + 1);
    CPen framePen(PS_SOLID, 1, m_crFrame);
    pDC->SelectObject(&framePen);
    pDC->SelectStockObject(WHITE_BRUSH);
    pDC->Rectangle(&m_rcOutput);
    for (int i = first; i < end; ++i) DrawItem(pDC, GetItem(i));
    pDC->SelectObject(&framePen);
    // The second frame goes over items that reach the edge; a white brush here would wipe out the
    // page.
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&m_rcOutput);
    pDC->RestoreDC(saved);
    return TRUE;
}

void CPageDocument::FitToPhysicalPage(CDC* pDC)
{
    FitToRect(CRect(0, 0, pDC->GetDeviceCaps(PHYSICALWIDTH), pDC->GetDeviceCaps(PHYSICALHEIGHT)));
    // A printer context has its origin at the printable area, not at the paper's corner. With an
    // unprintable strip of 100 pixels the sheet therefore starts at -100.
    m_rcOutput.OffsetRect(-pDC->GetDeviceCaps(PHYSICALOFFSETX), -pDC->GetDeviceCaps(PHYSICALOFFSETY));
}

void CPageDocument::PrintPage(CDC* pDC, int page)
{
    FitToPhysicalPage(pDC);
    const BOOL wasPrinting = m_bPrinting;
    m_bPrinting = TRUE;
    const int end = GetPageStartIndex(page + 1);
    for (int i = GetPageStartIndex(page); i < end; ++i) DrawItem(pDC, GetItem(i));
    m_bPrinting = wasPrinting;
}

namespace {
// Whether the printout being recorded has told that the server did not give the margins.
bool g_marginsSilenceTold = false;
}  // namespace

CRect GetPrinterHardwareMargins()
{
    CPrintDialog dialog(TRUE);
    dialog.m_pd.Flags |= PD_RETURNDC;
    if (!dialog.GetDefaults() || !dialog.GetPrinterDC()) {
        // Once per printout: its portrait and landscape layouts ask one after the other.
        if (::CommDlgExtendedError() == PDERR_SERVERSILENT && !std::exchange(g_marginsSilenceTold, true))
            ReportPrintFailureText(IDS_PRINT_MARGINS_SILENT);
        return CRect(0, 0, 0, 0);
    }
    CDC dc;
    dc.Attach(dialog.GetPrinterDC());
    // At least 1, because the resolution divides below.
    const int dpiX = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
    const int dpiY = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
    const int offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX);
    const int offsetY = dc.GetDeviceCaps(PHYSICALOFFSETY);
    // The far strip is what remains of the sheet after the near strip and the printable size. For
    // 4960 - 4760 - 100 = 100 pixels at 600 dpi the conversion gives (25400 + 599) / 600 = 43
    // tenths.
    const int right = dc.GetDeviceCaps(PHYSICALWIDTH) - dc.GetDeviceCaps(HORZRES) - offsetX;
    const int bottom = dc.GetDeviceCaps(PHYSICALHEIGHT) - dc.GetDeviceCaps(VERTRES) - offsetY;
    dc.DeleteDC();
    // Device pixels to tenths of a millimetre, rounded up so that the strip is always covered.
    const auto tenths = [](int pixels, int dpi) { return pixels <= 0 ? 0 : (pixels * 254 + dpi - 1) / dpi; };
    return CRect(tenths(offsetX, dpiX), tenths(offsetY, dpiY), tenths(right, dpiX), tenths(bottom, dpiY));
}

CRect GetPageAreaInsideMargins(const CRect& page, int left, int top, int right, int bottom)
{
    const CRect strip = GetPrinterHardwareMargins();
    // Millimetres become tenths before the comparison: a left margin of 3 mm is 30, and with a
    // strip of 43 the area starts at 43.
    return CRect(page.left + std::max(left * 10, static_cast<int>(strip.left)),
                 page.top + std::max(top * 10, static_cast<int>(strip.top)),
                 page.right - std::max(right * 10, static_cast<int>(strip.right)),
                 page.bottom - std::max(bottom * 10, static_cast<int>(strip.bottom)));
}

void ResetPageDocuments(BOOL bLandscapeFilled)
{
    g_marginsSilenceTold = false;
    g_PageDocument.Reset();
    g_LandscapeDocument.Reset();
    // Must follow Reset, which makes each page portrait.
    g_LandscapeDocument.m_rcPage.SetRect(0, 0, kPortraitHeight, kPortraitWidth);
    g_bLandscapeDocument = bLandscapeFilled;
}
