// The header card of the employee view: which field each row shows, the values, and the clicks.
#include "app/employees/EmployeeIds.h"
#include "app/employees/MitarbeiterDlg.h"
#include "app/shell/QuendalApp.h"
#include "core/files/Shell.h"
#include "core/groups/Gruppen.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "platform/base/MailLaunch.h"
#include "reports/exchange/MapiMail.h"

namespace {

// The memo is cut to this many characters before its line breaks are turned into blanks, so the
// text shown can be a little shorter.
constexpr int kMemoLength = 80;
constexpr int kExtraCaptionLength = 20;

}  // namespace

// Builds one text with a line per row, lets the card split it into labels with SetupFromText, then
// sets link, colour and bold by row index. The text begins with a line break, which leaves the
// title line empty, and the title is switched off to match. The kinds read into m_nFieldKind here
// are what FillCardValues and OnFieldCardClick go by later.
void CMitarbeiterDlg::SetupFieldCard()
{
    CGlobalDaten settings;
    GetFields(settings, m_nFieldKind);
    CString text;
    int link[kCardRows] = {};
    BOOL bold[kCardRows] = {};
    for (int i = 0; i < kCardRows; ++i) {
        const int k = m_nFieldKind[i];
        text += "\n";
        // A kind outside 1 to 15 adds no label but has already added its line break, so the rows
        // after it keep their index.
        if (k >= 1 && k <= 15) {
            CLangString label;
            // Kinds 11 to 13 take captions 0 to 2 from the settings, cut to 20 characters; the
            // others come from the string table at IDS_FIELD_KINDS plus the kind.
            if (k >= 11 && k <= 13)
                label = GetZusatz(settings, k - 11).Left(kExtraCaptionLength);
            else
                label.LoadString(IDS_FIELD_KINDS + k);
            // The empty test has to come first, since the index would otherwise be -1. "Phone"
            // becomes "Phone:", while a label that already ends in a colon stays as it is.
            if (label.IsEmpty() || label[label.GetLength() - 1] != ':') label += ":";
            text += label;
        }
        if (k == 2) bold[i] = TRUE;
        if (k == 8) link[i] = 1;
        if (k == 9) link[i] = 2;
    }
    m_wndFieldCard.SetWindowText(text);
    m_wndFieldCard.SetupFromText();
    m_wndFieldCard.m_bShowTitle = FALSE;
    for (int i = 0; i < kCardRows; ++i) {
        m_wndFieldCard.m_nLink[i] = link[i];
        m_wndFieldCard.m_valueTextColor[i] = link[i] ? m_wndFieldCard.m_linkColor : RGB(0, 0, 0);
        m_wndFieldCard.m_bBold[i] = bold[i];
    }
    m_wndFieldCard.m_bRelayout = TRUE;
    m_wndFieldCard.Invalidate();
    m_wndFieldCard.UpdateWindow();
}

// Fills the rows by the kinds that SetupFieldCard read, so that method must have run before. Each
// value starts empty, so an unknown kind or a missing entry also clears what the row showed for
// the previous employee.
void CMitarbeiterDlg::FillCardValues(const CMitarbeiter& employee)
{
    for (int i = 0; i < kCardRows; ++i) {
        CString value;
        switch (m_nFieldKind[i]) {
        case 1: value = employee.GetField(MA_NUMBER); break;
        case 2: value = employee.GetNameFirstLast(); break;
        case 3: value = employee.GetField(MA_STREET); break;
        case 4: value = employee.GetField(MA_CITY); break;
        case 5: value = employee.GetBirthday().IsEmpty() ? CString() : employee.GetBirthday().Format(); break;
        case 6: value = employee.GetField(MA_PHONE); break;
        case 7: value = employee.GetField(MA_MOBILE); break;
        case 8: value = employee.GetField(MA_EMAIL); break;
        case 9: value = employee.GetField(MA_WEB); break;
        case 10: {
            CMitarbeitergruppen* groups = GetMitarbeitergruppen();
            // Without a group list the loop does not start and the row stays empty. Names are
            // joined with ", ", so flags 0 and 2 give the first and the third name with one comma
            // between them.
            for (int g = 0; g < MA_GROUP_COUNT && groups; ++g)
                if (employee.m_bGroups[g]) {
                    if (!value.IsEmpty()) value += ", ";
                    value += groups->GetName(g);
                }
            break;
        }
        case 11: value = employee.GetField(MA_EXTRA1); break;
        case 12: value = employee.GetField(MA_EXTRA2); break;
        case 13: value = employee.GetField(MA_EXTRA3); break;
        case 14:
            value = employee.GetField(MA_MEMO).Left(kMemoLength);
            // A "\r\n" pair ends up as one blank: the "\n" is replaced and the "\r" removed.
            value.Replace("\n", " ");
            value.Remove('\r');
            break;
        case 15:
            if (employee.IsCheckedIn()) {
                CDate today;
                today.SetToday();
                // A check-in today shows the time in a "since" text; one from an earlier day needs
                // its date as well.
                if (employee.m_dateCheckIn == today) {
                    CLangString since;
                    since.Format(IDS_CHECKED_IN_SINCE, employee.m_timeCheckIn.Format().GetString());
                    value = since;
                } else {
                    value.Format("%s %s", employee.m_dateCheckIn.Format().GetString(),
                                 employee.m_timeCheckIn.Format().GetString());
                }
            }
            break;
        default: break;
        }
        m_wndFieldCard.m_strValues[i] = value;
    }
    m_wndFieldCard.Invalidate();
    m_wndFieldCard.UpdateWindow();
}

// A web field's value as the address to open: http and https only, "http://" before a value
// without a scheme; empty when it is to be refused (another scheme, blanks or control characters).
CString WebAddressToOpen(const CString& value)
{
    CString address = value;
    address.Trim();
    for (int i = 0; i < address.GetLength(); ++i) {
        // Without the cast a character above 0x7F could be negative where char is signed, and
        // umlauts would then be refused as control characters.
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c <= 0x20 || c == 0x7F) return CString();
    }
    if (address.IsEmpty()) return address;
    const int separator = address.Find("://");
    if (separator >= 0) {
        CString scheme = address.Left(separator);
        scheme.MakeLower();
        if ((scheme != "http" && scheme != "https") || address.GetLength() == separator + 3) return CString();
        return address;
    }
    // "name:" before anything else names a scheme ("mailto:", "file:", "javascript:").
    const int colon = address.Find(':');
    if (colon > 0) {
        bool word = true;
        for (int i = 0; i < colon; ++i)
            if (!isalpha(static_cast<unsigned char>(address[i])) && address[i] != '+' && address[i] != '-') word = false;
        if (word) return CString();
    }
    return "http://" + address;
}

void CMitarbeiterDlg::OnCardClicked()
{
    OnFieldCardClick();
}

// Translates the clicked row into its field kind and acts on that. For the sheet pages it leaves
// the page number in m_nSheetPage and posts the edit command; OnEditEmployee picks the number up
// after this handler has returned. Kind 15 has no action.
void CMitarbeiterDlg::OnFieldCardClick()
{
    const int r = m_wndFieldCard.m_nClickedRow;
    if (r < 0 || r >= kCardRows) return;
    const int k = m_nFieldKind[r];
    if (k >= 1 && k <= 7) {
        m_nSheetPage = 0;
        PostMessage(WM_COMMAND, ID_EMP_EDIT);
    } else if (k == 8) {
        const CString value = m_wndFieldCard.GetRowValue(r);
        if (value.Find('@') < 0) return;
        // The built address is used just as a test here: an empty result means the value is
        // refused, and the user is told. A value without "@" ends silently one step earlier.
        if (BuildMailtoUri(value, "", "").IsEmpty()) {
            ShowBoxId(IDS_MAIL_REFUSED, MB_OK | MB_ICONWARNING);
            return;
        }
        CLangString subject;
        subject.LoadString(IDS_NEW_MESSAGE);
        CMapiMail().SendMail(value, subject, "", nullptr, TRUE);
    } else if (k == 9) {
        const CString value = m_wndFieldCard.GetRowValue(r);
        if (value.IsEmpty()) return;
        const CString address = WebAddressToOpen(value);
        if (address.IsEmpty()) {
            ShowBoxId(IDS_WEB_REFUSED, MB_OK | MB_ICONWARNING);
            return;
        }
        OpenWithShell(address);
    } else if (k >= 10 && k <= 13) {
        m_nSheetPage = 1;
        PostMessage(WM_COMMAND, ID_EMP_EDIT);
    } else if (k == 14) {
        m_nSheetPage = 4;
        PostMessage(WM_COMMAND, ID_EMP_EDIT);
    }
}

void CMitarbeiterDlg::OnFields()
{
    CGlobalDaten settings;
    int kinds[kCardRows];
    GetFields(settings, kinds);
    if (!GetEmployeeViewDialogs().editFields(kinds, this)) return;
    // The kinds must be saved before SetupFieldCard, which reads them from the settings again.
    // ReloadCurrent then has to follow, because the values still stand in the rows of the old
    // arrangement.
    SetFields(settings, kinds);
    TellUnsavedChange(settings);
    SetupFieldCard();
    ReloadCurrent();
}
