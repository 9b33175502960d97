// The booking's confirmation window: the countdown that confirms by itself, cancel without a
// late confirmation, the note form that waits for the user, and the line that names an entry a
// check-out overlaps.
#include "app/booking/Booking.h"
#include "app/booking/BookingIds.h"
#include "app/booking/KommenDlg.h"
#include "controls/look/LookTables.h"
#include "core/lang/LangString.h"
#include "platform/base/Time.h"
#include "tests/controls/LanguageTestSupport.h"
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

// A check-out over an entry typed already: the window shows the line naming it under the booked
// time, in the window's language, wrapped to its width, and makes room for it, the countdown
// line and the note field moving down with the buttons, nothing covering anything.
TEST(ConfirmWindow, ACheckOutOverATypedEntryShowsTheLineNamingItWithRoomOfItsOwn)
{
    const ProgramLanguageScope scope;
    ASSERT_TRUE(scope.loaded);
    const auto place = [](HWND dlg, int id) {
        RECT r{};
        HWND item = ::GetDlgItem(dlg, id);
        ::GetWindowRect(item, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ::ScreenToClient(dlg, &corners[0]);
        ::ScreenToClient(dlg, &corners[1]);
        return QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x - 1, corners[1].y - 1));
    };
    const struct
    {
        int language;
        int note;
        const char* png;
    } cases[] = {{0, 0, "confirm_checkout_overlap.png"},
                 {2, 0, "confirm_checkout_overlap_en.png"},
                 {0, 1, "confirm_checkout_overlap_note.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.png);
        CurrentLanguage(c.language);
        CLangString named;
        named.Format(29880, "15.06.2012 09:00", "15.06.2012 10:00");
        CLangString line;
        line.Format(IDS_CHECKOUT_OVERLAP, named.GetString());
        CKommenDlg dlg;
        MakeDialog(dlg, 30);
        dlg.m_bKommen = 0;
        dlg.m_bNotiz = c.note;
        dlg.m_strOverlap = line;
        QRect overlap, below, ok, client;
        bool shown = false;
        LaterOn<CKommenDlg>("the check-out window", [&](CKommenDlg& window) {
            const HWND h = window.m_hWnd;
            shown = ::IsWindowVisible(::GetDlgItem(h, IDC_KOMMEN_OVERLAP)) != FALSE;
            overlap = place(h, IDC_KOMMEN_OVERLAP);
            below = place(h, c.note ? IDC_KOMMEN_NOTE : IDC_KOMMEN_AUTO);
            ok = place(h, IDOK);
            RECT r{};
            ::GetClientRect(h, &r);
            client = QRect(0, 0, r.right, r.bottom);
            Render(h).save(QDir::current().filePath(QString::fromLatin1(c.png)));
            EndIfLeftOpen(h, "the check-out window");
            ClickItem(h, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ExpectNoStepWaiting();
        EXPECT_TRUE(shown);
        EXPECT_EQ(ItemText(dlg.m_hWnd, IDC_KOMMEN_OVERLAP), "");  // the window is gone
        EXPECT_GT(overlap.height(), 20) << "wrapped to more than one line";
        EXPECT_FALSE(overlap.intersects(below));
        EXPECT_LT(overlap.bottom(), below.top());
        EXPECT_LT(below.bottom(), ok.top());
        EXPECT_TRUE(client.contains(ok));
    }
    CurrentLanguage(0);
}
