/*
 * Runs the basic settings sheet: RunBasicSettings loads the settings into the members of four
 * pages, shows them, and after OK writes them and reads them back. A page checks its numbers when
 * it is left, while the passwords are checked when the sheet is applied. The break rules go
 * another way: their page works on the shared table from GetPausenregeln and saves each change at
 * once, so cancelling the sheet does not undo it. A rule is a pair of limits in minutes, where a
 * negative limit is an open side and two negative ones mark a free place.
 */
#include "app/options/SettingsSheet.h"

#include "app/options/OptionDialogs.h"
#include "app/options/OptionSupport.h"
#include "controls/ddx/ValueExchange.h"
#include "controls/sheet/BgPropertySheet.h"
#include "core/groups/Pausenregeln.h"
#include "core/records/WorkingDays.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/text/Money.h"

namespace {

constexpr UINT kIdsSheet = 143;
constexpr UINT kOptionTemplate = 159;
constexpr UINT kPausenTemplate = 216;
constexpr UINT kDruckenTemplate = 195;
constexpr UINT kZusatzTemplate = 223;
constexpr UINT kRuleTemplate = 219;

constexpr int kFirstDay = 1036;
constexpr int kVacationEdit = 1098;
constexpr int kPasswordEdit = 1099;
constexpr int kPassword2Edit = 1100;
constexpr int kPasswordCheck = 1142;
constexpr int kCurrencyEdit = 1101;
constexpr int kCommaCombo = 1140;
constexpr int kMarginEdits[4] = {1147, 1148, 1149, 1150};
constexpr int kFontCombo = 1151;
constexpr int kExtraEdits[3] = {1067, 1068, 1141};

constexpr int kRuleList = 1015;
constexpr int kAddButton = 1013;
constexpr int kChangeButton = 1026;
constexpr int kDeleteButton = 49174;
constexpr int kRuleImage = 4;  // the clock of the list pictures

constexpr int kLessCheck = 1127, kMoreCheck = 1128, kBetweenCheck = 1129;
constexpr int kMoreEdit = 1043, kLessEdit = 1130, kFromEdit = 1131, kToEdit = 1044, kBreakEdit = 1022;
// In minutes, 24 hours.
constexpr int kMaxBreak = 1440;

constexpr UINT kIdsDays = 199;
constexpr UINT kIdsMinutes = 170;
constexpr UINT kIdsPasswordMismatch = 210;
constexpr UINT kIdsComma = 257;
constexpr UINT kIdsPoint = 258;
constexpr UINT kIdsRange = 29921;
constexpr UINT kIdsNoWorkDay = 29926;
constexpr UINT kIdsPasswordMissing = 29927;
constexpr UINT kIdsRulesFull = 233;
constexpr UINT kIdsBreakMinutes = 234;
constexpr UINT kIdsMoreThan = 235;
constexpr UINT kIdsLessThan = 236;
constexpr UINT kIdsBetween = 237;
constexpr UINT kIdsDeleteRule = 238;
constexpr UINT kIdsDurationMissing = 240;
constexpr UINT kIdsRuleColumns = 1272;
constexpr UINT kIdsRulesNotSaved = 29922;

// WM_NEXTDLGCTL instead of SetFocus lets the dialog keep its default button right and select the
// text of an edit field; TRUE says that the first parameter is a window handle.
void Focus(CWnd* dialog, int id)
{
    if (CWnd* w = dialog->GetDlgItem(id)) dialog->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w->m_hWnd), TRUE);
}

// The page's list: the converter's list when it made one, else the page's own.
CNewListCtrl3* TakeList(CWnd* page, int id, CNewListCtrl3& own)
{
    // FromHandlePermanent finds a control that already has a C++ object; one without it is
    // subclassed by the page's own list. The result is null when neither works, so the page tests
    // m_pList before use.
    auto* list = dynamic_cast<CNewListCtrl3*>(CWnd::FromHandlePermanent(::GetDlgItem(page->m_hWnd, id)));
    if (!list && own.SubclassDlgItem(id, page)) list = &own;
    return list;
}

BOOL InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// 90 becomes 1:30; a negative count, an open limit, gives the time as constructed, which shows as
// an empty field.
CTimeOfDay DurationOf(int minutes)
{
    CTimeOfDay time;
    if (minutes >= 0) time.SetTime(minutes / 60, minutes % 60);
    return time;
}

// The rule dialog on a rule of the table, and its answer back into the rule.
void OpenRule(CPauseDlg& dlg, const CPausenregeln& rules, int rule)
{
    // The dialog gets copies of the numbers, so cancelling it leaves the table as it was.
    dlg.m_nVon = rules.m_nFrom[rule];
    dlg.m_nBis = rules.m_nTo[rule];
    dlg.m_nPause = rules.m_nBreak[rule];
}

// Changes the table in memory; SaveRules has to follow to store it.
void TakeRule(const CPauseDlg& dlg, CPausenregeln& rules, int rule)
{
    rules.m_nFrom[rule] = dlg.m_nVon;
    rules.m_nTo[rule] = dlg.m_nBis;
    rules.m_nBreak[rule] = dlg.m_nPause;
}

// The reverse of DurationOf, 1:30 becoming 90. OnOK rules out an empty time before it calls this.
int MinutesOf(const CTimeOfDay& time)
{
    return time.GetHour() * 60 + time.GetMinute();
}

}  // namespace

void ShowRangeError(CWnd* dialog, int id, int low, int high)
{
    CLangString text;
    text.Format(kIdsRange, low, high);
    ShowOptionMessage(text, MB_ICONINFORMATION);
    // After the message box, which takes the focus for itself while it is open.
    Focus(dialog, id);
}

// ---- the options page ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptionPage, CBgPropertyPage)
ON_EN_KILLFOCUS(kCurrencyEdit, &COptionPage::OnKillfocusWaehrung)
ON_EN_KILLFOCUS(kVacationEdit, &COptionPage::OnKillfocusNumber)
END_MESSAGE_MAP()

COptionPage::COptionPage() : CBgPropertyPage(kOptionTemplate) {}

BOOL COptionPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    // The combo box needs its two items before the exchange below can select one of them.
    FillKommaCombo();
    UpdateData(FALSE);
    return TRUE;
}

void COptionPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    // The seven check boxes must keep consecutive ids, here 1036 to 1042, in the order of the
    // array.
    for (int i = 0; i < 7; ++i) ExchangeCheck(pDX, kFirstDay + i, m_bArbeitstage[i]);
    DDX_IntUnit(pDX, kVacationEdit, m_nJahresurlaub, LoadText(kIdsDays));
    DDX_Text(pDX, kPasswordEdit, m_strKennwort);
    DDX_Text(pDX, kPassword2Edit, m_strKennwort2);
    ExchangeCheck(pDX, kPasswordCheck, m_bKennwort);
    DDX_Text(pDX, kCurrencyEdit, m_strWaehrung);
    // The index follows the order of the items in FillKommaCombo: 0 the comma, 1 the point. On
    // saving, no selection counts as the comma.
    int index = m_chKomma == '.' ? 1 : 0;
    DDX_CBIndex(pDX, kCommaCombo, index);
    if (pDX->m_bSaveAndValidate) m_chKomma = index == 1 ? '.' : ',';
}

// The items show the current currency as a sample, so they are built again when it changes.
// Emptying the box loses the selection; the caller has to run UpdateData(FALSE) afterwards.
void COptionPage::FillKommaCombo()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kCommaCombo));
    if (!combo) return;
    combo->ResetContent();
    CString item;
    item.Format("%s (12,34 %s)", LoadText(kIdsComma).GetString(), m_strWaehrung.GetString());
    // InsertString keeps the given place even in a sorted box, and the exchange depends on that
    // order.
    combo->InsertString(0, item);
    item.Format("%s (12.34 %s)", LoadText(kIdsPoint).GetString(), m_strWaehrung.GetString());
    combo->InsertString(1, item);
}

void COptionPage::OnKillfocusWaehrung()
{
    CWnd* focus = CWnd::GetFocus();
    // Saving comes first: it takes over the new currency for the samples and keeps the chosen
    // separator, which the refill would lose.
    UpdateData(TRUE);
    FillKommaCombo();
    UpdateData(FALSE);
    if (focus && ::IsWindow(focus->m_hWnd)) focus->SetFocus();
}

void COptionPage::OnKillfocusNumber()
{
    ReformatFields(this);
}

// FALSE keeps the user on the page. The checks read the members, so the base call, which takes
// over the fields, has to come first.
BOOL COptionPage::OnKillActive()
{
    if (!CBgPropertyPage::OnKillActive()) return FALSE;
    int days = 0;
    for (int on : m_bArbeitstage) days += on ? 1 : 0;
    if (days == 0) {
        ShowOptionMessageId(kIdsNoWorkDay, MB_ICONINFORMATION);
        Focus(this, kFirstDay);
        return FALSE;
    }
    if (!InRange(m_nJahresurlaub, 0, kMaxVacationDays)) {
        ShowRangeError(this, kVacationEdit, 0, kMaxVacationDays);
        return FALSE;
    }
    // Typing a password means asking for it.
    if (!m_strKennwort.IsEmpty()) m_bKennwort = 1;
    return TRUE;
}

// The mismatch is reported first, and the comparison ignores case. An empty password with the box
// ticked passes if one was stored when the sheet opened: that one simply stays.
BOOL COptionPage::CheckPasswords()
{
    UINT fault = 0;
    if (m_strKennwort.CompareNoCase(m_strKennwort2) != 0)
        fault = kIdsPasswordMismatch;
    else if (m_bKennwort && m_strKennwort.IsEmpty() && !m_bKennwortStored)
        fault = kIdsPasswordMissing;  // asked for, but none typed nor stored
    if (!fault) return TRUE;
    ShowOptionMessageId(fault, MB_ICONINFORMATION);
    // Another page may be in front when OK is pressed; this one has to be shown before its field
    // can take the focus.
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetActivePage(this);
    Focus(this, kPasswordEdit);
    return FALSE;
}

// Checked here and not on leaving the page, so a password typed once does not bar the way to the
// other pages. FALSE keeps the sheet open.
BOOL COptionPage::OnApply()
{
    if (!CheckPasswords()) return FALSE;
    return CBgPropertyPage::OnApply();
}

// ---- the break rules --------------------------------------------------------------------------

CString FormatPausenRule(int from, int to)
{
    CLangString text;
    // -1 and 360 give the "less than" text with 6 and 0, 360 and -1 the "more than" text, 360 and
    // 540 the "between" text from 6:00 to 9:00. With both limits negative the text stays empty.
    if (from < 0 && to >= 0)
        text.Format(kIdsLessThan, to / 60, to % 60);
    else if (from >= 0 && to < 0)
        text.Format(kIdsMoreThan, from / 60, from % 60);
    else if (from >= 0 && to >= 0)
        text.Format(kIdsBetween, from / 60, from % 60, to / 60, to % 60);
    return text;
}

BEGIN_MESSAGE_MAP(CPausenPage, CBgPropertyPage)
ON_BN_CLICKED(kAddButton, &CPausenPage::OnAdd)
ON_BN_CLICKED(kChangeButton, &CPausenPage::OnChange)
ON_BN_CLICKED(kDeleteButton, &CPausenPage::OnDelete)
ON_NOTIFY(NM_DBLCLK, kRuleList, &CPausenPage::OnDblClkList)
ON_MESSAGE(WM_LIST_SELCHANGED, &CPausenPage::OnListSelChanged)
END_MESSAGE_MAP()

CPausenPage::CPausenPage() : CBgPropertyPage(kPausenTemplate) {}

BOOL CPausenPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    m_pList = TakeList(this, kRuleList, m_ownList);
    if (m_pList) {
        m_pList->ModifyStyle(WS_BORDER, 0);
        m_pList->SetColumnCount(2);
        m_pList->SetColumnTitles(kIdsRuleColumns);
        m_pList->SetColumnFormat(1, LVCFMT_RIGHT);
        const LPCTSTR templates[] = {"a", "000000 Minute(n)"};
        m_pList->SetColumnWidthTemplates(0, templates);
    }
    // The table is shared by the program, so it is read again before its rules are shown.
    GetPausenregeln()->Load();
    FillList();
    UpdateButtons();
    return TRUE;
}

// Free places are skipped, so row and rule numbers can differ: with rules 0 and 2 in use, rule 2
// stands in row 1.
void CPausenPage::FillList()
{
    if (!m_pList) return;
    m_pList->DeleteAllRows();
    const CPausenregeln& rules = *GetPausenregeln();
    for (int i = 0; i < PAUSEN_RULE_COUNT; ++i)
        if (rules.m_nFrom[i] >= 0 || rules.m_nTo[i] >= 0) SetRuleRow(i, -1);
}

// A negative row appends one, otherwise the given row is rewritten.
void CPausenPage::SetRuleRow(int rule, int row)
{
    if (!m_pList || rule < 0 || rule >= PAUSEN_RULE_COUNT) return;
    const CPausenregeln& rules = *GetPausenregeln();
    const CString text = FormatPausenRule(rules.m_nFrom[rule], rules.m_nTo[rule]);
    if (row < 0)
        row = m_pList->AddItem(text, kRuleImage);
    else
        m_pList->SetCellText(row, 0, text);
    CLangString minutes;
    minutes.Format(kIdsBreakMinutes, rules.m_nBreak[rule]);
    m_pList->SetCellText(row, 1, minutes);
    // Ties the row to its place in the table; SelectedRule reads it back.
    m_pList->SetItemData(row, static_cast<DWORD_PTR>(rule));
}

void CPausenPage::UpdateButtons()
{
    const BOOL selected = m_pList && m_pList->GetNextItem(-1, LVNI_SELECTED) >= 0;
    for (int id : {kChangeButton, kDeleteButton})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(selected);
}

LRESULT CPausenPage::OnListSelChanged(WPARAM, LPARAM)
{
    UpdateButtons();
    return 0;
}

// pRow must not be null: it receives the selected row, or -1. The result is the rule number from
// the row's data, or -1 without a selection or with a number outside the table.
int CPausenPage::SelectedRule(int* pRow) const
{
    *pRow = m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (*pRow < 0) return -1;
    const int rule = static_cast<int>(m_pList->GetItemData(*pRow));
    return rule >= 0 && rule < PAUSEN_RULE_COUNT ? rule : -1;
}

// After a failed write the table is loaded again, which drops the change from memory. Callers
// touch the list after TRUE, so table and list stay in step.
BOOL CPausenPage::SaveRules()
{
    CPausenregeln& rules = *GetPausenregeln();
    if (rules.Save()) return TRUE;
    ShowOptionMessageId(kIdsRulesNotSaved, MB_ICONEXCLAMATION);
    rules.Load();
    return FALSE;
}

void CPausenPage::OnAdd()
{
    CPausenregeln& rules = *GetPausenregeln();
    rules.Load();
    // Looked up before the dialog opens, so that nobody fills in a rule for which there is no
    // place.
    int rule = rules.FindFreeRow();
    if (rule < 0) {
        ShowOptionMessageId(kIdsRulesFull, MB_ICONINFORMATION);
        return;
    }
    CPauseDlg dlg(this);
    OpenRule(dlg, rules, rule);
    if (dlg.DoModal() != IDOK) return;
    // Another station may have written while the dialog was open: its rules stay.
    rules.Load();
    // The place found earlier may be taken by now, so it is looked up again; the old number could
    // overwrite another station's rule.
    rule = rules.FindFreeRow();
    if (rule < 0) {
        ShowOptionMessageId(kIdsRulesFull, MB_ICONINFORMATION);
        return;
    }
    TakeRule(dlg, rules, rule);
    if (!SaveRules()) return;
    // The new row goes to the end of the list even when its rule fills a gap further up; the next
    // FillList shows it in table order.
    SetRuleRow(rule, -1);
    UpdateButtons();
}

void CPausenPage::OnChange()
{
    int row = -1;
    const int rule = SelectedRule(&row);
    if (rule < 0) return;
    CPausenregeln& rules = *GetPausenregeln();
    rules.Load();
    CPauseDlg dlg(this);
    OpenRule(dlg, rules, rule);
    if (dlg.DoModal() != IDOK) return;
    // Reading again keeps what was stored for the other rules in the meantime; this rule takes the
    // dialog's answer.
    rules.Load();
    TakeRule(dlg, rules, rule);
    if (!SaveRules()) return;
    SetRuleRow(rule, row);
}

void CPausenPage::OnDelete()
{
    int row = -1;
    const int rule = SelectedRule(&row);
    if (rule < 0) return;
    // MB_DEFBUTTON2 makes Cancel the default, so a hasty Enter deletes nothing.
    if (ShowOptionMessageId(kIdsDeleteRule, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK) return;
    CPausenregeln& rules = *GetPausenregeln();
    rules.Load();
    // The place is marked free and the others are not moved up, so the rule numbers held by the
    // remaining rows stay valid.
    rules.m_nFrom[rule] = -1;
    rules.m_nTo[rule] = -1;
    rules.m_nBreak[rule] = 0;
    if (!SaveRules()) return;
    m_pList->DeleteItem(row);
    UpdateButtons();
}

void CPausenPage::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    // Acts like a click on the change button, but posted, so the dialog opens after the list has
    // finished its notification. A double click without a selected row ends in OnChange.
    PostMessage(WM_COMMAND, MAKEWPARAM(kChangeButton, BN_CLICKED), 0);
    *pResult = 0;
}

// ---- the rule dialog -------------------------------------------------------------------------

void DDX_Duration(CDataExchange* pDX, int nIDC, CTimeOfDay& value)
{
    // Moves a duration between field and member as hours and minutes, for example 6:05. Text that
    // cannot be read becomes an empty time and does not fail the exchange; OnOK then reports the
    // field if the chosen kind of rule needs it.
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        char buffer[65] = {};
        ::GetWindowText(h, buffer, sizeof buffer);
        CString text(buffer);
        text.Trim();
        CTimeOfDay parsed;
        if (text.IsEmpty() || !parsed.Parse(text)) parsed = CTimeOfDay();
        value = parsed;
    } else {
        CString text;
        if (!value.IsEmpty() && value.GetHour() >= 0 && value.GetMinute() >= 0)
            text.Format("%d:%02d", value.GetHour(), value.GetMinute());
        ::SetWindowText(h, text);
    }
}

BEGIN_MESSAGE_MAP(CPauseDlg, CNewDialog)
ON_BN_CLICKED(kLessCheck, &CPauseDlg::OnWenigerAls)
ON_BN_CLICKED(kMoreCheck, &CPauseDlg::OnMehrAls)
ON_BN_CLICKED(kBetweenCheck, &CPauseDlg::OnZwischen)
ON_EN_KILLFOCUS(kBreakEdit, &CPauseDlg::OnKillfocusField)
ON_EN_KILLFOCUS(kLessEdit, &CPauseDlg::OnKillfocusField)
ON_EN_KILLFOCUS(kMoreEdit, &CPauseDlg::OnKillfocusField)
ON_EN_KILLFOCUS(kFromEdit, &CPauseDlg::OnKillfocusField)
ON_EN_KILLFOCUS(kToEdit, &CPauseDlg::OnKillfocusField)
END_MESSAGE_MAP()

CPauseDlg::CPauseDlg(CWnd* pParent) : CNewDialog(kRuleTemplate, pParent) {}

void CPauseDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Duration(pDX, kLessEdit, m_timeWenigerAls);
    DDX_Duration(pDX, kMoreEdit, m_timeMehrAls);
    DDX_Duration(pDX, kFromEdit, m_timeVon);
    DDX_Duration(pDX, kToEdit, m_timeBis);
    DDX_IntUnit(pDX, kBreakEdit, m_nPause, LoadText(kIdsMinutes));
    ExchangeCheck(pDX, kLessCheck, m_bWenigerAls);
    ExchangeCheck(pDX, kMoreCheck, m_bMehrAls);
    ExchangeCheck(pDX, kBetweenCheck, m_bZwischen);
}

// Turns the two limits into one of three kinds: -1 and 360 tick "less than" with 6:00, 360 and -1
// "more than". Both set, or both open as for a free place, count as "between". The fields of the
// other kinds start empty.
BOOL CPauseDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    const int from = m_nVon, to = m_nBis;
    m_bWenigerAls = from < 0 && to >= 0;
    m_bMehrAls = from >= 0 && to < 0;
    m_bZwischen = !m_bWenigerAls && !m_bMehrAls;
    if (m_bWenigerAls) m_timeWenigerAls = DurationOf(to);
    if (m_bMehrAls) m_timeMehrAls = DurationOf(from);
    if (m_bZwischen) {
        m_timeVon = DurationOf(from);
        m_timeBis = DurationOf(to);
    }
    UpdateData(FALSE);
    EnableFields();
    return TRUE;
}

// A disabled field keeps its text; OnOK reads just the fields of the ticked kind.
void CPauseDlg::EnableFields()
{
    auto enable = [this](int id, int on) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on != 0);
    };
    enable(kMoreEdit, m_bMehrAls);
    enable(kLessEdit, m_bWenigerAls);
    enable(kFromEdit, m_bZwischen);
    enable(kToEdit, m_bZwischen);
}

// Makes the three check boxes act as one choice. The fields are saved first, so times already
// typed survive the switch, and the flag is set whatever the click did to the box, so clicking the
// ticked box leaves it ticked.
void CPauseDlg::Choose(int CPauseDlg::*flag)
{
    UpdateData(TRUE);
    m_bWenigerAls = m_bMehrAls = m_bZwischen = 0;
    this->*flag = 1;
    UpdateData(FALSE);
    EnableFields();
}

void CPauseDlg::OnWenigerAls()
{
    Choose(&CPauseDlg::m_bWenigerAls);
}

void CPauseDlg::OnMehrAls()
{
    Choose(&CPauseDlg::m_bMehrAls);
}

void CPauseDlg::OnZwischen()
{
    Choose(&CPauseDlg::m_bZwischen);
}

// Shows the values as they were understood: a time that cannot be read is cleared as soon as its
// field is left.
void CPauseDlg::OnKillfocusField()
{
    ReformatFields(this);
}

void CPauseDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // Holds the id of the first empty field that the chosen kind needs; 0 means complete.
    int missing = 0;
    if (m_bWenigerAls) {
        if (m_timeWenigerAls.IsEmpty()) missing = kLessEdit;
    } else if (m_bMehrAls) {
        if (m_timeMehrAls.IsEmpty()) missing = kMoreEdit;
    } else if (m_timeVon.IsEmpty()) {
        missing = kFromEdit;
    } else if (m_timeBis.IsEmpty()) {
        missing = kToEdit;
    }
    if (missing) {
        ShowOptionMessageId(kIdsDurationMissing, MB_ICONINFORMATION);
        Focus(this, missing);
        return;
    }
    if (!InRange(m_nPause, 0, kMaxBreak)) {
        ShowRangeError(this, kBreakEdit, 0, kMaxBreak);
        return;
    }
    // The limits change after the checks have passed, so a refused OK leaves them alone. Less than
    // 6:00 becomes -1 and 360, more than 6:00 becomes 360 and -1, 6:00 to 9:00 becomes 360 and
    // 540.
    if (m_bWenigerAls) {
        m_nVon = -1;
        m_nBis = MinutesOf(m_timeWenigerAls);
    } else if (m_bMehrAls) {
        m_nVon = MinutesOf(m_timeMehrAls);
        m_nBis = -1;
    } else {
        m_nVon = MinutesOf(m_timeVon);
        m_nBis = MinutesOf(m_timeBis);
    }
    EndDialog(IDOK);
}

// ---- printing and the extra fields -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDruckenPage, CBgPropertyPage)
ON_EN_KILLFOCUS(1147, &CDruckenPage::OnKillfocusRand)
ON_EN_KILLFOCUS(1148, &CDruckenPage::OnKillfocusRand)
ON_EN_KILLFOCUS(1149, &CDruckenPage::OnKillfocusRand)
ON_EN_KILLFOCUS(1150, &CDruckenPage::OnKillfocusRand)
END_MESSAGE_MAP()

CDruckenPage::CDruckenPage() : CBgPropertyPage(kDruckenTemplate) {}

BOOL CDruckenPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kFontCombo))) {
        combo->ResetContent();
        // Both bounds are included, matching the check in OnKillActive; the list must exist before
        // UpdateData selects the size in it.
        for (int size = kMinFontsizeLow; size <= kMinFontsizeHigh; ++size) {
            CString item;
            item.Format("%d", size);
            combo->AddString(item);
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDruckenPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i) DDX_IntUnit(pDX, kMarginEdits[i], m_nRand[i], "mm");
    DDX_CBNumber(pDX, kFontCombo, m_nMinFontsize);
}

void CDruckenPage::OnKillfocusRand()
{
    ReformatFields(this);
}

BOOL CDruckenPage::OnKillActive()
{
    if (!CBgPropertyPage::OnKillActive()) return FALSE;
    for (int i = 0; i < 4; ++i)
        if (!InRange(m_nRand[i], 0, kMaxMargin)) {
            ShowRangeError(this, kMarginEdits[i], 0, kMaxMargin);
            return FALSE;
        }
    // A size outside the list is quietly replaced by the smallest one, while a wrong margin is
    // reported and keeps the user on the page.
    if (!InRange(m_nMinFontsize, kMinFontsizeLow, kMinFontsizeHigh)) m_nMinFontsize = kMinFontsizeLow;
    return TRUE;
}

COptionZusatzPage::COptionZusatzPage() : CBgPropertyPage(kZusatzTemplate) {}

void COptionZusatzPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    // Free text, taken as typed; this page has no check of its own.
    for (int i = 0; i < 3; ++i) DDX_Text(pDX, kExtraEdits[i], m_strZusatz[i]);
}

// ---- the sheet ---------------------------------------------------------------------------------

BOOL RunBasicSettings(CWnd* parent)
{
    CGlobalDaten settings;
    CBgPropertySheet sheet(kIdsSheet, parent);
    // The members are filled before the sheet runs, because a page's controls are created when it
    // is first shown. A page that was not opened hands back its loaded values unchanged.
    COptionPage options;
    GetArbeitstage(settings, options.m_bArbeitstage);
    options.m_nJahresurlaub = settings.GetInt("Jahresurlaub", 20);
    // Two copies: the first follows the check box, the second keeps the state at opening for
    // CheckPasswords.
    options.m_bKennwort = options.m_bKennwortStored = settings.HasStartPassword();
    options.m_strWaehrung = GetWaehrung(settings);
    options.m_chKomma = GetKomma(settings);
    CPausenPage breaks;
    CDruckenPage printing;
    // The four margins are in the order left, top, right, bottom, here and in the two calls below.
    GetDruckenRand(settings, printing.m_nRand[0], printing.m_nRand[1], printing.m_nRand[2], printing.m_nRand[3]);
    printing.m_nMinFontsize = settings.GetInt("MinFontsize", 6);
    COptionZusatzPage fields;
    for (int i = 0; i < 3; ++i) fields.m_strZusatz[i] = GetZusatz(settings, i);
    sheet.AddPage(&options);
    sheet.AddPage(&breaks);
    sheet.AddPage(&printing);
    sheet.AddPage(&fields);
    // Cancel writes none of the values held here; break rules changed on their page are stored
    // already.
    if (sheet.DoModal() != IDOK) return FALSE;

    settings.SetBitArray("Arbeitstage", options.m_bArbeitstage, 7);
    settings.SetInt("Jahresurlaub", options.m_nJahresurlaub);
    // A typed password is written whatever the box says. With nothing typed and the box ticked,
    // neither branch runs and the stored password stays.
    BOOL stored = TRUE;
    if (!options.m_strKennwort.IsEmpty())
        stored = settings.SetStartPassword(options.m_strKennwort);
    else if (!options.m_bKennwort && settings.HasStartPassword())
        stored = settings.SetStartPassword("");
    SetDruckenRand(settings, printing.m_nRand[0], printing.m_nRand[1], printing.m_nRand[2], printing.m_nRand[3]);
    settings.SetInt("MinFontsize", printing.m_nMinFontsize);
    settings.SetString("Waehrung", options.m_strWaehrung);
    // The separator as a string of one character, used for the setting, for DecimalSeparator and
    // for the comparison below.
    const char comma[2] = {options.m_chKomma, 0};
    settings.SetString("Komma", comma);
    CurrencySymbol(options.m_strWaehrung);
    DecimalSeparator(comma);
    for (int i = 0; i < 3; ++i) SetZusatz(settings, i, fields.m_strZusatz[i]);
    // Has to follow the writing of the work days; its result is not used here.
    CountWorkingDays(CDate(), CDate(), nullptr, TRUE);

    // The store reports nothing: what it holds now is read back.
    int days[7];
    GetArbeitstage(settings, days);
    int left, top, right, bottom;
    GetDruckenRand(settings, left, top, right, bottom);
    // Compared as yes or no, since any number but 0 means a work day. Once stored is FALSE, no
    // later comparison can make it TRUE again.
    for (int i = 0; i < 7; ++i) stored = stored && (days[i] != 0) == (options.m_bArbeitstage[i] != 0);
    // The defaults for a missing entry are values the pages do not produce, such as -1 days of
    // vacation. For the currency an empty default would not do: a field left empty would then
    // match an entry that was not written.
    stored = stored && settings.GetInt("Jahresurlaub", -1) == options.m_nJahresurlaub &&
             settings.GetInt("MinFontsize", -1) == printing.m_nMinFontsize &&
             settings.GetString("Waehrung", "\x01") == options.m_strWaehrung &&
             settings.GetString("Komma", "") == CString(comma) && left == printing.m_nRand[0] &&
             top == printing.m_nRand[1] && right == printing.m_nRand[2] && bottom == printing.m_nRand[3];
    for (int i = 0; i < 3; ++i) stored = stored && GetZusatz(settings, i) == fields.m_strZusatz[i];
    // A failed write is passed on here; the function still returns TRUE, which stands for OK and
    // not for a successful write.
    TellUnsavedChange(settings, stored);
    return TRUE;
}
