// Card bookings end to end: a reader on a pseudo terminal, the main window's road to the router
// and the real confirmation window, under a fixed clock.
#include "app/booking/BookingIds.h"
#include "app/booking/Booking.h"
#include "app/booking/CardRouter.h"
#include "app/booking/KommenDlg.h"
#include "app/cardreader/CardReader.h"
#include "core/records/Mitarbeiter.h"
#include "core/settings/GlobalDaten.h"
#include "core/ui/UiServices.h"
#include "tests/app/StepInBox.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_base/PtyPair.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window as far as cards go: every card message to the router, as the frame does.
class CardFrame : public CWnd
{
public:
    int received = 0;

protected:
    afx_msg LRESULT OnCardNumber(WPARAM wParam, LPARAM lParam)
    {
        ++received;
        GetCardRouter().OnCardNumber(this, wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CardFrame, CWnd)
ON_MESSAGE(WM_CARDNUMBER, &CardFrame::OnCardNumber)
END_MESSAGE_MAP()

class CardBooking : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "main", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr));
        theTestApp().m_pMainWnd = &frame;
        m_before = SetUiServices(&box);
        SetBookingConfirm(nullptr);  // the real window
        CGlobalDaten().SetInt("CheckinSekunden", 30);
        m_env.Set("QUENDAL_COM2", pty.Device().c_str());
        ASSERT_TRUE(reader.Open(2, TRUE));
    }
    void TearDown() override
    {
        reader.Close();
        ExpectNoStepWaiting();
        EndOpenDialogs();
        GetCardRouter() = CCardRouter();
        SetUiServices(m_before == &GetRecordingUiServices() ? nullptr : m_before);
        theTestApp().Reset();
        PumpPending();
        frame.DestroyWindow();
        DataFolderTest::TearDown();
    }
    DWORD AddEmployee(LPCTSTR last, LPCTSTR card)
    {
        CMitarbeiter m;
        m.m_strFields[1] = last;
        m.m_strCardNumber = card;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    // The stored stamp's minutes of the day; -1 for an absent employee.
    static int StampOf(DWORD id)
    {
        CMitarbeiter m;
        EXPECT_TRUE(m.LoadById(id));
        return m.IsCheckedIn() ? m.m_timeCheckIn.GetTotalMinutes() : -1;
    }
    // Confirms the next booking window with OK after step ran in it; its time line is kept.
    void ConfirmNextWindow(std::function<void()> step = nullptr)
    {
        LaterOn<CKommenDlg>("the booking window", [this, step](CKommenDlg& dlg) {
            windowLines.push_back(ItemText(dlg.m_hWnd, IDC_KOMMEN_TEXT));
            if (step) step();
            ClickItem(dlg.m_hWnd, IDOK);
        });
    }

    CardFrame frame;
    StepInBoxServices box;
    PtyPair pty;
    CMagnetLeser reader;
    std::vector<CString> windowLines;
    CUiServices* m_before = nullptr;
};

}  // namespace

// An unknown card at 8:00 whose message is clicked away at 9:30, and a known card swiped while
// it is open: the known one is booked at once, at 8:00.
TEST_F(CardBooking, AnUnknownCardThenAKnownOne)
{
    const DWORD berger = AddEmployee("Berger", "17");
    SetTestClock(2012, 6, 15, 8, 0, 0);
    box.inside = [&] {
        ConfirmNextWindow();
        ASSERT_TRUE(pty.Write(";17?\r"));
        EXPECT_TRUE(PumpUntil([&] { return StampOf(berger) >= 0; })) << "booked while the message is open";
        SetTestClock(2012, 6, 15, 9, 30, 0);
    };
    ASSERT_TRUE(pty.Write(";999?\r"));
    ASSERT_TRUE(PumpUntil([&] { return frame.received == 2 && !GetCardRouter().IsBusy(); }, 40000));
    PumpPending();
    EXPECT_EQ(StampOf(berger), 8 * 60);
    ASSERT_EQ(windowLines.size(), 1u);
    EXPECT_EQ(windowLines[0], "wird angemeldet ab 08:00 Uhr");
    const auto calls = box.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GE(calls[0].text.Find("Nummer 999 wurde"), 0);
}

// The employee's own swipe while his "Kommen" window is open is a repeat: he ends present.
TEST_F(CardBooking, AnOwnCardDuringAButtonBooking)
{
    const DWORD berger = AddEmployee("Berger", "17");
    ConfirmNextWindow([&] {
        ASSERT_TRUE(pty.Write("17\r"));
        EXPECT_TRUE(PumpUntil([&] { return frame.received == 1; }));
    });
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(berger));
    EXPECT_TRUE(GetCardRouter().BookEmployee(m, nullptr));
    PumpPending();
    EXPECT_TRUE(StampOf(berger) >= 0);
    EXPECT_EQ(windowLines.size(), 1u);
}
