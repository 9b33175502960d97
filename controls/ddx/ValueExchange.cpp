/*
 * Moves values between dialog members and controls, with m_bSaveAndValidate giving the direction:
 * loading formats the value into the control, saving reads the text or the selection back. The
 * edit exchanges share the text helpers, and the fixed-point ones read through ReadScaled. The
 * combo exchanges look an item up by its data or its leading number and leave the selection itself
 * to the class library. What an empty or unselected control saves differs (-1, 0, an empty value
 * or no change), so the functions are not interchangeable.
 */
#include "controls/ddx/ValueExchange.h"

#include "core/lang/LanguageTable.h"
#include "core/text/Money.h"
#include "core/ui/UiServices.h"
#include "core/values/ReadInt.h"

#include <string>

namespace {

// Up to maxChars characters of the control's text.
CString TextOf(HWND h, int maxChars)
{
    CString s;
    ::GetWindowText(h, s.GetBuffer(maxChars + 1), maxChars + 1);
    s.ReleaseBuffer();
    return s;
}

// Writes only when the text differs, which spares an edit the change notification and the loss of
// its caret position. One character more than the new text is read, so "123" in the control is
// seen to differ from "12".
void SetText(HWND h, const CString& text)
{
    if (TextOf(h, text.GetLength() + 1) != text) ::SetWindowText(h, text);
}

int ItemCount(HWND combo)
{
    return static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
}

LRESULT ItemData(HWND combo, int index)
{
    return ::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

CString ItemText(HWND combo, int index)
{
    // CB_ERR is -1, so a bad index and an empty item both give an empty string.
    const LRESULT len = ::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    CString s;
    if (len <= 0) return s;
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                  reinterpret_cast<LPARAM>(s.GetBuffer(static_cast<int>(len) + 1)));
    s.ReleaseBuffer();
    return s;
}

HWND ComboOf(CDataExchange* pDX, int nIDC)
{
    return pDX->PrepareCtrl(nIDC);
}

// The selected index through the class library's index exchange (-1 clears the selection).
int ExchangeIndex(CDataExchange* pDX, int nIDC, int index)
{
    // On saving, index is overwritten with the selection, so what was passed in does not matter
    // then.
    DDX_CBIndex(pDX, nIDC, index);
    return index;
}

// Only the characters a typed number may hold.
std::string NumberChars(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-' || c == '+') out += c;
    }
    return out;
}

// whole * scale +- decimals (decimals scaled to `places` digits, further digits cut off).
LONGLONG ReadScaled(const std::string& s, size_t split, int places)
{
    // split is the separator's position, npos if there is none. With places 2, "12,5" gives 12 *
    // 100 + 5 * 10 = 1250, and "12,345" gives 1234, cut and not rounded.
    const std::string whole = split == std::string::npos ? s : s.substr(0, split);
    std::string decimals = split == std::string::npos ? std::string() : s.substr(split + 1);
    LONGLONG scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    LONGLONG frac = 0, unit = scale;
    for (int i = 0; i < places && i < static_cast<int>(decimals.size()); ++i) {
        if (decimals[i] < '0' || decimals[i] > '9') break;
        unit /= 10;
        frac += (decimals[i] - '0') * unit;
    }
    const LONGLONG w = AnsiToInt64(whole.c_str());
    // The sign is taken from the text because "-0" reads as 0: "-0,5" with places 2 has to give 0
    // - 50 = -50.
    const bool negative = whole.find('-') != std::string::npos;
    return negative ? w * scale - frac : w * scale + frac;
}

// "%0Nd " of the value with the decimal separator before the last `places + 1` characters.
CString FormatScaled(int value, int places, LPCTSTR unit)
{
    CString digits;
    // The width ensures a digit before the separator: 5 with places 2 becomes "005 ", split into
    // "0" and "05 ". A minus takes one place more, so -5 becomes "-005 " and keeps its leading
    // zero.
    const int width = places + 1 + (value < 0 ? 1 : 0);
    digits.Format("%0*d ", width, value);
    CString text =
        digits.Left(digits.GetLength() - places - 1) + CString(DecimalSeparator()) + digits.Right(places + 1);
    return text + (unit ? unit : "");
}

// Loading shows value.Format(); saving reads up to 63 characters with Parse, the empty value
// when the text is empty, not readable or refused.
template <typename V, typename Readable>
void ExchangeFormatted(CDataExchange* pDX, int nIDC, V& value, Readable readable)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (!pDX->m_bSaveAndValidate) {
        SetText(h, value.Format());
        return;
    }
    const CString text = TextOf(h, 63);
    V v;
    // Parse runs only on text that passed the first two tests, and whatever a refused Parse left
    // in v is dropped.
    if (text.IsEmpty() || !readable(text) || !v.Parse(text)) v = V();
    value = v;
}

}  // namespace

void DDX_TimeOfDay(CDataExchange* pDX, int nIDC, CTimeOfDay& value)
{
    // Text without a digit is no time (the digit reading alone would make "xyz" midnight).
    ExchangeFormatted(pDX, nIDC, value, [](const CString& t) { return t.FindOneOf("0123456789") >= 0; });
}

void DDX_Date(CDataExchange* pDX, int nIDC, CDate& value)
{
    ExchangeFormatted(pDX, nIDC, value, [](const CString&) { return true; });
}

// Belongs directly after DDX_Date for the same control: unreadable text has become the empty date
// by then, and Fail returns the focus to the control prepared last. An empty date is no error on
// loading.
void DDV_Date(CDataExchange* pDX, const CDate& value)
{
    if (!pDX->m_bSaveAndValidate || !value.IsEmpty()) return;
    AfxMessageBox(TranslateText("Bitte geben Sie ein gültiges Datum ein"), MB_ICONEXCLAMATION);
    pDX->Fail();
}

void DDX_IntUnit(CDataExchange* pDX, int nIDC, int& value, LPCTSTR unit)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        // Only the number at the start is read, so the unit that loading appended, as in "12 kg",
        // need not be removed.
        value = ReadLeadingInt(TextOf(h, 98).GetString());
    } else {
        CString s;
        s.Format("%d %s", value, unit ? unit : "");
        SetText(h, s);
    }
}

void DDX_UIntUnit(CDataExchange* pDX, int nIDC, UINT& value, LPCTSTR unit)
{
    int v = static_cast<int>(value);
    DDX_IntUnit(pDX, nIDC, v, unit);
    value = static_cast<UINT>(v);
}

// An empty field stands for no value, kept as -1. Any negative number loads as empty, so -5 comes
// back as -1 after a save.
void DDX_IntUnitOrNone(CDataExchange* pDX, int nIDC, int& value, LPCTSTR unit)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        const CString text = TextOf(h, 98);
        value = text.IsEmpty() ? -1 : ReadLeadingInt(text.GetString());
    } else if (value < 0) {
        SetText(h, CString());
    } else {
        DDX_IntUnit(pDX, nIDC, value, unit);
    }
}

void DDX_DoubleUnit(CDataExchange* pDX, int nIDC, double& value, LPCTSTR unit)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        CString text = TextOf(h, 98);
        // Lets a typed comma serve as the decimal separator: "2,5" is read as 2.5.
        text.Replace(',', '.');
        value = AnsiToDouble(text);
    } else {
        CString s;
        s.Format("%.2lf %s", value, unit ? unit : "");
        SetText(h, s);
    }
}

// Empty text is saved as -1. Only values of -1 or below load as empty, so -0.5 is still shown as a
// number.
void DDX_DoubleUnitOrNone(CDataExchange* pDX, int nIDC, double& value, LPCTSTR unit)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        if (TextOf(h, 98).IsEmpty()) {
            value = -1;
            return;
        }
    } else if (value <= -1) {
        SetText(h, CString());
        return;
    }
    DDX_DoubleUnit(pDX, nIDC, value, unit);
}

void DDX_Hundredths(CDataExchange* pDX, int nIDC, int& value, LPCTSTR unit)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (!pDX->m_bSaveAndValidate) {
        SetText(h, FormatScaled(value, 2, unit));
        return;
    }
    const std::string s = NumberChars(TextOf(h, 98));
    const size_t split = s.find_first_of(",.");
    value = static_cast<int>(ReadScaled(s, split, 2));
}

void DDX_Tenths(CDataExchange* pDX, int nIDC, int& value, LPCTSTR unit)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (!pDX->m_bSaveAndValidate) {
        SetText(h, FormatScaled(value, 1, unit));
        return;
    }
    const CString text = TextOf(h, 98);
    // The text is not filtered here. ReadScaled takes a single decimal digit, so the unit in "12,5
    // kg" is not reached and the result is 125.
    const std::string s(text.GetString());
    const size_t split = s.find_first_of(",.");
    value = static_cast<int>(ReadScaled(s, split, 1));
}

void DDX_Amount64(CDataExchange* pDX, int nIDC, LONGLONG& value, LPCTSTR unit)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (!pDX->m_bSaveAndValidate) {
        SetText(h, FormatFixed4(value, unit ? unit : ""));
        return;
    }
    const std::string s = NumberChars(TextOf(h, 98));
    // A comma counts as the separator only when there is no dot. Four places are kept, so "1,5"
    // gives 15000.
    size_t split = s.find('.');
    if (split == std::string::npos) split = s.find(',');
    value = ReadScaled(s, split, 4);
}

void DDX_TextLimit(CDataExchange* pDX, int nIDC, LPTSTR buffer, int size)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h || size <= 0) return;
    // One character of the buffer belongs to the terminator: a size of 20 lets 19 characters be
    // typed.
    const UINT limit = static_cast<UINT>(size - 1);
    if (static_cast<UINT>(::SendMessage(h, EM_GETLIMITTEXT, 0, 0)) != limit)
        ::SendMessage(h, EM_LIMITTEXT, limit, 0);
    DDX_Text(pDX, nIDC, buffer, size);
}

int FindComboItemData(CWnd* pCombo, int value)
{
    return FindBitmapComboItem(pCombo, static_cast<UINT>(value), FALSE);
}

// Returns the first match, or -1 without a window or a match. With bByValuePart the low 8 bits are
// ignored: data 0x0503 matches 5, and 0xFFFFFE03 matches -2.
int FindBitmapComboItem(CWnd* pCombo, UINT value, BOOL bByValuePart)
{
    HWND h = pCombo ? pCombo->GetSafeHwnd() : nullptr;
    if (!h) return -1;
    const int n = ItemCount(h);
    for (int i = 0; i < n; ++i) {
        const UINT data = static_cast<UINT>(ItemData(h, i));
        // The value part is signed: a negative value reads back as itself.
        if (bByValuePart ? (static_cast<int>(data) >> 8) == static_cast<int>(value) : data == value) return i;
    }
    return -1;
}

// Compares the number at the start of each item's text, so an item "10 %" is found for 10.
int FindComboNumber(CWnd* pCombo, int value)
{
    HWND h = pCombo ? pCombo->GetSafeHwnd() : nullptr;
    if (!h) return -1;
    const int n = ItemCount(h);
    for (int i = 0; i < n; ++i)
        if (ReadLeadingInt(ItemText(h, i).GetString()) == value) return i;
    return -1;
}

// On loading, a value without an item clears the selection. On saving, no selection gives -1,
// which cannot be told from an item whose data is -1.
void DDX_CBItemData(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = ComboOf(pDX, nIDC);
    if (!h) return;
    if (!pDX->m_bSaveAndValidate) {
        ExchangeIndex(pDX, nIDC, FindComboItemData(CWnd::FromHandle(h), value));
        return;
    }
    const int index = ExchangeIndex(pDX, nIDC, -1);
    value = index < 0 ? -1 : static_cast<int>(ItemData(h, index));
}

void DDX_CBItemDataUInt(CDataExchange* pDX, int nIDC, UINT& value)
{
    int v = static_cast<int>(value);
    DDX_CBItemData(pDX, nIDC, v);
    value = static_cast<UINT>(v);
}

void DDX_CBItemDataOrValue(CDataExchange* pDX, int nIDC, int& value, BOOL bByValuePart)
{
    HWND h = ComboOf(pDX, nIDC);
    if (!h) return;
    if (!pDX->m_bSaveAndValidate) {
        ExchangeIndex(pDX, nIDC,
                      FindBitmapComboItem(CWnd::FromHandle(h), static_cast<UINT>(value), bByValuePart));
        return;
    }
    const int index = ExchangeIndex(pDX, nIDC, -1);
    // Unlike in DDX_CBItemData, no selection saves 0 here.
    if (index < 0) {
        value = 0;
        return;
    }
    const UINT data = static_cast<UINT>(ItemData(h, index));
    value = bByValuePart ? static_cast<int>(data) >> 8 : static_cast<int>(data);
}

void DDX_BitmapCombo(CDataExchange* pDX, int nIDC, int& value)
{
    DDX_CBItemDataOrValue(pDX, nIDC, value, TRUE);
}

void DDX_BitmapComboValue(CDataExchange* pDX, int nIDC, int& value)
{
    DDX_BitmapCombo(pDX, nIDC, value);
}

void DDX_CBNumber(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = ComboOf(pDX, nIDC);
    if (!h) return;
    if (!pDX->m_bSaveAndValidate) {
        ExchangeIndex(pDX, nIDC, FindComboNumber(CWnd::FromHandle(h), value));
        return;
    }
    const int index = ExchangeIndex(pDX, nIDC, -1);
    // Without a selection value keeps what it held before the save.
    if (index >= 0) value = ReadLeadingInt(ItemText(h, index).GetString());
}
