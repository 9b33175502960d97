// The card reader's port dialogs over ten pseudo terminals given as COM1-COM10, the options
// view's card-reader command, and the check-in/out options dialog with its ten settings.
#include "app/booking/Booking.h"
#include "app/booking/CardRouter.h"
#include "app/cardreader/PortDialogs.h"
#include "app/options/CheckinOptionDlg.h"

#include "controls/panels/TextWnd.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/files/Folders.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_base/PtyPair.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPortList = 1065;
constexpr int kDetectButton = 1014;
constexpr int kStatusPanel = 1005;
constexpr int kFoundLabel = 1107;

// Stands for the main frame: card numbers go to the router, as the frame hands them on.
class FrameStandIn : public CWnd
{
public:
    std::vector<LONGLONG> booked;  // numbers the router did not hand to a receiver

protected:
    afx_msg LRESULT OnCardNumber(WPARAM wParam, LPARAM lParam)
    {
        if (!GetCardRouter().m_pCardReceiver && lParam > 0) booked.push_back(static_cast<LONGLONG>(lParam));
        GetCardRouter().OnCardNumber(this, wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FrameStandIn, CWnd)
ON_MESSAGE(WM_CARDNUMBER, &FrameStandIn::OnCardNumber)
END_MESSAGE_MAP()

class PortDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldBase = GetBaseFolder();
        SetBaseFolder(m_tmp.Path().c_str());
        std::filesystem::create_directories(m_tmp.Path("daten"));
        m_oldRecordFile = g_VarBase.m_strPath;
        g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        theTestApp().m_pMainWnd = &m_frame;
        GetCardRouter() = CCardRouter();
        // Every port names something of the test's: a missing file unless a test plugs a line in.
        for (int n = 1; n <= kCardReaderPorts; ++n) Unplug(n);
        GetRecordingUiServices().ClearCalls();
    }
    void TearDown() override
    {
        GetCardReader().Close();
        GetCardRouter() = CCardRouter();
        theTestApp().Reset();
        PumpPending();
        SetBaseFolder(m_oldBase);
        g_VarBase.m_strPath = m_oldRecordFile;
    }
    PtyPair& Plug(int port)
    {
        m_lines.push_back(std::make_unique<PtyPair>());
        m_env.Set("QUENDAL_COM" + std::to_string(port), m_lines.back()->Device().c_str());
        return *m_lines.back();
    }
    void Unplug(int port)
    {
        m_env.Set("QUENDAL_COM" + std::to_string(port), m_tmp.Path("fehlt" + std::to_string(port)).c_str());
    }
    std::vector<CString> ShownTexts()
    {
        std::vector<CString> texts;
        for (const UiCall& call : GetRecordingUiServices().TakeCalls())
            if (call.kind == UiCallKind::ShowMessageBox) texts.push_back(call.text);
        return texts;
    }
    static int Selection(HWND dlg, int id) { return static_cast<int>(::SendMessage(::GetDlgItem(dlg, id), CB_GETCURSEL, 0, 0)); }
    static void Select(HWND dlg, int id, int index) { ::SendMessage(::GetDlgItem(dlg, id), CB_SETCURSEL, index, 0); }
    static CString PanelText(HWND dlg)
    {
        if (auto* panel = dynamic_cast<CTextWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, kStatusPanel))))
            return panel->GetText();
        return ItemText(dlg, kStatusPanel);
    }

    struct DetectionRun
    {
        INT_PTR result = -1;
        int listAfter = -1;  // the port list's selection after the detection
    };
    // Runs the port dialog: onOpen on it, then its detection with inDetection (which ends it),
    // then the button closeWith.
    static DetectionRun RunDetection(CMagnetkartenDlg& dlg, int closeWith, const std::function<void(HWND)>& onOpen,
                                     const std::function<void(HWND)>& inDetection)
    {
        DetectionRun run;
        Later([&] {
            HWND outer = ActiveDialog();
            onOpen(outer);
            Later([&] { inDetection(ActiveDialog()); });
            ClickItem(outer, kDetectButton);
            run.listAfter = Selection(outer, kPortList);
            ClickItem(outer, closeWith);
        });
        run.result = dlg.DoModal();
        return run;
    }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CString m_oldBase, m_oldRecordFile;
    FrameStandIn m_frame;
    std::vector<std::unique_ptr<PtyPair>> m_lines;
};

// Ten ports: one busy, one missing, eight lines; only the line on COM7 sends a card line (COM2
// sends one without digits, which never counts). The found port goes back into the port list.
TEST_F(PortDialogs, DetectionFindsTheReaderAmongTenPorts)
{
    std::vector<PtyPair*> lines(kCardReaderPorts + 1, nullptr);
    for (int n = 1; n <= kCardReaderPorts; ++n)
        if (n != 4) lines[n] = &Plug(n);
    CSerialPort holder;  // COM9 held by another program
    ASSERT_TRUE(holder.Open(9));

    struct Seen
    {
        CString panel;
        BOOL okEnabled = TRUE;
        BOOL labelVisible = TRUE;
        COLORREF back = 0;
    };
    auto look = [&](HWND dlg) {
        Seen s;
        s.panel = PanelText(dlg);
        s.okEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDOK));
        s.labelVisible = ::IsWindowVisible(::GetDlgItem(dlg, kFoundLabel));
        if (auto* panel = dynamic_cast<CTextWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, kStatusPanel))))
            s.back = panel->m_backColor;
        return s;
    };
    Seen before, afterEmptyLine, found;
    CWnd* receiverDuring = nullptr;
    int listBefore = -1;
    CString entry0, entry10;
    CMagnetkartenDlg dlg;
    dlg.m_nPort = 2;
    lines[2]->Watch();
    lines[5]->Watch();
    const DetectionRun run = RunDetection(
        dlg, IDOK,
        [&](HWND outer) {
            listBefore = Selection(outer, kPortList);
            char text[64] = {};
            ::SendMessage(::GetDlgItem(outer, kPortList), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
            entry0 = text;
            ::SendMessage(::GetDlgItem(outer, kPortList), CB_GETLBTEXT, 10, reinterpret_cast<LPARAM>(text));
            entry10 = text;
        },
        [&](HWND detect) {
            receiverDuring = GetCardRouter().m_pCardReceiver;
            before = look(detect);
            lines[2]->Write("xyz\r");
            lines[5]->Write("123");  // an unfinished line
            // Once the detection has read both, what they would have shown is on its way.
            EXPECT_TRUE(PumpUntil([&] { return lines[2]->Unread() == 0 && lines[5]->Unread() == 0; }));
            PumpPending();
            afterEmptyLine = look(detect);
            lines[7]->Write(";4711?\r");
            PumpUntil([&] { return PanelText(detect) != before.panel; });
            found = look(detect);
            ClickItem(detect, IDOK);
        });
    EXPECT_EQ(run.result, IDOK);

    EXPECT_EQ(entry0, "Kein Leser angeschlossen");
    EXPECT_EQ(entry10, "COM 10");
    EXPECT_EQ(listBefore, 2);
    EXPECT_EQ(before.panel, "Kein Signal empfangen");
    EXPECT_EQ(before.back, 0xEBEBEBu);
    EXPECT_FALSE(before.okEnabled);
    EXPECT_FALSE(before.labelVisible);
    EXPECT_EQ(afterEmptyLine.panel, "Kein Signal empfangen");
    EXPECT_EQ(found.panel, "Gefunden an COM 7");
    EXPECT_EQ(found.back, 0xFFDCC0u);
    EXPECT_TRUE(found.okEnabled);
    EXPECT_TRUE(found.labelVisible);
    EXPECT_NE(receiverDuring, nullptr);
    EXPECT_EQ(run.listAfter, 7);
    EXPECT_EQ(dlg.m_nPort, 7);
    // Busy and missing ports were skipped without a word; no card was booked; the frame books
    // again after the detection.
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_TRUE(m_frame.booked.empty());
    EXPECT_EQ(GetCardRouter().m_pCardReceiver, nullptr);

    // A port found, then the detection cancelled: the choice stays as it was.
    bool foundAgain = false;
    CMagnetkartenDlg again;
    again.m_nPort = 2;
    const DetectionRun cancelled = RunDetection(
        again, IDCANCEL, [](HWND) {},
        [&](HWND detect) {
            lines[3]->Write("55\r");
            foundAgain = PumpUntil([&] { return PanelText(detect) == "Gefunden an COM 3"; });
            ClickItem(detect, IDCANCEL);
        });
    EXPECT_EQ(cancelled.result, IDCANCEL);
    EXPECT_TRUE(foundAgain);
    EXPECT_EQ(cancelled.listAfter, 2);
    EXPECT_EQ(again.m_nPort, 2);
}

TEST_F(PortDialogs, DetectionWithoutAnyPortSaysSoAndCancelsLeavingTheChoice)
{
    CSerialPort holder;
    PtyPair& busy = Plug(1);
    ASSERT_TRUE(holder.OpenDevice(busy.Device().c_str()));
    bool shown = false;
    Later([&] {
        HWND outer = ActiveDialog();
        Later([&] { shown = ActiveDialog() != outer; });  // would run inside a shown detection
        ClickItem(outer, kDetectButton);
        PumpPending();
        ClickItem(outer, IDOK);
    });
    CMagnetkartenDlg dlg;
    dlg.m_nPort = 3;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nPort, 3);
    EXPECT_FALSE(shown);
    const std::vector<CString> texts = ShownTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Find("<strong>Gerät nicht gefunden</strong><br>"), 0) << texts[0].GetString();
    EXPECT_EQ(GetCardRouter().m_pCardReceiver, nullptr);
}

// The options view's card-reader command: cancel opens the stored port again, OK stores the
// choice and opens it with its errors shown (a busy and a missing port), 0 leaves it closed.
TEST_F(PortDialogs, CardReaderCommandKeepsTheStationReading)
{
    PtyPair& reader = Plug(3);
    PtyPair& busyLine = Plug(5);
    CSerialPort holder;
    ASSERT_TRUE(holder.OpenDevice(busyLine.Device().c_str()));
    {
        CGlobalDaten settings;
        SetMagCOM(settings, 3);
    }
    ASSERT_TRUE(GetCardReader().Open(3, FALSE));

    bool closedDuring = false;
    Later([&] {
        closedDuring = !GetCardReader().IsOpen();
        Select(ActiveDialog(), kPortList, 6);  // changed, then cancelled
        ClickItem(ActiveDialog(), IDCANCEL);
    });
    EXPECT_FALSE(ChooseCardReaderPort(nullptr));
    EXPECT_TRUE(closedDuring);
    EXPECT_TRUE(GetCardReader().IsOpen());
    EXPECT_EQ(GetCardReader().GetPort(), 3);
    ASSERT_TRUE(reader.Write("31\r"));
    EXPECT_TRUE(PumpUntil([&] { return !m_frame.booked.empty(); }));
    EXPECT_EQ(m_frame.booked, std::vector<LONGLONG>{31});
    {
        CGlobalDaten settings;
        EXPECT_EQ(GetMagCOM(settings), 3);
    }
    ShownTexts();  // the unknown card's message

    const struct
    {
        int port;
        DWORD error;
        const char* head;  // empty: nothing shown
    } cases[] = {
        {5, ERROR_ACCESS_DENIED, "<strong>Magnetleser Zugriff gesperrt</strong><br>"},
        {6, ERROR_FILE_NOT_FOUND, "<strong>COM Port nicht gefunden</strong><br>"},
        {3, ERROR_SUCCESS, ""},
        {0, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        ::SetLastError(ERROR_SUCCESS);
        Later([&] {
            Select(ActiveDialog(), kPortList, c.port);
            ClickItem(ActiveDialog(), IDOK);
        });
        EXPECT_TRUE(ChooseCardReaderPort(nullptr));
        CGlobalDaten settings;
        EXPECT_EQ(GetMagCOM(settings), c.port);
        const std::vector<CString> texts = ShownTexts();
        if (*c.head) {
            EXPECT_EQ(GetLastError(), c.error);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].Find(c.head), 0) << texts[0].GetString();
            EXPECT_FALSE(GetCardReader().IsOpen());
        } else {
            EXPECT_TRUE(texts.empty());
            EXPECT_EQ(GetCardReader().IsOpen(), c.port > 0);
        }
    }

    // Cancel with no reader stored opens nothing.
    Later([] { ClickItem(ActiveDialog(), IDCANCEL); });
    EXPECT_FALSE(ChooseCardReaderPort(nullptr));
    EXPECT_FALSE(GetCardReader().IsOpen());
    EXPECT_TRUE(ShownTexts().empty());
}

// The check-in/out options over the settings.
class CheckinOptions : public PortDialogs
{
protected:
    static int CheckState(HWND dlg, int id)
    {
        if (auto* box = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, id))))
            return box->m_nState;
        return static_cast<int>(::SendMessage(::GetDlgItem(dlg, id), BM_GETCHECK, 0, 0));
    }
    static BOOL Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)); }
    struct Shown
    {
        int dblClk, melden, noteBox, inOn, inType, outOn, outType;
        CString seconds, inStep, outStep;
        BOOL secondsOn, inTypeOn, inStepOn, outTypeOn, outStepOn;
    };
    static Shown Read(HWND h)
    {
        return {Selection(h, 1059), CheckState(h, 1060), CheckState(h, 1021), CheckState(h, 1062), Selection(h, 1063),
                CheckState(h, 1065), Selection(h, 1066), ItemText(h, 1054), ItemText(h, 1064), ItemText(h, 1067),
                Enabled(h, 1054), Enabled(h, 1063), Enabled(h, 1064), Enabled(h, 1066), Enabled(h, 1067)};
    }
};

TEST_F(CheckinOptions, OpensOnTheDefaultsAndWritesBackEveryKey)
{
    Shown first{}, afterClicks{};
    CString secondsAfterLeaving;
    Later([&] {
        HWND h = ActiveDialog();
        first = Read(h);
        ClickItem(h, 1062);  // round check-ins
        ClickItem(h, 1065);  // round check-outs
        ClickItem(h, 1060);  // no window
        ClickItem(h, 1021);  // note field
        PumpPending();
        afterClicks = Read(h);
        Select(h, 1059, 0);
        Select(h, 1063, 0);
        Select(h, 1066, 1);
        ::SetDlgItemText(h, 1054, "12");
        ::SetDlgItemText(h, 1064, "0");
        ::SetDlgItemText(h, 1067, "15 Minute(n)");
        // Leaving a number field gives it its unit back.
        ::SetFocus(::GetDlgItem(h, 1054));
        ::SetFocus(::GetDlgItem(h, 1064));
        PumpPending();
        secondsAfterLeaving = ItemText(h, 1054);
        ClickItem(h, IDOK);
    });
    EXPECT_TRUE(EditCheckinOptions(nullptr));

    EXPECT_EQ(first.dblClk, 1);
    EXPECT_EQ(first.melden, 1);
    EXPECT_EQ(first.seconds, "5 Sekunde(n)");
    EXPECT_EQ(first.inOn, 0);
    EXPECT_EQ(first.inType, 2);
    EXPECT_EQ(first.inStep, "5 Minute(n)");
    EXPECT_EQ(first.outOn, 0);
    EXPECT_EQ(first.outType, 2);
    EXPECT_EQ(first.outStep, "5 Minute(n)");
    EXPECT_EQ(first.noteBox, 0);
    EXPECT_TRUE(first.secondsOn);
    EXPECT_FALSE(first.inTypeOn || first.inStepOn || first.outTypeOn || first.outStepOn);

    EXPECT_EQ(afterClicks.inOn, 1);
    EXPECT_EQ(afterClicks.melden, 0);
    EXPECT_FALSE(afterClicks.secondsOn);
    EXPECT_TRUE(afterClicks.inTypeOn && afterClicks.inStepOn && afterClicks.outTypeOn && afterClicks.outStepOn);
    EXPECT_EQ(secondsAfterLeaving, "12 Sekunde(n)");

    CGlobalDaten g;
    const std::pair<const char*, int> want[] = {
        {"CheckinMelden", 0},     {"CheckinSekunden", 12},      {"CheckinDblClk", 0},
        {"AnmeldenRunden", 1},    {"AnmeldenRundenTyp", 0},     {"AnmeldenRundenMinuten", 0},
        {"AbmeldenRunden", 1},    {"AbmeldenRundenTyp", 1},     {"AbmeldenRundenMinuten", 15},
        {"CheckoutNotiz", 1},
    };
    for (const auto& [key, value] : want) EXPECT_EQ(g.GetInt(key, -99), value) << key;
    // The booking reads what was written: no window, a step of 0 skips the rounding.
    const BookingSettings s = BookingSettings::Read();
    EXPECT_EQ(s.windowSeconds, 0);
    EXPECT_TRUE(s.roundIn && s.roundOut && s.checkoutNote);
    EXPECT_EQ(s.inStep, 0);
    EXPECT_EQ(s.outType, 1);
    EXPECT_EQ(s.outStep, 15);

    // Opened again it shows what is stored; changes and then cancel write nothing.
    Shown second{};
    Later([&] {
        HWND h = ActiveDialog();
        second = Read(h);
        ClickItem(h, 1062);
        ::SetDlgItemText(h, 1067, "30");
        ClickItem(h, IDCANCEL);
    });
    EXPECT_FALSE(EditCheckinOptions(nullptr));
    EXPECT_EQ(second.melden, 0);
    EXPECT_EQ(second.seconds, "12 Sekunde(n)");
    EXPECT_EQ(second.inStep, "0 Minute(n)");
    EXPECT_EQ(second.outType, 1);
    EXPECT_EQ(second.noteBox, 1);
    CGlobalDaten after;
    for (const auto& [key, value] : want) EXPECT_EQ(after.GetInt(key, -99), value) << key;
}

// An OK over settings damaged since they were read stores nothing and says so at once, with the
// cause and the file's name; the file stays as it is.
TEST_F(CheckinOptions, AnOkOverDamagedSettingsIsToldAtOnceWithItsCause)
{
    m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nOption=\r\nCheckinSekunden=7\r\n");
    EXPECT_EQ(CGlobalDaten().GetInt("CheckinSekunden", -1), 7);
    const std::string damaged = "[GLOBALE]\r\nOption=\r\nCheckinSekunden=7\r\n";
    m_tmp.WriteFile("daten/data.ini", damaged);
    CString shown;
    Later([&] {
        HWND h = ActiveDialog();
        shown = ItemText(h, 1054);
        ::SetDlgItemText(h, 1054, "12");
        ClickItem(h, IDOK);
    });
    EXPECT_FALSE(EditCheckinOptions(nullptr));
    EXPECT_EQ(shown, "7 Sekunde(n)");
    const std::vector<CString> told = ShownTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_GE(told[0].Find("keinen Abschnitt"), 0) << told[0].GetString();
    EXPECT_GE(told[0].Find(m_tmp.Path("daten/data.ini").c_str()), 0) << told[0].GetString();
    EXPECT_EQ(m_tmp.ReadFile("daten/data.ini"), damaged);
}

// The confirmation window's seconds are bounded: the options refuse more than a minute and keep
// the dialog open, and a larger stored value is read as a minute, so that the window at an
// unattended terminal still confirms itself.
TEST_F(CheckinOptions, TheWindowsSecondsAreBoundedInTheOptionsAndWhenRead)
{
    CGlobalDaten g;
    g.SetInt("CheckinSekunden", 2147483647);
    EXPECT_EQ(BookingSettings::Read().windowSeconds, kMaxConfirmSeconds);
    g.SetInt("CheckinSekunden", 7);
    EXPECT_EQ(BookingSettings::Read().windowSeconds, 7);

    bool stayedOpen = false;
    std::vector<CString> refused;
    Later([&] {
        HWND h = ActiveDialog();
        for (const char* typed : {"2147483647", "61", "-1"}) {
            ::SetDlgItemText(h, 1054, typed);
            ClickItem(h, IDOK);
            PumpPending();
            for (const CString& text : ShownTexts()) refused.push_back(text);
        }
        stayedOpen = ActiveDialog() == h;
        ::SetDlgItemText(h, 1054, "60");
        ClickItem(h, IDOK);
    });
    EXPECT_TRUE(EditCheckinOptions(nullptr));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(refused.size(), 3u);
    for (const CString& text : refused) EXPECT_GE(text.Find("zwischen 0 und 60"), 0) << text.GetString();
    EXPECT_EQ(CGlobalDaten().GetInt("CheckinSekunden", -99), 60);
}

}  // namespace
