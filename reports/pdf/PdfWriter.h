// CPdfWriter: turns the drawing calls of a page-document export into a PDF file. Two back ends
// behind one interface: its own, which assembles an uncompressed PDF 1.4 file in memory with the
// standard fonts Helvetica (font 0) and Helvetica-Bold (font 1) in WinAnsiEncoding, and the
// optional PDF module (CQuickPdfLibrary), used instead whenever it stands in the program's
// folder. Coordinates are PDF points with the origin at the page's top-left corner, y downwards;
// the writer turns y into PDF's upward axis itself. Numbers are written with a point whatever
// the locale.
#pragma once

#include "platform/base/LargePages.h"
#include "platform/base/afx.h"
#include "platform/ui/defs/Geometry.h"
#include "platform/ui/gdi/GdiDefs.h"
#include "reports/pdfmodule/QuickPdfLibrary.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A colour component 0-255 as a PDF value with two decimals: 255 gives 1.00, 128 0.50, 1 0.00.
double ColorComponentToPdf(int c);

// One stream's data while the file is assembled.
class CPdfStream
{
public:
    // Replaces the data by the ASCII85 encoding of the bytes, closed by "~>".
    void EncodeAscii85(const char* data, int length);
    void SetData(const void* data, int length);
    int GetDataLength() const { return static_cast<int>(m_data.size()); }
    const std::string& GetData() const { return m_data; }

private:
    std::string m_data;
};

class CPdfWriter
{
public:
    CPdfWriter();
    ~CPdfWriter();
    CPdfWriter(const CPdfWriter&) = delete;
    CPdfWriter& operator=(const CPdfWriter&) = delete;

    // Chooses the back end (the module when it can be loaded) and starts an empty document of
    // width x height points.
    BOOL BeginDocument(int width, int height);
    void SetClipText(BOOL bClip) { m_bClip = bClip; }
    void SetAscii85(BOOL bAscii85) { m_bAscii85 = bAscii85; }
    // Own back end: closes the page; a page without any drawing is dropped.
    BOOL EndPage();
    BOOL NewPage();

    // The text colour, also the fill colour restored after every FillRect.
    void SetTextColor(COLORREF c);
    void SetLineColor(COLORREF c);
    // width: for the module only; the own back end keeps PDF's default line width.
    void DrawLine(int x1, int y1, int x2, int y2, int width);
    void DrawRect(CRect rect);
    void FillRect(CRect rect, COLORREF c);
    // index 0 Helvetica, 1 Helvetica-Bold; size in points.
    BOOL SelectFont(int index, int size);
    // Text in a rectangle by the DrawText flags DT_SINGLELINE, DT_VCENTER, DT_WORDBREAK,
    // DT_CENTER, DT_RIGHT and DT_CALCRECT (which only measures, setting rect.right). Returns the
    // height used in points.
    int DrawText(const char* text, CRect& rect, UINT format);
    // One line with its baseline at rect.top (PDF coordinates); returns the font size.
    int DrawTextLine(const char* text, const CRect& rect, UINT format);
    // Breaks at blanks (when bWrap) and at every "\n" to lines of at most width points.
    int WrapText(const char* text, int width, CStringArray& lines, BOOL bWrap);
    // Width in points of the text in the selected font, truncated.
    int GetTextWidth(const char* text);
    // New top = page height - old bottom, new bottom = page height - old top.
    void FlipRect(CRect& rect) const;
    // Pictures go to the module only; the own back end places none (answers 0, draws nothing).
    int AddImageFile(const char* path);
    void DrawImage(int x, int y, int width, int height, int index);

    // Own back end: ends the document; a document without pages gets one empty page, since
    // readers refuse an empty page tree.
    BOOL EndDocument();
    // Writes the file (through a temporary file beside it, renamed into place), the own back end's
    // assembled piece by piece as it is written; FALSE with the last error set when it cannot be
    // created, written or put in place (the old file stays).
    BOOL SaveToFile(const char* path);

    BOOL IsLibraryActive() const { return m_bLibrary; }
    // The file of the own back end, assembled in memory on the first call after EndDocument.
    const std::string& GetFileData() const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetFontSize() const { return m_nFontSize; }

private:
    int HeightMinus(int y) const;
    // The ended document's file in order through put, in pieces of chunk bytes or more (one
    // piece for npos); FALSE as soon as put fails.
    BOOL Assemble(size_t chunk, const std::function<bool(const std::string&)>& put) const;
    // Keeps the ended page's content; throws std::bad_alloc when memory runs out.
    void StorePage(const std::string& content);

    CQuickPdfLibrary m_library;
    int m_fontIds[2] = {0, 0};
    BOOL m_bLibrary = FALSE;
    std::string m_content;  // the page being drawn; its buffer serves every page
    // The ended pages' contents lie one after the other in large blocks on huge pages (a page
    // fault costs microseconds here).
    std::vector<std::unique_ptr<char, platform::FreeLargeBlock>> m_blocks;
    char* m_pFree = nullptr;  // the free end of the last block
    size_t m_nFree = 0;
    std::vector<std::string_view> m_pages;
    COLORREF m_crFill = 0;
    int m_nFontIndex = 0;
    int m_nFontSize = 10;
    int m_nPageWidth = 595;
    int m_nPageHeight = 842;
    BOOL m_bClip = FALSE;
    BOOL m_bAscii85 = TRUE;
    BOOL m_bEnded = FALSE;       // own back end: EndDocument called since BeginDocument
    mutable std::string m_file;  // assembled by GetFileData
};
