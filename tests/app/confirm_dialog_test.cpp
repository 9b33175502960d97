// The booking's confirmation window: the countdown that confirms by itself, cancel without a
// late confirmation, and the note form that waits for the user.
#include "app/booking/BookingIds.h"
#include "app/booking/KommenDlg.h"
#include "platform/base/Time.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The wait clock of the countdown: its sleeps return at once.
using FastClock = CTestWaitClock;

CKommenDlg* MakeDialog(CKommenDlg& dlg, int seconds)
{
    dlg.m_strName = "Anna Berger";
    dlg.m_time = CTimeOfDay(8, 5);
    dlg.m_nSekunden = seconds;
    dlg.m_nIcon = 1;
    return &dlg;
}

}  // namespace

TEST(ConfirmWindow, TheCountdownConfirmsByItselfAfterShowingTheSeconds)
{
    FastClock clock;
    CKommenDlg dlg;
    MakeDialog(dlg, 5);
    dlg.m_pClock = &clock;
    CString line, name;
    Later([&] {
        line = ItemText(ActiveDialog(), IDC_KOMMEN_TEXT);
        name = ItemText(ActiveDialog(), IDC_KOMMEN_NAME);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(line, "wird angemeldet ab 08:05 Uhr");
    EXPECT_EQ(name, "<b>Anna Berger");
    EXPECT_GE(clock.GetSleptTime(), 5000u);
    EXPECT_LT(clock.GetSleptTime(), 5400u);
    EXPECT_EQ(dlg.m_bThreadRunning.load(), 0);
}

TEST(ConfirmWindow, CancelDuringTheCountdownGivesNoLateConfirmation)
{
    CKommenDlg dlg;
    MakeDialog(dlg, 1);
    Later([] { ClickItem(ActiveDialog(), IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The worker was stopped and joined with the window: nothing arrives afterwards.
    EXPECT_EQ(dlg.m_bThreadRunning.load(), 0);
    PumpPending();
}

// OK and the countdown's own IDOK at once give one IDOK; a late IDOK after Abbrechen is ignored.
TEST(ConfirmWindow, ALateConfirmationAfterCancelChangesNothing)
{
    CKommenDlg dlg;
    MakeDialog(dlg, 30);
    Later([] {
        HWND h = ActiveDialog();
        ClickItem(h, IDCANCEL);
        ::SendMessage(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(ConfirmWindow, TheNoteFormWaitsForTheUserAndHandsBackTheNote)
{
    CKommenDlg dlg;
    MakeDialog(dlg, 1);
    dlg.m_bKommen = 0;
    dlg.m_bNotiz = 1;
    bool countdownHidden = false, noteShown = false;
    CString head;
    Later([&] {
        HWND h = ActiveDialog();
        countdownHidden = !::IsWindowVisible(::GetDlgItem(h, IDC_KOMMEN_SECONDS)) &&
                          !::IsWindowVisible(::GetDlgItem(h, IDC_KOMMEN_AUTO));
        noteShown = ::IsWindowVisible(::GetDlgItem(h, IDC_KOMMEN_NOTE)) != FALSE;
        head = ItemText(h, IDC_KOMMEN_TEXT);
        ::SetDlgItemText(h, IDC_KOMMEN_NOTE, "Inventur");
        // Longer than the seconds it was given: it still waits.
        QTimer::singleShot(1500, [h] {
            const QImage image = Render(h);
            image.save(QDir::current().filePath(QStringLiteral("confirm_checkout.png")));
            ClickItem(h, IDOK);
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(countdownHidden);
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(head, "wird abgemeldet um 08:05 Uhr");
    EXPECT_EQ(dlg.m_strNotiz, "Inventur");
}
