// The page document: the recorded drawing of one printout as a flat list of items (lines,
// rectangles, texts, page breaks) in tenths of a millimetre, origin at the page's top-left corner,
// y downwards. Nothing is drawn while recording; the preview, the printer and the PDF writer replay
// the same items. Texts are measured with the Helvetica metrics the PDF writer uses.
#pragma once

#include "platform/base/LargePages.h"
#include "platform/base/afx.h"
#include "platform/ui/defs/Geometry.h"
#include "platform/ui/gdi/GdiDefs.h"

#include <memory>
#include <vector>

class CDC;
class CPdfWriter;
class CWnd;

// How a printout through the print dialog ended.
enum PrintOutcome {
    kPrintDone,       // every page went to the printer
    kPrintCancelled,  // the user cancelled the dialog: nothing printed
    kPrintFailed,     // no printer, or the job or one of its pages failed: the user was told
};

// Advance width of one Windows-1252 character (a signed or unsigned byte) in thousandths of the
// font size: Helvetica, or Helvetica-Bold when bold; control codes and unused codes 500.
int GetHelveticaCharWidth(int code, BOOL bold);

enum PageItemKind {
    kPageItemLine = 1,
    kPageItemRect = 2,
    kPageItemFilledRect = 3,
    kPageItemFramedRect = 4,
    kPageItemText = 5,
    kPageItemImage = 6,
    kPageItemPageBreak = 7,
};

// A font name as page items hold it: every name is kept once for the program's run and an item
// holds where it lies, so that recording a text copies no name. Reads as the name's text.
class CPageFontName
{
public:
    CPageFontName() : m_pName(Default()) {}  // "Arial"
    CPageFontName(const char* name) : m_pName(Keep(name)) {}
    CPageFontName& operator=(const char* name)
    {
        m_pName = Keep(name);
        return *this;
    }
    operator LPCTSTR() const { return m_pName; }
    LPCTSTR GetString() const { return m_pName; }
    // Names kept once compare by where they lie.
    friend bool operator==(const CPageFontName& a, const CPageFontName& b) { return a.m_pName == b.m_pName; }
    friend bool operator!=(const CPageFontName& a, const CPageFontName& b) { return a.m_pName != b.m_pName; }

private:
    static LPCTSTR Keep(const char* name);
    static LPCTSTR Default();

    LPCTSTR m_pName;
};

class CPageItem
{
public:
    CPageItem() { Reset(); }
    void Reset();

    int m_nKind;
    CRect m_rect;       // a line runs from (left, top) to (right, bottom), never normalised
    COLORREF m_color;   // stroke of lines and outlines, fill of filled rectangles, text colour
    CString m_strText;  // never holds "\r"
    CPageFontName m_strFontName;
    int m_nSize;  // points
    BOOL m_bBold;
    int m_nAngle;    // degrees, counter-clockwise
    UINT m_nFormat;  // DrawText flags
    int m_nImageId;
    int m_nLineWidth;  // pen width while printing
    DWORD m_dwRop;
};

class CPageDocument
{
public:
    CPageDocument();
    virtual ~CPageDocument();
    CPageDocument(const CPageDocument&) = delete;
    CPageDocument& operator=(const CPageDocument&) = delete;

    // Deletes every item and brings every field back to its start value (a portrait page).
    void Reset();

    // Recording; coordinates in 0.1 mm. Colours apply to the items recorded later.
    void SetTextColor(COLORREF color) { m_crText = color; }
    void SetLineColor(COLORREF color) { m_crLine = color; }
    void AddLine(int x1, int y1, int x2, int y2);
    void AddRect(int left, int top, int right, int bottom);
    CPageItem* AddFilledRect(int left, int top, int right, int bottom, COLORREF fill);
    // An empty text records nothing; "\r" is left out of the stored text.
    void AddText(const char* text, const CRect& rect, UINT format, int size, BOOL bold, int angle);
    void AddPageBreak();
    // A reset item appended to the list. Throws CMemoryException* when memory runs out; the items
    // recorded before stay.
    CPageItem* NewItem();

    int GetItemCount() const { return m_nItems; }
    const CPageItem& GetItem(int index) const { return *Slot(static_cast<size_t>(index)); }

    // Measuring: pure functions of their arguments.
    static int GetTextWidthUnits(const char* text, BOOL bold);
    static int GetTextWidth(const char* text, int size, BOOL bold);       // 35.4 per point and 1000 units
    static int GetUnitsWidth(int units, int size);                         // GetTextWidth of a text of units
    static int GetTextWidthExact(const char* text, int size, BOOL bold);  // 35.28
    // Height in 0.1 mm of one line at the size in points (a leading of a fifth, whole points).
    static int GetLineHeight(int size);
    // Height of the text's "\n"-lines; sets rect.right to rect.left plus the widest line.
    static int MeasureText(const char* text, CRect& rect, int size, BOOL bold);
    // Breaks the text into lines no wider than width (font units) less two blanks: at blanks and
    // after "-", "," and "+" when wordWrap is set, and at every "\n". Returns the line count.
    static int WrapText(const char* text, int width, CStringArray& lines, BOOL wordWrap, BOOL bold);
    // Height in 0.1 mm of the text word-wrapped to the rectangle's width.
    static int GetWrappedTextHeight(const char* text, const CRect& rect, int size, BOOL bold);

    // Pages: one more than there are page breaks; a break at the very end adds an empty page.
    int GetPageCount() const;
    // Index of the first item of the page (0-based); the item count past the last break.
    int GetPageStartIndex(int page) const;

    // Output to a device context, in its device units (MM_TEXT).
    void FitToRect(const CRect& target);
    CRect ToOutputRect(const CRect& rect) const;
    void DrawItem(CDC* pDC, const CPageItem& item);
    // The page as a white sheet in the target with its frame on top of its items; always TRUE.
    BOOL DrawPage(CDC* pDC, const CRect& target, int page);
    // Fits the page to the device's whole sheet (PHYSICALWIDTH, PHYSICALHEIGHT) with the origin at
    // its printable area, so that the page keeps its true place on the paper.
    void FitToPhysicalPage(CDC* pDC);
    // Puts back the fitting of an output that a paint of the document (its preview) changed
    // meanwhile.
    void RestoreFit(double zoom, const CRect& output)
    {
        m_dZoom = zoom;
        m_rcOutput = output;
    }
    // Draws the page's items on a printer context whose job and page the caller has started,
    // fitted to the physical sheet, with the items' line widths; no sheet, no frame.
    void PrintPage(CDC* pDC, int page);

    // Printing and PDF export (reports/pageoutput). Print asks for the printer and prints every
    // page that holds an item; TRUE when the job was ended. PrintDocument tells a cancelled
    // dialog from a failure, which it has shown the user (no printer, a silent print server, a
    // printer gone since the dialog, a job the server refused with its reason).
    BOOL Print(BOOL bLandscape, CWnd* pParent);
    PrintOutcome PrintDocument(BOOL bLandscape, CWnd* pParent);
    // The walk over the items on a printer context whose job has started, fitted to its sheet:
    // a page is started at its first item and ended at its page break. A page that cannot be
    // started or ended aborts the job (nothing stays with the spooler) and answers FALSE.
    BOOL PrintItems(CDC* pDC);
    void ExportItemToPdf(CPdfWriter& writer, const CPageItem& item);
    // Builds the document in the writer, fitted to an A4 portrait page of 595 x 842 points.
    BOOL WritePdf(CPdfWriter& writer, BOOL bAscii85);
    // Builds the PDF in memory, then asks for the file ("Dokument" proposed) unless bAsk is
    // FALSE and a name is given, and writes it. A file that cannot be written is reported
    // (ShowLastFileError) and answers FALSE, as does a cancelled dialog (without a message).
    BOOL SavePdf(const char* name, BOOL bAsk);

    CRect m_rcPage;
    double m_dZoom;  // output units per 0.1 mm
    CRect m_rcOutput;
    BOOL m_bClipPdfText;
    BOOL m_bPageRange;
    BOOL m_bPrinting;

protected:
    // Room for one more item: a block is allocated once the last one is full. Throws
    // std::bad_alloc when memory runs out.
    virtual void ReserveItem();

private:
    // The items lie in blocks of huge-page size (a page fault costs microseconds here). The blocks
    // stay over Reset, so that an item keeps its address while more are recorded and the next
    // recording reuses the memory of the last.
    static constexpr size_t kItemsABlock = platform::kLargePageBytes / sizeof(CPageItem);
    CPageItem* Slot(size_t index) const { return m_blocks[index / kItemsABlock].get() + index % kItemsABlock; }
    CPageItem* AppendItem(int kind, int left, int top, int right, int bottom, COLORREF color);

    COLORREF m_crFrame;
    std::vector<std::unique_ptr<CPageItem, platform::FreeLargeBlock>> m_blocks;
    int m_nItems = 0;
    int m_nBuilt = 0;  // the items constructed in the blocks, recorded now or before the last Reset
    COLORREF m_crText;
    COLORREF m_crLine;
    int m_nLineWidth;
    CPageFontName m_strFontName;
};

extern CPageDocument g_PageDocument;       // A4 portrait
extern CPageDocument g_LandscapeDocument;  // A4 landscape after ResetPageDocuments
extern int g_bLandscapeDocument;           // the last print command filled the landscape document too
extern int g_bPreviewShowLandscape;        // the next preview opens on the landscape document (once)
extern int g_bPreviewZoom;                 // the preview's zoom, kept from one preview to the next
extern int g_nMinPrintFontSize;            // smallest size list printing may shrink to ("MinFontsize")

// The unprintable strip of the default printer on each side (left, top, right, bottom) in 0.1 mm,
// rounded up; all 0 without a printer.
CRect GetPrinterHardwareMargins();
// The area of a page (0.1 mm) inside margins given in millimetres, each margin at least the default
// printer's unprintable strip, so that nothing recorded falls where the printer cannot print.
CRect GetPageAreaInsideMargins(const CRect& page, int left, int top, int right, int bottom);

// Resets both documents, makes the landscape one's page 2970 x 2100 and stores the flag in
// g_bLandscapeDocument.
void ResetPageDocuments(BOOL bLandscapeFilled);
