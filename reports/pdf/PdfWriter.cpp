/*
 * Turns drawing calls into a PDF, either by passing them to the loaded module or by writing PDF
 * operators itself. BeginDocument settles which for the whole document, in m_bLibrary, and the
 * drawing methods branch on it. In the own back end, drawing appends operators to m_content,
 * EndPage copies them into large blocks, and Assemble later puts the numbered objects and the
 * offset table around them. The calls run BeginDocument, drawing and EndPage page by page,
 * EndDocument, then GetFileData or SaveToFile. EndDocument does not store what is still in
 * m_content, so the last page needs its EndPage too.
 */
#include "reports/pdf/PdfWriter.h"

#include "core/text/Convert.h"
#include "platform/base/SafeFile.h"
#include "platform/ui/gdi/DC.h"
#include "reports/pagedoc/PageDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <new>

namespace {

constexpr size_t kWriteBlock = 1 << 20;  // the file is assembled and written in pieces of about this size
constexpr size_t kPageBlock = size_t(4) << 20;  // the ended pages are kept in blocks of this size or more

// Appending numbers without the C library's locale.
void AppendInt(std::string& out, long long value)
{
    // The longest 64-bit value takes 20 characters with its sign, so the conversion fits.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<size_t>(res.ptr - buf));
}

void AppendFixed2(std::string& out, double value)
{
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    out.append(buf, res.ptr);
}

// "r g b" of a COLORREF, each component by ColorComponentToPdf; the 256 components' texts are
// made once.
void AppendColor(std::string& out, COLORREF c)
{
    // Each text has four characters, such as "0.50", so three of them with two blanks take 14 of
    // the 64 bytes below.
    static const std::array<std::string, 256> components = [] {
        std::array<std::string, 256> texts;
        for (int i = 0; i < 256; ++i) AppendFixed2(texts[static_cast<size_t>(i)], ColorComponentToPdf(i));
        return texts;
    }();
    const std::string& r = components[GetRValue(c)];
    const std::string& g = components[GetGValue(c)];
    const std::string& b = components[GetBValue(c)];
    char text[64];
    char* p = text;
    for (const std::string* part : {&r, &g, &b}) {
        if (p != text) *p++ = ' ';
        p = std::copy(part->begin(), part->end(), p);
    }
    out.append(text, p);
}

void AppendInts(std::string& out, std::initializer_list<long long> values, const char* tail)
{
    bool first = true;
    for (long long v : values) {
        if (!first) out += ' ';
        first = false;
        AppendInt(out, v);
    }
    out += tail;
}

// A PDF literal string's body: "\", "(" and ")" escaped, every other byte as it is.
void AppendEscaped(std::string& out, const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (*p == '\\' || *p == '(' || *p == ')') out += '\\';
        out += *p;
    }
}

// base: the offset in the file of out's first byte.
void AppendObjectStart(std::string& out, std::vector<size_t>& offsets, size_t base, int number)
{
    // The offset is taken before the number is appended. Entry i belongs to object i + 1, so
    // objects have to be started in the order of their numbers, or the offset table would point at
    // the wrong ones.
    offsets.push_back(base + out.size());
    AppendInt(out, number);
    out += " 0 obj\r\n";
}

}  // namespace

double ColorComponentToPdf(int c)
{
    // Cuts to thousandths first and then rounds to hundredths in integers: 200 gives 781, then 786
    // / 10 = 78, so 0.78. The rounding also lifts 255, which is 0.996 after the division by 256,
    // to a full 1.00.
    return ((static_cast<int>(c / 256.0 * 1000) + 5) / 10) / 100.0;
}

// ASCII85

void CPdfStream::EncodeAscii85(const char* data, int length)
{
    const size_t n = static_cast<size_t>(std::max(length, 0));
    // Five digits a group of four bytes at the most, a shorter last group and "~>".
    m_data.resize(n / 4 * 5 + 4 + 2);
    char* out = m_data.data();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint32_t v = std::uint32_t(bytes[i]) << 24 | std::uint32_t(bytes[i + 1]) << 16 |
                                std::uint32_t(bytes[i + 2]) << 8 | bytes[i + 3];
        // "z" stands for a full group of four zero bytes only; a shorter zero group at the end is
        // spelt out in digits below.
        if (v == 0) {
            *out++ = 'z';
            continue;
        }
        // Three digits from v / 85^2 and two from the rest, the two halves apart.
        const std::uint32_t high = v / 7225, low = v % 7225;
        // For the largest v, 4294967295, high is 594459 and the first digit 82, so every digit
        // stays below 85.
        const std::uint32_t middle = high % 7225;
        out[0] = static_cast<char>(high / 7225 + 33);
        out[1] = static_cast<char>(middle / 85 + 33);
        out[2] = static_cast<char>(middle % 85 + 33);
        out[3] = static_cast<char>(low / 85 + 33);
        out[4] = static_cast<char>(low % 85 + 33);
        out += 5;
    }
    const size_t k = n - i;
    if (k > 0) {
        std::uint32_t v = 0;
        // The missing bytes count as zero, and only the first k + 1 of the five digits are
        // written, which tells a decoder how many bytes to keep. A single byte 0x41 becomes
        // 0x41000000, whose first digits 20 and 75 are written as "5l".
        for (size_t j = 0; j < 4; ++j) v = v << 8 | (j < k ? bytes[i + j] : 0u);
        char digits[5];
        for (int d = 4; d >= 0; --d) {
            digits[d] = static_cast<char>(v % 85 + 33);
            v /= 85;
        }
        out = std::copy(digits, digits + k + 1, out);
    }
    *out++ = '~';
    *out++ = '>';
    m_data.resize(static_cast<size_t>(out - m_data.data()));
}

void CPdfStream::SetData(const void* data, int length)
{
    m_data.assign(static_cast<const char*>(data), static_cast<size_t>(std::max(length, 0)));
}

// The writer

CPdfWriter::CPdfWriter() = default;
CPdfWriter::~CPdfWriter() = default;

BOOL CPdfWriter::BeginDocument(int width, int height)
{
    // A module that is already usable is kept for the next document rather than loaded again.
    if (!m_library.IsUsable()) m_library.LoadDll();
    m_bLibrary = m_library.IsUsable();
    m_file.clear();
    m_bEnded = FALSE;
    m_pages.clear();
    m_blocks.clear();
    m_pFree = nullptr;
    m_nFree = 0;
    m_content.clear();
    m_nFontIndex = 0;
    m_nFontSize = 10;
    m_nPageWidth = width;
    m_nPageHeight = height;
    m_crFill = 0;
    if (m_bLibrary) {
        // The module is told only the orientation of an A4 page: 842 x 595 is landscape, a square
        // page counts as upright.
        m_library.SetPageSize(height < width ? "A4 Landscape" : "A4");
        m_library.SetMeasurementUnits(0);
        m_library.SetOrigin(0);
        m_fontIds[0] = m_library.AddStandardFont(4);
        m_fontIds[1] = m_library.AddStandardFont(5);
    }
    return TRUE;
}

BOOL CPdfWriter::EndPage()
{
    if (m_bLibrary) return TRUE;
    // Content decides, not visible drawing: a page on which only a colour was set already holds an
    // operator and is kept.
    if (!m_content.empty()) {
        StorePage(m_content);
        m_content.clear();
    }
    return TRUE;
}

// Copies the content to the free end of the last block and records a view of it. When it does not
// fit, a new block is started and the rest of the old one stays unused; a page larger than
// kPageBlock gets a block of exactly its own size.
void CPdfWriter::StorePage(const std::string& content)
{
    if (content.size() > m_nFree) {
        const size_t bytes = std::max(kPageBlock, content.size());
        std::unique_ptr<char, platform::FreeLargeBlock> block(static_cast<char*>(platform::AllocateLarge(bytes)));
        if (!block) throw std::bad_alloc();
        m_pFree = block.get();
        m_nFree = bytes;
        // Growing m_blocks moves the owning pointers, not the memory, so the views in m_pages hold
        // until BeginDocument clears both.
        m_blocks.push_back(std::move(block));
    }
    std::copy(content.begin(), content.end(), m_pFree);
    m_pages.emplace_back(m_pFree, content.size());
    m_pFree += content.size();
    m_nFree -= content.size();
}

BOOL CPdfWriter::NewPage()
{
    if (m_bLibrary) return m_library.NewPage() != 0;
    return TRUE;
}

void CPdfWriter::SetTextColor(COLORREF c)
{
    // PDF has one fill colour for text and filled shapes, so FillRect needs this value to put the
    // text colour back.
    m_crFill = c;
    if (m_bLibrary) {
        m_library.SetTextColor(ColorComponentToPdf(GetRValue(c)), ColorComponentToPdf(GetGValue(c)),
                               ColorComponentToPdf(GetBValue(c)));
        return;
    }
    AppendColor(m_content, c);
    m_content += " rg\r\n";
}

void CPdfWriter::SetLineColor(COLORREF c)
{
    if (m_bLibrary) {
        m_library.SetLineColor(ColorComponentToPdf(GetRValue(c)), ColorComponentToPdf(GetGValue(c)),
                               ColorComponentToPdf(GetBValue(c)));
        return;
    }
    AppendColor(m_content, c);
    m_content += " RG\r\n";
}

// Unlike FlipRect this stops at the page's lower edge: on a page 842 high, y = 900 gives 0, not
// -58.
int CPdfWriter::HeightMinus(int y) const
{
    return std::max(0, m_nPageHeight - y);
}

void CPdfWriter::DrawLine(int x1, int y1, int x2, int y2, int width)
{
    if (m_bLibrary) {
        m_library.SetLineWidth(width);
        m_library.DrawLine(x1, HeightMinus(y1), x2, HeightMinus(y2));
        return;
    }
    AppendInts(m_content, {x1, HeightMinus(y1)}, " m\r\n");
    AppendInts(m_content, {x2, HeightMinus(y2)}, " l\r\nS\r\n");
}

// Top and bottom change roles, so the height stays positive: on a page 842 high, 100 to 150
// becomes 692 to 742. Afterwards rect.top is the lower edge in PDF's upward axis.
void CPdfWriter::FlipRect(CRect& rect) const
{
    const int top = m_nPageHeight - rect.bottom;
    rect.bottom = m_nPageHeight - rect.top;
    rect.top = top;
}

void CPdfWriter::DrawRect(CRect rect)
{
    if (m_bLibrary) {
        m_library.DrawBox(rect.left, m_nPageHeight - rect.top, rect.Width(), rect.Height(), 0);
        return;
    }
    // The "re" operator takes the lower left corner, which is rect.top after the flip, while the
    // module's call above is given the upper edge.
    FlipRect(rect);
    AppendInts(m_content, {rect.left, rect.top, rect.Width(), rect.Height()}, " re\r\nS\r\n");
}

void CPdfWriter::FillRect(CRect rect, COLORREF c)
{
    if (m_bLibrary) {
        m_library.SetFillColor(ColorComponentToPdf(GetRValue(c)), ColorComponentToPdf(GetGValue(c)),
                               ColorComponentToPdf(GetBValue(c)));
        m_library.DrawBox(rect.left, m_nPageHeight - rect.top, rect.Width(), rect.Height(), 1);
        return;
    }
    FlipRect(rect);
    AppendColor(m_content, c);
    m_content += " rg\r\n";
    AppendInts(m_content, {rect.left, rect.top, rect.Width(), rect.Height()}, " re\r\nf\r\n");
    AppendColor(m_content, m_crFill);
    m_content += " rg\r\n";
}

BOOL CPdfWriter::SelectFont(int index, int size)
{
    // Any index other than 1 selects the regular face, which keeps m_fontIds within its two
    // entries.
    m_nFontIndex = index == 1 ? 1 : 0;
    m_nFontSize = size;
    if (m_bLibrary) {
        m_library.SelectFont(m_fontIds[m_nFontIndex]);
        m_library.SetTextSize(size);
    }
    return TRUE;
}

int CPdfWriter::GetTextWidth(const char* text)
{
    if (m_bLibrary) return static_cast<int>(m_library.GetTextWidth(text ? text : ""));
    // The selected face's widths: bold text measured as regular would sit wrong when centred.
    return CPageDocument::GetTextWidthUnits(text ? text : "", m_nFontIndex == 1) * m_nFontSize / 1000;
}

// Collects characters into word and moves each finished word into line, which is emitted when the
// next word would not fit. Blanks at the start of a line are dropped, further ones inside it are
// kept, and "\r" is skipped. Null or empty text gives no lines.
int CPdfWriter::WrapText(const char* text, int width, CStringArray& lines, BOOL bWrap)
{
    lines.RemoveAll();
    CString word, line;
    const int blank = GetTextWidth(" ");
    const int n = text ? static_cast<int>(std::strlen(text)) : 0;
    // A line is emitted only when it holds something, so a first word wider than the line does
    // not leave an empty line above it.
    const auto addLine = [&lines](const CString& s) {
        if (!s.IsEmpty()) lines.Add(s);
    };
    // The loop runs one step past the last character, so the end of the text closes the last word
    // as a blank would.
    for (int i = 0; i <= n; ++i) {
        const char c = i < n ? text[i] : '\0';
        if (i == n || c == ' ' || c == '\n') {
            // With a width of 45, a blank of 3 and words of 20 each, the second word makes 20 + 3
            // + 20 = 43 and stays; the third makes 66 and starts a new line.
            const bool tooWide = bWrap && GetTextWidth(word) + blank + GetTextWidth(line) > width;
            if (c == '\n' && i < n) {
                if (tooWide) {
                    addLine(line);
                    lines.Add(word);
                } else {
                    if (!line.IsEmpty()) line += ' ';
                    line += word;
                    // Added even when empty, so "a\n\nb" gives three lines; a "\n" at the very end
                    // adds no further one.
                    lines.Add(line);
                }
                line.Empty();
            } else if (tooWide) {
                addLine(line);
                line = word;
            } else {
                if (!line.IsEmpty()) line += ' ';
                line += word;
            }
            word.Empty();
        } else if (c != '\r') {
            word += c;
        }
    }
    if (!line.IsEmpty()) lines.Add(line);
    return static_cast<int>(lines.GetSize());
}

int CPdfWriter::DrawTextLine(const char* text, const CRect& rect, UINT format)
{
    CString t(text ? text : "");
    int width = GetTextWidth(t);
    if (m_bClip) {
        // Characters are cut from the end until the text fits, but the first one stays however
        // narrow the rectangle is.
        while (width > rect.Width() && t.GetLength() >= 2) {
            t.Delete(t.GetLength() - 1);
            width = GetTextWidth(t);
        }
    }
    int x = rect.left;
    if (format & DT_RIGHT)
        x = rect.right - width;
    else if (format & DT_CENTER)
        x = rect.left + (rect.Width() - width) / 2;
    // Text wider than the rectangle starts at its left edge and runs over on the right: 140 wide,
    // centred between 100 and 200, would otherwise begin at 80.
    x = std::max(x, static_cast<int>(rect.left));
    if (m_bLibrary) {
        m_library.DrawText(x, rect.top, t);
        return m_nFontSize;
    }
    // Each line gets its own BT and ET, because BT resets the text position and makes the
    // following Td count from the page's corner.
    m_content += "BT\r\n/F";
    AppendInts(m_content, {m_nFontIndex, m_nFontSize}, " Tf\r\n");
    AppendInts(m_content, {x, rect.top}, " Td\r\n(");
    AppendEscaped(m_content, t);
    m_content += ") Tj\r\nET\r\n";
    return m_nFontSize;
}

// Works in PDF's upward axis after the flip and gives DrawTextLine a baseline one font size below
// the upper edge. DT_VCENTER has an effect only together with DT_SINGLELINE.
int CPdfWriter::DrawText(const char* text, CRect& rect, UINT format)
{
    const int s = m_nFontSize;
    CRect r = rect;
    FlipRect(r);  // top: the lower edge, bottom: the upper edge
    const int lower = r.top;
    int upper = r.bottom;
    if (format & DT_SINGLELINE) {
        if (format & DT_CALCRECT) {
            rect.right = rect.left + GetTextWidth(text);
            return s;
        }
        if (format & DT_VCENTER) {
            // Half of the spare height goes above the text. For a rectangle from 722 to 742 and
            // size 10, b is 10, upper drops to 737 and the baseline is 727.
            const int b = (upper - lower) - s;
            if (b > 1) upper -= b / 2;
        }
        return DrawTextLine(text, CRect(r.left, upper - s, r.right, lower), format);
    }
    CStringArray lines;
    const int count = WrapText(text, r.Width(), lines, (format & DT_WORDBREAK) != 0);
    // The line height is the font size and a fifth of it, cut to whole points: 12 for size 10, but
    // 4 for size 4.
    int h = s * 200 / 1000 + s;
    int drawn = count;
    if (m_bClip) {
        // Keeps the division below from dividing by zero at font size 0.
        h = std::max(h, 1);
        // Only whole lines that fit are drawn, but at least one if there is text: 40 points at 12
        // a line hold three. This also limits DT_CALCRECT, so with clipping on, the measured
        // result depends on the height passed in.
        drawn = std::min(count, (upper - lower) / h);
        if (drawn <= 0 && count > 0) drawn = 1;
    }
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (int i = 0; i < drawn; ++i) widest = std::max(widest, GetTextWidth(lines[i]));
        rect.right = rect.left + widest;
        return drawn * h;
    }
    for (int i = 0; i < drawn; ++i) DrawTextLine(lines[i], CRect(r.left, upper - s - h * i, r.right, upper), format);
    return drawn * h;
}

int CPdfWriter::AddImageFile(const char* path)
{
    if (!m_bLibrary) return 0;
    return m_library.AddImageFromFile(AnsiToUtf8(path ? path : ""), 0);
}

void CPdfWriter::DrawImage(int x, int y, int width, int height, int index)
{
    if (!m_bLibrary) return;
    m_library.SelectImage(index);
    m_library.DrawImage(x, m_nPageHeight - y, width, height);
}

BOOL CPdfWriter::EndDocument()
{
    if (m_bLibrary) return TRUE;
    if (m_pages.empty()) m_pages.emplace_back();
    // Emptying m_file makes GetFileData and SaveToFile assemble from the pages again.
    m_file.clear();
    m_bEnded = TRUE;
    return TRUE;
}

// With npos as the chunk the whole file arrives in a single piece. The returned reference is to
// m_file itself, which the next BeginDocument or EndDocument empties.
const std::string& CPdfWriter::GetFileData() const
{
    if (m_bEnded && m_file.empty())
        Assemble(std::string::npos, [this](const std::string& piece) {
            m_file += piece;
            return true;
        });
    return m_file;
}

// Objects 1 to 3 are catalog, outlines and page tree; page i is 4 + 2i with its content at 5 + 2i,
// then come the shared resources and two fonts. Three pages thus use 4 to 9, the resources 10 and
// the fonts 11 and 12. The numbers are known beforehand, so references can point forward.
BOOL CPdfWriter::Assemble(size_t chunk, const std::function<bool(const std::string&)>& put) const
{
    const int n = static_cast<int>(m_pages.size());
    const int resources = 4 + 2 * n;
    // The file goes out in pieces of about chunk bytes; base is the offset of the piece in hand.
    size_t base = 0;
    std::string out;
    if (chunk != std::string::npos) out.reserve(chunk + (chunk >> 2) + 4096);
    const auto pass = [&] {
        if (out.size() < chunk) return true;
        if (!put(out)) return false;
        // base has to grow before out is emptied, as later offsets are base plus the position in
        // out.
        base += out.size();
        out.clear();
        return true;
    };
    std::vector<size_t> offsets;
    offsets.reserve(static_cast<size_t>(resources) + 2);

    out += "%PDF-1.4\r\n";
    AppendObjectStart(out, offsets, base, 1);
    out += "<< /Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 3 0 R\r\n>>\r\nendobj\r\n";
    AppendObjectStart(out, offsets, base, 2);
    out += "<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n";
    AppendObjectStart(out, offsets, base, 3);
    out += "<< /Type /Pages\r\n/Kids [";
    for (int i = 0; i < n; ++i) AppendInts(out, {4 + 2 * i}, " 0 R\r\n");
    out += "]\r\n/Count ";
    AppendInts(out, {n}, "\r\n>>\r\nendobj\r\n");

    CPdfStream stream;
    for (int i = 0; i < n; ++i) {
        // Pieces are handed over only between pages, so one can exceed chunk by a page's objects.
        if (!pass()) return FALSE;
        AppendObjectStart(out, offsets, base, 4 + 2 * i);
        out += "<< /Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 ";
        AppendInts(out, {m_nPageWidth, m_nPageHeight}, "]\r\n/Contents ");
        AppendInts(out, {5 + 2 * i}, " 0 R\r\n/Resources ");
        AppendInts(out, {resources}, " 0 R\r\n>>\r\nendobj\r\n");
        const std::string_view content = m_pages[static_cast<size_t>(i)];
        AppendObjectStart(out, offsets, base, 5 + 2 * i);
        if (m_bAscii85) {
            stream.EncodeAscii85(content.data(), static_cast<int>(content.size()));
            out += "<< /Length ";
            AppendInts(out, {stream.GetDataLength()}, "\r\n/Filter /ASCII85Decode >>\r\nstream\r\n");
            out += stream.GetData();
        } else {
            out += "<< /Length ";
            AppendInts(out, {static_cast<long long>(content.size())}, " >>\r\nstream\r\n");
            out += content;
        }
        out += "endstream\r\nendobj\r\n";
    }

    AppendObjectStart(out, offsets, base, resources);
    out += "<< /ProcSet [/PDF /Text /ImageB]\r\n/Font <<\r\n";
    for (int f = 0; f < 2; ++f) {
        out += "/F";
        AppendInts(out, {f, resources + 1 + f}, " 0 R\r\n");
    }
    out += ">>\r\n>>\r\nendobj\r\n";
    static const char* const kFonts[] = {"Helvetica", "Helvetica-Bold"};
    for (int f = 0; f < 2; ++f) {
        AppendObjectStart(out, offsets, base, resources + 1 + f);
        out += "<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F";
        AppendInts(out, {f}, "\r\n/BaseFont /");
        out += kFonts[f];
        out += "\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n";
    }

    const size_t xref = base + out.size();
    out += "xref\r\n0 ";
    // One more than the objects written, for the free entry of object 0.
    AppendInts(out, {static_cast<long long>(offsets.size()) + 1}, "\r\n");
    out += "0000000000 65535 f\r\n";
    for (size_t offset : offsets) {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, offset);
        // Table entries have a fixed length of 20 bytes, so offsets are padded to ten digits:
        // object 1, after the ten bytes of the header line, gets "0000000010".
        out.append(10 - static_cast<size_t>(res.ptr - buf), '0');
        out.append(buf, res.ptr);
        out += " 00000 n\r\n";
    }
    out += "trailer\r\n<< /Size ";
    AppendInts(out, {static_cast<long long>(offsets.size()) + 1}, "\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n");
    AppendInts(out, {static_cast<long long>(xref)}, "\r\n%%EOF\r\n");
    return put(out);
}

BOOL CPdfWriter::SaveToFile(const char* path)
{
    if (m_bLibrary) return m_library.SaveToFile(AnsiToUtf8(path ? path : "")) != 0;
    CSafeFileWriter file;
    if (!file.Begin(path ? path : "")) return FALSE;
    // Without an ended document the file is what GetFileData holds (nothing).
    const BOOL written =
        m_bEnded && m_file.empty()
            ? Assemble(kWriteBlock, [&file](const std::string& piece) { return file.Write(piece.data(), piece.size()) != FALSE; })
            : file.Write(m_file.data(), m_file.size());
    // Begin, Write, Finish and Commit have to succeed in this order; a failure before Commit
    // discards the new file.
    if (!written) {
        file.Discard();
        return FALSE;
    }
    if (!file.Finish()) {
        file.Discard();
        return FALSE;
    }
    return file.Commit();
}
