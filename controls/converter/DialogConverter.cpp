/*
 * Turns the plain child windows of a dialog into the library's own controls, one run per dialog.
 * ConvertDialogControls walks the direct children, lets ClassifyDialogControl choose a row from
 * class, style and caption, takes the row's factory from one shared table and calls it with the
 * caption less its tag. The factories here either put a self-deleting control object over the
 * existing window or, for edits and text statics, only restyle it. CONVERT_CONTEXT carries the
 * colours and the list or column strip still waiting for its partner, so the order of the children
 * decides which of them pair.
 */
#include "controls/converter/DialogConverter.h"

#include "controls/bitmaps/MyBitmapButton.h"
#include "controls/buttonbar/ButtonBarRow.h"
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/converter/ConverterTakeOver.h"
#include "controls/combos/BitmapCombo.h"
#include "controls/look/LookTables.h"
#include "controls/lists/ListRows.h"
#include "controls/markup/HtmlTextCtrl.h"
#include "controls/markup/NewHtmlCtrl.h"
#include "controls/notebox/FlatButton.h"
#include "controls/notebox/NoteBox.h"
#include "controls/panels/TextWnd.h"
#include "controls/spare/SpareRows.h"
#include "controls/widgets/ImagelistButton.h"
#include "controls/widgets/MyTabCtrl.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/text/Look.h"
#include "platform/ui/afxwin.h"

#include <array>
#include <cctype>
#include <new>

namespace {

// Only the very start counts, so a tag behind a leading blank is not found. "<H1>Title" matches
// "<h1>", and a text shorter than the tag is refused by the length test.
bool StartsNoCase(const CString& text, const char* tag)
{
    const int n = static_cast<int>(std::strlen(tag));
    return text.GetLength() >= n && text.Left(n).CompareNoCase(tag) == 0;
}

// The low four bits hold the button type. Check boxes are compared on all four, because owner-draw
// (0xB) has the same low three bits (3) as the automatic check box; the three-state types show as
// 5 or 6 in the low three.
bool IsCheckStyle(DWORD style)
{
    const DWORD type = style & 0xF;
    const DWORD low3 = style & 7;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || low3 == 5 || low3 == 6;
}

// Needs the style from before SetButtonStyle: type 6 counts as three-state, but once it has become
// owner-draw (0xB) the low three bits are 3 and the answer is no.
bool IsThreeStateStyle(DWORD style)
{
    const DWORD low3 = style & 7;
    return low3 == 5 || low3 == 6;
}

// Radio buttons and group boxes are no push buttons: a flat push button in their place would
// lose their check state and their frame.
bool IsRadioOrGroupBox(DWORD style)
{
    // All four bits are needed: the automatic radio button is 9, whose low three bits alone would
    // read as 1, the default push button.
    const DWORD type = style & 0xF;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_GROUPBOX;
}

// Owner-drawn by its style (style & 0xB is 0xB).
bool IsOwnerDrawButton(DWORD style)
{
    return (style & 0xB) == 0xB;
}

// Only the type bits are compared, so flags such as SS_NOTIFY do not matter. Icons, bitmaps,
// frames and statics that are already owner-drawn fall to the default and keep their drawing.
bool IsTextStatic(DWORD style)
{
    switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            return true;
        default:
            return false;
    }
}

// Tagged button rows in the order they are tested (the check box comes first and also answers to
// the style; the flat button is the last resort).
struct TaggedRow
{
    const char* tag;
    ConverterRow row;
};
// MakeTable copies these tags into the table, so the text that chooses a row is also the text cut
// from the caption. Each tag ends in its only ">", so none is the start of another and "<head>"
// cannot catch "<headwnd>".
constexpr TaggedRow kTaggedRows[] = {
    {"<group>", ConverterRow::kGroupList},      {"<html>", ConverterRow::kHtmlPage},
    {"<text>", ConverterRow::kNoteText},        {"<htext>", ConverterRow::kHtmlText},
    {"<btext>", ConverterRow::kHtmlTextBottom}, {"<ctext>", ConverterRow::kHtmlTextCentre},
    {"<itext>", ConverterRow::kHtmlTextIcon},   {"<lbutton>", ConverterRow::kLinkButton},
    {"<colwnd>", ConverterRow::kColumnStrip},   {"<h1>", ConverterRow::kHeadlineLarge},
    {"<h2>", ConverterRow::kHeadline},          {"<head>", ConverterRow::kHeadBox},
    {"<tab>", ConverterRow::kTabStrip},         {"<textwnd>", ConverterRow::kTextPanel},
    {"<bluewnd>", ConverterRow::kBluePanel},    {"<headwnd>", ConverterRow::kHeadPanel},
    {"<buttonbar>", ConverterRow::kButtonBar},  {"<cal>", ConverterRow::kCalendarButton},
    {"<sum>", ConverterRow::kSumButton},        {"<line>", ConverterRow::kLine},
    {"<grayline>", ConverterRow::kGrayLine},    {"<img>", ConverterRow::kImageButton},
};

// ---- factories of the rows whose controls exist --------------------------------------------

template <class T>
T* NewControl()
{
    return new (std::nothrow) T;
}

// Why the last take-over gave no control: memory ran out, or the window could not be
// subclassed (an object of the program holds it already), which leaves it alone.
thread_local ConvertResult t_failure = ConvertResult::kOutOfMemory;

// Subclasses the dialog item with a new self-deleting control; nullptr when that failed (the
// object is then gone again).
template <class T>
T* TakeOver(HWND hCtrl, CONVERT_CONTEXT& ctx)
{
    // t_failure is rewritten even by a call that succeeds, so it says nothing when a control came
    // back.
    return TakeOverDlgItem<T>(hCtrl, ctx, t_failure);
}

// Meant for the pointer just received from TakeOver or MakePanel: for nullptr the reason is read
// from t_failure, which another take-over in between would have overwritten.
ConvertResult Done(void* ctrl)
{
    return ctrl ? ConvertResult::kConverted : t_failure;
}

// BM_SETSTYLE takes the low word of the style only, so window bits such as WS_VISIBLE are masked
// off and stay as they are. TRUE has the button redrawn.
void SetButtonStyle(HWND hCtrl, DWORD style)
{
    ::SendMessage(hCtrl, BM_SETSTYLE, style & 0xFFFF, TRUE);
}

// Serves both captions that start with "<check>" and buttons that are check boxes by style alone.
// Only the untagged kind has its button type changed here, and only the tagged kind gets a new
// caption.
ConvertResult MakeCheckBox(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx)
{
    // text arrives without its tag, so the window's own caption is read to learn whether there was
    // one; this must happen before SetWindowText replaces it.
    CString caption;
    CWnd::FromHandle(hCtrl)->GetWindowText(caption);
    const bool tagged = StartsNoCase(caption, "<check>");
    auto* box = TakeOver<CNewCheckBox>(hCtrl, ctx);
    if (!box) return Done(nullptr);
    if (!tagged) SetButtonStyle(hCtrl, (style & ~0xFul) | BS_OWNERDRAW);
    // Uses the style handed in, which still has the template's type bits; the window itself may be
    // owner-draw by now.
    box->m_bThreeStates = IsThreeStateStyle(style);
    box->SetTextColor(ctx.textColor);
    box->SetBackColor(ctx.backColor);
    if (tagged) box->SetWindowText(text);
    return ConvertResult::kConverted;
}

// Does the work of TakeOver by hand because this control is attached with SubclassWithScrollBar.
// Its failures are returned directly and do not pass through t_failure.
ConvertResult MakeHtmlPage(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    auto* page = NewControl<CNewHtmlCtrl>();
    if (!page) return ConvertResult::kOutOfMemory;
    page->m_bAutoDelete = TRUE;
    if (!page->SubclassWithScrollBar(::GetDlgCtrlID(hCtrl), ctx.pDialog)) {
        // Self-deletion is switched off before the explicit delete, so that only one of the two
        // can apply to the object.
        page->m_bAutoDelete = FALSE;
        delete page;
        return ConvertResult::kLeftAlone;
    }
    page->SetBackColor(ctx.backColor);
    page->SetWindowText(text);
    return ConvertResult::kConverted;
}

ConvertResult MakeNoteBox(HWND hCtrl, const CString& text, CONVERT_CONTEXT& ctx, COLORREF fill, COLORREF ink)
{
    auto* box = TakeOver<CNewTextCtrl>(hCtrl, ctx);
    if (!box) return Done(nullptr);
    box->SetFillColor(fill);
    box->SetTextColor(ink);
    box->SetWindowText(text);
    return ConvertResult::kConverted;
}

ConvertResult MakeNoteText(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    return MakeNoteBox(hCtrl, text, ctx, ctx.backColor, ctx.textColor);
}

// headColor1 becomes the fill and headColor2 the text colour.
ConvertResult MakeHeadBox(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    return MakeNoteBox(hCtrl, text, ctx, ctx.headColor1, ctx.headColor2);
}

// One control class serves four rows, and row sets only the alignment and the icon strip. The
// centre and the icon row are both centred, the bottom row is aligned at the bottom, and kHtmlText
// has none of these.
ConvertResult MakeHtmlTextCommon(HWND hCtrl, const CString& text, CONVERT_CONTEXT& ctx, ConverterRow row)
{
    auto* label = TakeOver<CHtmlTextCtrl>(hCtrl, ctx);
    if (!label) return Done(nullptr);
    label->m_bAlignBottom = row == ConverterRow::kHtmlTextBottom;
    label->m_bCentre = row == ConverterRow::kHtmlTextCentre || row == ConverterRow::kHtmlTextIcon;
    if (row == ConverterRow::kHtmlTextIcon) label->m_nIconStripId = GetThemeBitmapId(7);
    label->m_backColor = ctx.backColor;
    label->m_textColor = ctx.textColor;
    CString rest = text;
    // A caption may begin with an image number: "sym:12Hello" sets image 12 and shows "Hello".
    // Without a digit after the colon nothing is cut, and "sym:" is shown as text.
    if (StartsNoCase(rest, "sym:")) {
        int digits = 0;
        // The cast keeps characters above 127 from reaching isdigit as negative values, which it
        // does not allow.
        while (4 + digits < rest.GetLength() && std::isdigit(static_cast<unsigned char>(rest[4 + digits])))
            ++digits;
        if (digits > 0) {
            // At most 9 digits are read as the number, so no caption overflows it.
            label->SetImageIndex(atoi(rest.Mid(4, digits < 9 ? digits : 9)));
            // The digits that were not read are removed as well: "sym:1234567890x" gives image
            // 123456789 and the text "x".
            rest = rest.Mid(4 + digits);
        }
    }
    label->SetWindowText(rest);
    return ConvertResult::kConverted;
}

ConvertResult MakeHtmlText(HWND h, DWORD, const CString& t, CONVERT_CONTEXT& c)
{
    return MakeHtmlTextCommon(h, t, c, ConverterRow::kHtmlText);
}
ConvertResult MakeHtmlTextBottom(HWND h, DWORD, const CString& t, CONVERT_CONTEXT& c)
{
    return MakeHtmlTextCommon(h, t, c, ConverterRow::kHtmlTextBottom);
}
ConvertResult MakeHtmlTextCentre(HWND h, DWORD, const CString& t, CONVERT_CONTEXT& c)
{
    return MakeHtmlTextCommon(h, t, c, ConverterRow::kHtmlTextCentre);
}
ConvertResult MakeHtmlTextIcon(HWND h, DWORD, const CString& t, CONVERT_CONTEXT& c)
{
    return MakeHtmlTextCommon(h, t, c, ConverterRow::kHtmlTextIcon);
}

// A strip and its list may come in either order among the dialog's children. A list that is
// already waiting is paired here; otherwise the strip waits in pPendingStrip for
// OfferListForFooter.
ConvertResult MakeColumnStrip(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    auto* strip = TakeOver<CColumnWnd>(hCtrl, ctx);
    if (!strip) return Done(nullptr);
    // The window still holds the caption with its tag, which would otherwise remain as its text.
    strip->SetWindowText("");
    if (ctx.pPendingList) {
        // The list learns of its footer before the strip is attached, the same order as in
        // OfferListForFooter. A list without a callback is attached all the same.
        if (ctx.pfnSetFooter) ctx.pfnSetFooter(ctx.pPendingList, strip);
        strip->AttachBelow(ctx.pPendingList);
        // List and callback belong together and are cleared together, so that a further strip does
        // not take the same list again.
        ctx.pPendingList = nullptr;
        ctx.pfnSetFooter = nullptr;
    } else {
        ctx.pPendingStrip = strip;
    }
    return ConvertResult::kConverted;
}

ConvertResult MakeTabStrip(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    auto* tabs = TakeOver<CMyTabCtrl>(hCtrl, ctx);
    if (!tabs) return Done(nullptr);
    tabs->m_backColor = ctx.backColor;
    tabs->m_selectedTextColor = ctx.textColor;
    tabs->SetWindowText(text);
    tabs->m_bLayoutStale = TRUE;
    return ConvertResult::kConverted;
}

// Common part of the three panel rows. nullptr leaves the reason in t_failure, so the callers can
// hand the result to Done. border is WS_BORDER or 0, and it replaces the frame the template gave.
CTextWnd* MakePanel(HWND hCtrl, const CString& text, CONVERT_CONTEXT& ctx, DWORD border)
{
    auto* panel = TakeOver<CTextWnd>(hCtrl, ctx);
    if (!panel) return nullptr;
    panel->SetImageList(GetThemeBitmapId(3));
    panel->SetWindowText(text);
    SetControlBorder(panel, border, 0);
    return panel;
}

ConvertResult MakeTextPanel(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    return Done(MakePanel(hCtrl, text, ctx, WS_BORDER));
}

ConvertResult MakeBluePanel(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    CTextWnd* panel = MakePanel(hCtrl, text, ctx, WS_BORDER);
    if (panel) {
        // A COLORREF is laid out as 0x00BBGGRR, so this is blue 255, green 220, red 192: a light
        // blue.
        panel->SetBackColor(0xFFDCC0);
        panel->SetTextColor(0x000000);
    }
    return Done(panel);
}

ConvertResult MakeHeadPanel(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    CString rest = text;
    // "<headwnd><b>Title" arrives here as "<b>Title". The second tag is cut before the panel gets
    // its text, and the answer is kept until there is a panel to make bold.
    const BOOL bold = CutLeadingTag(rest, "<b>");
    CTextWnd* panel = MakePanel(hCtrl, rest, ctx, 0);
    if (panel) {
        panel->SetBackColor(GetThemeColor(50));
        panel->SetTextColor(GetThemeColor(59));
        panel->m_bBold = bold;
    }
    return Done(panel);
}

// Attached by hand because this class is switched to self-deletion by SetAutoDelete and not by the
// field that TakeOver sets.
ConvertResult MakeBitmapButton(HWND hCtrl, CONVERT_CONTEXT& ctx, UINT normal, UINT pressed)
{
    auto* button = NewControl<CMyBitmapButton>();
    if (!button) return ConvertResult::kOutOfMemory;
    button->SetAutoDelete(TRUE);
    if (!button->SubclassDlgItem(::GetDlgCtrlID(hCtrl), ctx.pDialog)) {
        button->SetAutoDelete(FALSE);
        delete button;
        return ConvertResult::kLeftAlone;
    }
    button->SetWindowText("");
    // The size follows the bitmaps only if they were loaded. Otherwise the button keeps the
    // template's size, and the row still counts as converted.
    if (button->LoadBitmaps(normal, pressed)) button->SizeToContent();
    return ConvertResult::kConverted;
}

ConvertResult MakeCalendarButton(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    return MakeBitmapButton(hCtrl, ctx, IDB_CALENDAR_BUTTON, IDB_CALENDAR_BUTTON_PRESSED);
}

ConvertResult MakeSumButton(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    return MakeBitmapButton(hCtrl, ctx, IDB_SUM_BUTTON, IDB_SUM_BUTTON_PRESSED);
}

ConvertResult MakeImageButton(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    auto* button = TakeOver<CImagelistButton>(hCtrl, ctx);
    if (!button) return Done(nullptr);
    button->SetBackColor(ctx.backColor);
    button->SetImageSize(32);
    return ConvertResult::kConverted;
}

// The row has no tag of its own, so caption is the whole caption. "<u>" and "<newstyle>" are
// looked for here and choose only the look of the button.
ConvertResult MakeFlatButton(HWND hCtrl, DWORD style, const CString& caption, CONVERT_CONTEXT& ctx)
{
    auto* button = TakeOver<CNewButtonCtrl2>(hCtrl, ctx);
    if (!button) return Done(nullptr);
    // Setting the bits of 0xB turns both a push button (0) and a default push button (1) into
    // owner-draw.
    SetButtonStyle(hCtrl, style | 0xB);
    // The icon is looked up by the control's ID, so a new ID in the template can change the icon.
    button->m_nIconIndex = GetMenuIcon(static_cast<UINT>(::GetDlgCtrlID(hCtrl)));
    CString text = caption;
    // The first tag found wins, so the two looks do not combine. A caption with neither tag is not
    // written again, since the window already holds it.
    if (CutLeadingTag(text, "<u>")) {
        button->m_bLinkLook = TRUE;
        button->m_fillColor = ctx.backColor;
        button->m_textColor = GetThemeColor(44);
        button->m_hoverTextColor = GetThemeColor(45);
        button->SetWindowText(text);
    } else if (CutLeadingTag(text, "<newstyle>")) {
        button->m_bFrameless = TRUE;
        button->m_fillColor = ctx.backColor;
        button->SetWindowText(text);
    }
    return ConvertResult::kConverted;
}

// An edit gets no control object; only its frame and height change, so this row cannot run out of
// memory or be left alone.
ConvertResult FixEdit(HWND hCtrl, DWORD style, const CString&, CONVERT_CONTEXT&)
{
    CWnd* edit = CWnd::FromHandle(hCtrl);
    if (!IsWindowsVistaOrLater() && (::GetWindowLong(hCtrl, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        SetControlBorder(edit, WS_BORDER, 0);
    if (!(style & ES_MULTILINE)) {
        CRect r;
        edit->GetWindowRect(&r);
        // A single-line edit is at most 20 pixels high: one of 23 is cut to 20, one of 14 stays.
        // The screen rectangle serves for its size alone, so it needs no conversion to client
        // coordinates.
        if (r.Height() > 20)
            edit->SetWindowPos(nullptr, 0, 0, r.Width(), 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return ConvertResult::kConverted;
}

// Exchanges only the type bits and makes no control object. From then on the static asks its
// parent to draw it through WM_DRAWITEM, so the dialog has to answer that for the text to appear.
ConvertResult MakeOwnerDrawStatic(HWND hCtrl, DWORD style, const CString&, CONVERT_CONTEXT&)
{
    ::SetWindowLong(hCtrl, GWL_STYLE, static_cast<LONG>((style & ~SS_TYPEMASK) | SS_OWNERDRAW));
    ::InvalidateRect(hCtrl, nullptr, TRUE);
    return ConvertResult::kConverted;
}

// ---- the table -------------------------------------------------------------------------------

std::array<CONVERTER_ROW, static_cast<size_t>(ConverterRow::kRowCount)> MakeTable()
{
    std::array<CONVERTER_ROW, static_cast<size_t>(ConverterRow::kRowCount)> t{};
    // Entry i is the row with the number i, which the lookups by row rely on.
    for (size_t i = 0; i < t.size(); ++i) t[i] = {static_cast<ConverterRow>(i), "Button", nullptr, nullptr};
    for (const TaggedRow& r : kTaggedRows) t[static_cast<size_t>(r.row)].tag = r.tag;
    t[size_t(ConverterRow::kNone)].className = nullptr;
    // The check box is missing from kTaggedRows because ClassifyDialogControl tests it together
    // with the style, so its tag is entered by hand.
    t[size_t(ConverterRow::kCheckBox)].tag = "<check>";
    t[size_t(ConverterRow::kEdit)].className = "Edit";
    t[size_t(ConverterRow::kBitmapList)].className = "ListBox";
    t[size_t(ConverterRow::kBitmapCombo)].className = "ComboBox";
    t[size_t(ConverterRow::kOwnerDrawStatic)].className = "Static";
    t[size_t(ConverterRow::kListView)].className = "SysListView32";

    // kGroupList and kPictureList get no factory here; their controls are left alone until
    // RegisterConverterFactory supplies one.
    auto set = [&](ConverterRow row, ConvertFactory f) { t[static_cast<size_t>(row)].factory = f; };
    set(ConverterRow::kCheckBox, MakeCheckBox);
    set(ConverterRow::kHtmlPage, MakeHtmlPage);
    set(ConverterRow::kNoteText, MakeNoteText);
    set(ConverterRow::kHtmlText, MakeHtmlText);
    set(ConverterRow::kHtmlTextBottom, MakeHtmlTextBottom);
    set(ConverterRow::kHtmlTextCentre, MakeHtmlTextCentre);
    set(ConverterRow::kHtmlTextIcon, MakeHtmlTextIcon);
    set(ConverterRow::kColumnStrip, MakeColumnStrip);
    set(ConverterRow::kHeadBox, MakeHeadBox);
    set(ConverterRow::kTabStrip, MakeTabStrip);
    set(ConverterRow::kTextPanel, MakeTextPanel);
    set(ConverterRow::kBluePanel, MakeBluePanel);
    set(ConverterRow::kHeadPanel, MakeHeadPanel);
    set(ConverterRow::kCalendarButton, MakeCalendarButton);
    set(ConverterRow::kSumButton, MakeSumButton);
    set(ConverterRow::kImageButton, MakeImageButton);
    set(ConverterRow::kFlatButton, MakeFlatButton);
    set(ConverterRow::kEdit, FixEdit);
    set(ConverterRow::kOwnerDrawStatic, MakeOwnerDrawStatic);
    set(ConverterRow::kButtonBar, MakeButtonBar);
    set(ConverterRow::kLine, MakeLine);
    set(ConverterRow::kGrayLine, MakeGrayLine);
    set(ConverterRow::kHeadlineLarge, MakeHeadlineLarge);
    set(ConverterRow::kHeadline, MakeHeadline);
    set(ConverterRow::kLinkButton, MakeLinkButton);
    set(ConverterRow::kBitmapList, MakeBitmapList);
    set(ConverterRow::kBitmapCombo, MakeBitmapCombo);
    set(ConverterRow::kListView, MakeListView);
    return t;
}

auto& Table()
{
    // Built at first use, so it is ready even when RegisterConverterFactory is called during
    // static initialisation. It is not const because that function writes into it.
    static auto table = MakeTable();
    return table;
}

// Relies on the order of the enum. A new button row must stand before kEdit, or
// ConvertDialogControls would not stop when that row runs out of memory.
bool IsButtonRow(ConverterRow row)
{
    return row != ConverterRow::kNone && row < ConverterRow::kEdit;
}

// Whether the run's switches let the row convert.
bool Allowed(ConverterRow row, const CONVERT_CONTEXT& ctx)
{
    switch (row) {
        case ConverterRow::kBitmapList:
        case ConverterRow::kListView:
            return ctx.bConvertLists != FALSE;
        case ConverterRow::kBitmapCombo:
            return ctx.bConvertCombos != FALSE;
        default:
            return true;
    }
}

}  // namespace

ConverterRow ClassifyDialogControl(const CString& className, DWORD style, const CString& caption)
{
    if (className.CompareNoCase("Button") == 0) {
        // Tested before the other tags, so a button with a check-box style becomes a check box
        // even if its caption starts with "<html>".
        if (StartsNoCase(caption, "<check>") || IsCheckStyle(style)) return ConverterRow::kCheckBox;
        // A tag wins over the button type: a tagged group box or owner-drawn button gets its row,
        // although it would be left alone without the tag.
        for (const TaggedRow& r : kTaggedRows)
            if (StartsNoCase(caption, r.tag)) return r.row;
        // A button made flat is owner-draw afterwards, so a second run over the same dialog passes
        // it by.
        if (!caption.IsEmpty() && !IsOwnerDrawButton(style) && !IsRadioOrGroupBox(style))
            return ConverterRow::kFlatButton;
        return ConverterRow::kNone;
    }
    if (className.CompareNoCase("Edit") == 0) return ConverterRow::kEdit;
    if (className.CompareNoCase("ListBox") == 0)
        return (style & LBS_OWNERDRAWFIXED) ? ConverterRow::kBitmapList : ConverterRow::kNone;
    if (className.CompareNoCase("ComboBox") == 0)
        return (style & CBS_OWNERDRAWFIXED) ? ConverterRow::kBitmapCombo : ConverterRow::kNone;
    if (className.CompareNoCase("Static") == 0)
        return IsTextStatic(style) ? ConverterRow::kOwnerDrawStatic : ConverterRow::kNone;
    if (className.CompareNoCase("SysListView32") == 0) return ConverterRow::kListView;
    return ConverterRow::kNone;
}

const char* GetConverterRowTag(ConverterRow row)
{
    if (row <= ConverterRow::kNone || row >= ConverterRow::kRowCount) return nullptr;
    return Table()[static_cast<size_t>(row)].tag;
}

// nullptr for kNone spares ConvertDialogControls a separate test for controls that fit no row.
ConvertFactory GetConverterFactory(ConverterRow row)
{
    if (row <= ConverterRow::kNone || row >= ConverterRow::kRowCount) return nullptr;
    return Table()[static_cast<size_t>(row)].factory;
}

// Also replaces a factory entered by MakeTable. A row out of range is ignored without notice.
void RegisterConverterFactory(ConverterRow row, ConvertFactory factory)
{
    if (row <= ConverterRow::kNone || row >= ConverterRow::kRowCount) return;
    Table()[static_cast<size_t>(row)].factory = factory;
}

void SetControlBorder(CWnd* pCtrl, DWORD styleBits, DWORD exStyleBits)
{
    if (!pCtrl || !pCtrl->m_hWnd) return;
    // Bits are removed before the new ones are added, so WS_BORDER in styleBits keeps or adds the
    // thin border and 0 leaves none.
    pCtrl->ModifyStyle(WS_BORDER, styleBits);
    pCtrl->ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE, exStyleBits);
    // A changed frame style takes effect only once SWP_FRAMECHANGED has the non-client area
    // calculated again; the other flags keep position, size, order and activation.
    pCtrl->SetWindowPos(nullptr, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Counterpart of MakeColumnStrip. Between these two functions a list or a strip may be waiting,
// but not both: whichever comes second pairs with the first and clears it.
void OfferListForFooter(CONVERT_CONTEXT& ctx, CWnd* pList, void (*pfnSetFooter)(CWnd*, CColumnWnd*))
{
    if (ctx.pPendingStrip) {
        if (pfnSetFooter) pfnSetFooter(pList, ctx.pPendingStrip);
        ctx.pPendingStrip->AttachBelow(pList);
        ctx.pPendingStrip = nullptr;
        return;
    }
    ctx.pPendingList = pList;
    ctx.pfnSetFooter = pfnSetFooter;
}

// A missing dialog or window counts as success. Only a button row that runs out of memory ends the
// walk; lack of memory in another row, or kLeftAlone, moves on to the next child.
BOOL ConvertDialogControls(CWnd* pDialog, COLORREF backColor, COLORREF textColor, COLORREF headColor1,
                           COLORREF headColor2, BOOL bConvertLists, BOOL bMainView, BOOL bPictureLists,
                           UINT* pListIdStore, BOOL bConvertCombos)
{
    if (!pDialog || !pDialog->m_hWnd) return TRUE;
    // Fresh for each run, so a list or strip that found no partner is not carried into the next
    // dialog.
    CONVERT_CONTEXT ctx;
    ctx.pDialog = pDialog;
    ctx.backColor = backColor;
    ctx.textColor = textColor;
    ctx.headColor1 = headColor1;
    ctx.headColor2 = headColor2;
    ctx.bConvertLists = bConvertLists;
    ctx.bMainView = bMainView;
    ctx.bPictureLists = bPictureLists;
    ctx.pListIdStore = pListIdStore;
    ctx.bConvertCombos = bConvertCombos;

    // The next child is taken before a child is converted: a conversion keeps the window, but
    // nothing here relies on that.
    for (HWND h = ::GetWindow(pDialog->m_hWnd, GW_CHILD); h;) {
        const HWND next = ::GetWindow(h, GW_HWNDNEXT);
        char name[200] = {};
        ::GetClassName(h, name, sizeof name);
        const DWORD style = static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE));
        CString caption;
        const bool button = CString(name).CompareNoCase("Button") == 0;
        // Only buttons have their caption read; factories of the other classes receive an empty
        // text.
        if (button) CWnd::FromHandle(h)->GetWindowText(caption);
        const ConverterRow row = ClassifyDialogControl(name, style, caption);
        // Stored by classification, whether or not a factory then converts the list. With several
        // list views the ID of the last one remains.
        if (row == ConverterRow::kListView && pListIdStore && bConvertLists)
            *pListIdStore = static_cast<UINT>(::GetDlgCtrlID(h));
        const ConvertFactory factory = GetConverterFactory(row);
        if (factory && Allowed(row, ctx)) {
            CString text = caption;
            // The tag is cut only where the caption has it: "<html>Hello" gives "Hello", while a
            // check box found by its style keeps its caption whole.
            if (const char* tag = GetConverterRowTag(row); tag && StartsNoCase(text, tag))
                text = text.Mid(static_cast<int>(std::strlen(tag)));
            if (factory(h, style, text, ctx) == ConvertResult::kOutOfMemory && IsButtonRow(row)) return FALSE;
        }
        h = next;
    }
    return TRUE;
}
