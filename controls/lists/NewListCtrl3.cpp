/*
 * Cell texts carry their formatting as leading tags, and this code turns them into plain text,
 * widths and sums. CutCellMarkup does the stripping; GetPlainText wraps it, and GetCellWidth and
 * SumColumn both read cells through GetPlainText. Separately, two parallel vectors hold a
 * background and a text colour per row, and the getters ignore them while m_nRowColorMode is 0.
 */
#include "controls/lists/NewListCtrl3.h"

#include "controls/look/LookTables.h"
#include "controls/widgets/WidgetSupport.h"
#include "core/text/Look.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CNewListCtrl3, CNewListCtrl2)

namespace {

constexpr int kGroupBackRole = 42;
constexpr int kGroupTextRole = 43;
constexpr int kSelectBackRole = 51;
constexpr int kSelectTextRole = 52;
constexpr COLORREF kWhite = 0xFFFFFF;

BOOL StartsWithNoCase(const CString& text, const char* tag)
{
    const int n = static_cast<int>(std::strlen(tag));
    return text.GetLength() >= n && text.Left(n).CompareNoCase(tag) == 0;
}

}  // namespace

// The colours are copied here, so a later change of the theme table does not reach a list that
// already exists. Below visual style level 2 the selection uses the system highlight colours
// instead of the theme's.
CNewListCtrl3::CNewListCtrl3()
    : m_groupBackColor(GetThemeColor(kGroupBackRole)),
      m_groupTextColor(GetThemeColor(kGroupTextRole)),
      m_selectBackColor(VisualStyleLevel() > 1 ? GetThemeColor(kSelectBackRole)
                                               : ::GetSysColor(COLOR_HIGHLIGHT)),
      m_selectTextColor(VisualStyleLevel() > 1 ? GetThemeColor(kSelectTextRole)
                                               : ::GetSysColor(COLOR_HIGHLIGHTTEXT))
{
}

CNewListCtrl3::~CNewListCtrl3() = default;

// The delete has to stay last, since no member may be touched after it. A list with m_bAutoDelete
// set must therefore come from new.
void CNewListCtrl3::PostNcDestroy()
{
    CNewListCtrl2::PostNcDestroy();
    if (m_bAutoDelete) delete this;
}

CString CNewListCtrl3::GetPlainText(int row, int column)
{
    return CutCellMarkup(GetCellText(row, column));
}

CString CNewListCtrl3::CutCellMarkup(CString text)
{
    if (!StartsWithTag(text)) return text;
    // Tags are tried once each in this fixed order, so "<b><green>12" becomes "12", while
    // "<green><b>12" keeps its "<b>" because that step has already passed.
    CutLeadingTag(text, "<b>");
    CutLeadingTag(text, "<tab>");
    CutLeadingTag(text, "<icon>");
    if (!CutLeadingTag(text, "<green>")) CutLeadingTag(text, "<red>");
    if (!CutLeadingTag(text, "<group>")) CutLeadingTag(text, "<subgroup>");
    if (StartsWithNoCase(text, "<line>") || StartsWithNoCase(text, "<proz>")) return CString();
    return text;
}

int CNewListCtrl3::MeasureText(CDC* pDC, const CString& text)
{
    CString rest = text;
    CutLeadingTag(rest, "<b>");
    if (!CutLeadingTag(rest, "<green>")) CutLeadingTag(rest, "<red>");
    if (StartsWithNoCase(rest, "<group>") || StartsWithNoCase(rest, "<subgroup>") ||
        StartsWithNoCase(rest, "<line>"))
        return 0;
    return CNewListCtrl2::MeasureText(pDC, rest);
}

int CNewListCtrl3::GetCellWidth(int row, int column)
{
    const CString raw = GetCellText(row, column);
    // Group headings and rules report a width of 1, so a long heading cannot widen the column.
    if (StartsWithNoCase(raw, "<group>") || StartsWithNoCase(raw, "<subgroup>") ||
        StartsWithNoCase(raw, "<line>"))
        return 1;
    CClientDC dc(this);
    CFont* old = nullptr;
    // Bold cells are measured in the bold font if it has been created; otherwise the DC's current
    // font is used.
    if (StartsWithNoCase(raw, "<b>") && m_boldFont.GetSafeHandle()) old = dc.SelectObject(&m_boldFont);
    const int width = dc.GetTextExtent(GetPlainText(row, column)).cx + 1;
    if (old) dc.SelectObject(old);
    return width;
}

void CNewListCtrl3::DeleteAllRows()
{
    m_rowBackColors.clear();
    m_rowTextColors.clear();
    m_nRowColorMode = 0;
    if (m_hWnd) DeleteAllItems();
}

void CNewListCtrl3::SetRowColors(int row, COLORREF background, COLORREF text)
{
    if (row < 0) return;
    const auto size = static_cast<size_t>(row) + 1;
    if (m_rowBackColors.size() < size) {
        // Both vectors grow together to keep their indexes matched. Setting row 4 first makes five
        // entries, with rows 0 to 3 filled as black on white.
        m_rowBackColors.resize(size, kWhite);
        m_rowTextColors.resize(size, 0);
    }
    m_rowBackColors[static_cast<size_t>(row)] = background;
    m_rowTextColors[static_cast<size_t>(row)] = text;
    // Only mode 0 is raised to 1, so a mode 2 chosen earlier survives.
    if (m_nRowColorMode == 0) m_nRowColorMode = 1;
}

COLORREF CNewListCtrl3::GetRowBackColor(int row) const
{
    if (m_nRowColorMode == 0 || row < 0 || static_cast<size_t>(row) >= m_rowBackColors.size()) return kWhite;
    return m_rowBackColors[static_cast<size_t>(row)];
}

COLORREF CNewListCtrl3::GetRowTextColor(int row) const
{
    if (m_nRowColorMode == 0 || row < 0 || static_cast<size_t>(row) >= m_rowTextColors.size()) return kWhite;
    return m_rowTextColors[static_cast<size_t>(row)];
}

int CNewListCtrl3::SumColumn(int column)
{
    int sum = 0;
    if (column < 0 || column >= GetColumnCount()) return 0;
    for (int r = 0; r < GetItemCount(); ++r) {
        CString text = GetPlainText(r, column);
        // With the separators gone "1.234" counts as 1234, and "1.234,50" as 123450. Texts without
        // a leading number, such as the empty text of a rule row, add 0.
        text.Remove('.');
        text.Remove(',');
        sum += std::atoi(text);
    }
    return sum;
}
