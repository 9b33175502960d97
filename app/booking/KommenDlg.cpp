/*
 * Fills and lays out the confirmation window of a booking and runs its countdown on a worker
 * thread. OnInitDialog sets the texts, makes room for an overlap line and starts the thread last,
 * except for a check-out with a note. The thread touches no control: it posts the seconds left and
 * at the end an IDOK, so a timeout leaves through OnOK like the button. m_bStop tells the thread
 * to end; OnDestroy and the destructor set it and join before the window or the object is gone.
 */
#include "app/booking/KommenDlg.h"

#include "app/booking/BookingIds.h"
#include "controls/markup/HtmlTextCtrl.h"
#include "controls/widgets/ImagelistButton.h"
#include "core/lang/LangString.h"
#include "core/text/Money.h"
#include "platform/base/Time.h"

#include <algorithm>

namespace {
constexpr COLORREF kOverlapColor = 0x0000B0;  // dark red
}  // namespace

BEGIN_MESSAGE_MAP(CKommenDlg, CNewDialog)
ON_WM_DESTROY()
ON_MESSAGE(WM_KOMMEN_SECONDS, &CKommenDlg::OnSecondsLeft)
END_MESSAGE_MAP()

CKommenDlg::CKommenDlg(CWnd* pParentWnd) : CNewDialog(IDD_KOMMEN, pParentWnd) {}

// Destroying a std::thread that is still joinable ends the program, so the join is repeated here;
// once OnDestroy has done it, there is nothing left to join.
CKommenDlg::~CKommenDlg()
{
    StopCountdown();
}

void CKommenDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_KOMMEN_NOTE, m_strNotiz);
}

BOOL CKommenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    auto show = [this](int id, BOOL on) {
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    show(IDC_KOMMEN_PICTURE, m_bKommen);
    show(IDC_GEHEN_PICTURE, !m_bKommen);
    CString name;
    name.Format("<b>%s", m_strName.GetString());
    SetDlgItemText(IDC_KOMMEN_NAME, name);
    if (!m_bKommen) {
        CLangString head;
        if (head.LoadString(IDS_GEHEN_HEAD)) SetDlgItemText(IDC_KOMMEN_HEAD, head);
        if (m_bNotiz) {
            show(IDC_KOMMEN_NOTE_LABEL, TRUE);
            show(IDC_KOMMEN_NOTE, TRUE);
        }
    }
    CLangString line;
    line.Format(m_bKommen ? IDS_KOMMEN_AB : IDS_GEHEN_UM, m_time.Format().GetString());
    SetDlgItemText(IDC_KOMMEN_TEXT, line);
    if (auto* icon = dynamic_cast<CImagelistButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_KOMMEN_ICON))))
        icon->SetImage(m_nIcon);
    ShowOverlapLine();

    // Without the thread nothing posts an IDOK, so this window stays until the user ends it, and a
    // count would stand still.
    if (!m_bKommen && m_bNotiz) {
        show(IDC_KOMMEN_AUTO, FALSE);
        show(IDC_KOMMEN_SECONDS, FALSE);
        show(IDC_KOMMEN_SECONDS_UNIT, FALSE);
        return TRUE;
    }
    FitCountdownLine();
    m_bStop = 0;
    // Set before the thread exists, because the thread clears it when it ends; set afterwards, it
    // could overwrite that 0.
    m_bThreadRunning = 1;
    try {
        m_thread = std::thread(&CKommenDlg::CountdownThread, this);
    } catch (...) {
        m_bThreadRunning = 0;  // the dialog then waits for the user
    }
    return TRUE;
}

// The countdown line, "automatisch in 30 Sekunde(n)": a translated text (its field already
// widened for it) keeps the count beside its words, pushing the count and its unit along.
void CKommenDlg::FitCountdownLine()
{
    CWnd* label = GetDlgItem(IDC_KOMMEN_AUTO);
    CWnd* count = GetDlgItem(IDC_KOMMEN_SECONDS);
    if (!label || !count) return;
    auto place = [this](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    };
    CString text;
    label->GetWindowText(text);
    CClientDC dc(label);
    CFont* old = dc.SelectObject(label->GetFont());
    const int needed = dc.GetTextExtent(text, text.GetLength()).cx;
    dc.SelectObject(old);
    const CRect field = place(label), countField = place(count);
    // With the label at 10, a text 120 wide and the count at 100, shift is 30 and width 120. A
    // text 60 wide gives shift 0 and width 90, so the label ends where the count begins and does
    // not cover it.
    const int shift = std::max(0, field.left + needed - countField.left);
    const int width = std::max(needed, countField.left + shift - field.left);
    if (width != field.Width()) label->MoveWindow(field.left, field.top, width, field.Height());
    if (shift == 0) return;
    for (int id : {IDC_KOMMEN_SECONDS, IDC_KOMMEN_SECONDS_UNIT})
        if (CWnd* w = GetDlgItem(id)) {
            const CRect r = place(w);
            w->MoveWindow(r.left + shift, r.top, r.Width(), r.Height());
        }
}

// The overlap line under the booked time, as high as its words wrap to: the countdown line or
// the note field, the buttons and the window move down by that much.
void CKommenDlg::ShowOverlapLine()
{
    CWnd* line = GetDlgItem(IDC_KOMMEN_OVERLAP);
    if (m_strOverlap.IsEmpty() || !line) return;
    auto* markup = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(line->m_hWnd));
    line->SetWindowText(m_strOverlap);
    CRect field;
    line->GetWindowRect(&field);
    ScreenToClient(&field);
    int height = field.Height();
    if (markup) {
        markup->m_textColor = kOverlapColor;
        CClientDC dc(line);
        CFont* old = dc.SelectObject(line->GetFont());
        // The line grows to the height its wrapped words need but never gets lower than its field
        // in the template.
        height = std::max(height, markup->RenderText(&dc, CRect(0, 0, field.Width(), 10000), TRUE));
        dc.SelectObject(old);
    }
    line->MoveWindow(field.left, field.top, field.Width(), height);
    line->ShowWindow(SW_SHOW);
    // What stood at the line's place and below it goes down by the line and a gap of its top.
    int gap = 0;
    if (CWnd* time = GetDlgItem(IDC_KOMMEN_TEXT)) {
        CRect r;
        time->GetWindowRect(&r);
        ScreenToClient(&r);
        gap = std::max(0, field.top - static_cast<int>(r.bottom));
    }
    const int shift = height + gap;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child == line) continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        // With the line at top 100, 40 high and the time ending at 94, gap is 6 and shift 46.
        // Controls starting at 100 or below move down by 46; one that starts above 100 and reaches
        // past it gets 46 higher instead.
        if (r.top >= field.top)
            child->MoveWindow(r.left, r.top + shift, r.Width(), r.Height());
        else if (r.bottom > field.top) {  // the header box behind everything grows
            child->MoveWindow(r.left, r.top, r.Width(), r.Height() + shift);
            if (child->GetDlgCtrlID() == kHeaderPlaceholderId) m_headerRect.bottom += shift;
        }
    }
    CRect window;
    GetWindowRect(&window);
    MoveWindow(window.left, window.top, window.Width(), window.Height() + shift);
}

void CKommenDlg::CountdownThread()
{
    CWaitClock& clock = m_pClock ? *m_pClock : CWaitClock::System();
    const HWND dlg = m_hWnd;
    const ULONGLONG deadline = clock.GetTickCount64() + static_cast<ULONGLONG>(std::max(m_nSekunden, 0)) * 1000;
    ULONGLONG last = 0;
    for (ULONGLONG now = clock.GetTickCount64(); !m_bStop && now < deadline; now = clock.GetTickCount64()) {
        // Rounded up, so 9001 to 10000 ms left show 10 and the last millisecond still shows 1; 0
        // is never posted.
        const ULONGLONG left = (deadline - now + 999) / 1000;
        if (left != last) {
            if (m_bStop) break;
            ::PostMessage(dlg, WM_KOMMEN_SECONDS, static_cast<WPARAM>(left), 0);
        }
        if (m_bStop) break;
        clock.Sleep(300);
        last = left;
    }
    // The loop also ends when m_bStop is set, and then no IDOK may follow. One posted just before
    // the user's click is stopped by m_bEnded in OnOK.
    const bool timedOut = !m_bStop;
    m_bThreadRunning = 0;
    if (timedOut) ::PostMessage(dlg, WM_COMMAND, IDOK, 0);
}

LRESULT CKommenDlg::OnSecondsLeft(WPARAM wParam, LPARAM)
{
    SetDlgItemText(IDC_KOMMEN_SECONDS, FormatNumberUnit(static_cast<LONG>(wParam), ""));
    return 0;
}

// The flag comes first, or the join would last until the deadline. As it is, it waits for the rest
// of one 300 ms sleep at most. Joining on the window's own thread cannot deadlock, because the
// worker posts and never waits for an answer.
void CKommenDlg::StopCountdown()
{
    m_bStop = 1;
    if (m_thread.joinable()) m_thread.join();
    m_bThreadRunning = 0;
}

void CKommenDlg::OnOK()
{
    // The note is read before Finish; if the exchange fails, the dialog stays open and m_bEnded
    // stays false.
    if (m_bEnded || !UpdateData(TRUE)) return;
    Finish(IDOK);
}

void CKommenDlg::OnCancel()
{
    if (!m_bEnded) Finish(IDCANCEL);
}

// Marks the end before anything else, so that an OK or cancel arriving later does nothing. The
// thread is only told to stop here; OnDestroy waits for it.
void CKommenDlg::Finish(int result)
{
    m_bEnded = true;
    m_bStop = 1;
    if (CWnd* w = GetDlgItem(IDCANCEL)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(IDOK)) w->EnableWindow(FALSE);
    EndDialog(result);
}

void CKommenDlg::OnDestroy()
{
    StopCountdown();
    CNewDialog::OnDestroy();
}
