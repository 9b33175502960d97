// The booking's confirmation window: the countdown that confirms by itself, cancel without a
// late confirmation, and the note form that waits for the user.
#include "app/booking/Booking.h"
#include "app/booking/BookingIds.h"
#include "app/booking/KommenDlg.h"
#include "controls/look/LookTables.h"
#include "platform/base/Time.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

#include <map>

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

// The person picture of the window comes from the 32-pixel strip that start-up installs: a man
// (blue) for "Herr", a woman (red) for "Frau", two persons (green beside blue) for no salutation.
TEST(ConfirmWindow, ShowsThePersonPictureOfTheSalutation)
{
    const UINT oldStrip = GetThemeBitmapId(7);
    SetThemeBitmapId(7, 142);
    const QColor skin(240, 190, 150), blue(30, 90, 200), red(200, 30, 30), green(40, 150, 60);
    const struct
    {
        int salutation;
        bool blue, red, green;
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {-1, true, false, true}, {2, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.salutation);
        CKommenDlg dlg;
        MakeDialog(dlg, 30);
        dlg.m_nIcon = PersonPictureOf(c.salutation);
        QImage picture;
        Later([&] {
            HWND h = ActiveDialog();
            picture = Render(::GetDlgItem(h, IDC_KOMMEN_ICON));
            if (c.salutation == 1) Render(h).save(QDir::current().filePath(QStringLiteral("confirm_checkin_frau.png")));
            ClickItem(h, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_FALSE(picture.isNull());
        std::map<QRgb, int> seen;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) ++seen[picture.pixel(x, y) | 0xFF000000u];
        auto has = [&](const QColor& colour) { return seen[colour.rgb()] >= 8; };
        EXPECT_TRUE(has(skin)) << "a face";
        EXPECT_EQ(has(blue), c.blue);
        EXPECT_EQ(has(red), c.red);
        EXPECT_EQ(has(green), c.green);
    }
    SetThemeBitmapId(7, oldStrip);
}
