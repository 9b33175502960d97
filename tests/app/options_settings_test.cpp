// The basic settings sheet on a temporary data folder: what it stores and what takes effect at
// once, the password fields, the range checks, and the break rules with their dialog.
#include "app/options/OptionDialogs.h"
#include "app/options/SettingsSheet.h"
#include "app/shell/QuendalApp.h"
#include "core/groups/Pausenregeln.h"
#include "core/records/WorkingDays.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/text/Money.h"
#include "tests/app/OptionsFixture.h"

#include <cstdlib>
#include <fstream>

namespace {

constexpr int kVacation = 1098, kPassword = 1099, kPassword2 = 1100, kPasswordCheck = 1142, kCurrency = 1101,
              kComma = 1140;
constexpr int kRuleList = 1015, kAdd = 1013, kChange = 1026, kDelete = 49174;

CPropertySheet* Sheet()
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(ActiveDialog()));
}

HWND Page(int index)
{
    CPropertySheet* sheet = Sheet();
    if (!sheet) return nullptr;
    sheet->SetActivePage(index);
    CPropertyPage* page = sheet->GetPage(index);
    return page ? page->m_hWnd : nullptr;
}

CString ComboText(HWND dlg, int id, int index)
{
    char buffer[256] = {};
    ::SendMessage(::GetDlgItem(dlg, id), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

class BasicSettings : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        m_oldCurrency = CurrencySymbol();
        m_oldSeparator = DecimalSeparator();
        GetPausenregeln()->SetDefaults();
    }
    void TearDown() override
    {
        CurrencySymbol(m_oldCurrency);
        const char separator[2] = {m_oldSeparator, 0};
        DecimalSeparator(separator);
        GetPausenregeln()->SetDefaults();
        CountWorkingDays(CDate(), CDate(), nullptr, TRUE);  // while the test's data folder is set
        OptionsTest::TearDown();
    }
    // Runs the sheet with the steps inside it, then confirms it with OK unless the steps end it.
    BOOL Run(std::function<void()> inside, bool confirm = true)
    {
        Later([inside, confirm] {
            inside();
            if (confirm) ClickItem(Sheet()->m_hWnd, IDOK);
        });
        return RunBasicSettings(nullptr);
    }
    CString m_oldCurrency;
    char m_oldSeparator = '.';
};

// Opening and confirming writes every key with what was read, the defaults of missing keys too.
TEST_F(BasicSettings, ConfirmingRewritesEveryKeyDefaultsIncluded)
{
    WriteData("data.ini", "[GLOBAL]\r\nJahresurlaub=24\r\nWaehrung=CHF\r\nKomma=.\r\n");
    ASSERT_TRUE(Run([] { SavePng(Sheet()->m_hWnd, "options_basic_sheet.png"); }));
    EXPECT_EQ(Setting("Jahresurlaub"), "24");
    EXPECT_EQ(Setting("Waehrung"), "CHF");
    EXPECT_EQ(Setting("Komma"), ".");
    EXPECT_EQ(Setting("MinFontsize"), "6");
    EXPECT_EQ(Setting("DruckenRand"), "10,10,10,10");
    EXPECT_EQ(Setting("Zusatz0"), "Zusatzfeld 1");
    EXPECT_EQ(Setting("Zusatz2"), "Zusatzfeld 3");
    CGlobalDaten settings;
    int days[7];
    EXPECT_EQ(GetArbeitstage(settings, days), 5);
    EXPECT_NE(Setting("Arbeitstage"), "<missing>");
    EXPECT_FALSE(settings.HasStartPassword());
    EXPECT_TRUE(Boxes().empty());
    // In effect at once.
    EXPECT_EQ(CurrencySymbol(), "CHF");
    EXPECT_EQ(DecimalSeparator(), '.');
}

// The work week, vacation, margins and font size as typed; a changed work week counts at once.
TEST_F(BasicSettings, StoresWhatWasTypedAndTheWorkWeekCountsAtOnce)
{
    const CDate monday(11, 6, 2012), sunday(17, 6, 2012);
    EXPECT_EQ(CountWorkingDays(monday, sunday, nullptr, TRUE), 5);
    ASSERT_TRUE(Run([] {
        HWND options = Page(0);
        ClickItem(options, 1041);  // Saturday
        Type(options, kVacation, "28");
        Type(options, kCurrency, "USD");
        EXPECT_EQ(ComboText(options, kComma, 0), "Komma (12,34 USD)");
        EXPECT_EQ(ComboText(options, kComma, 1), "Punkt (12.34 USD)");
        HWND printing = Page(2);
        Type(printing, 1147, "15");
        EXPECT_EQ(ItemText(printing, 1147), "15 mm");
        ::SendMessage(::GetDlgItem(printing, 1151), CB_SETCURSEL, 3, 0);
        SavePng(Sheet()->m_hWnd, "options_print_page.png");
        HWND fields = Page(3);
        Type(fields, 1068, "Abteilung");
        SavePng(Sheet()->m_hWnd, "options_fields_page.png");
    }));
    EXPECT_EQ(Setting("Jahresurlaub"), "28");
    EXPECT_EQ(Setting("DruckenRand"), "15,10,10,10");
    EXPECT_EQ(Setting("MinFontsize"), "9");
    EXPECT_EQ(Setting("Zusatz1"), "Abteilung");
    EXPECT_EQ(CurrencySymbol(), "USD");
    EXPECT_EQ(CountWorkingDays(monday, sunday), 6);
}

// Numbers that would break later counts are refused, with the sheet kept open.
TEST_F(BasicSettings, RefusesAbsurdNumbersAndAnEmptyWorkWeek)
{
    struct Case
    {
        int page;
        int field;
        const char* text;
    };
    const Case cases[] = {{0, kVacation, "-3"}, {0, kVacation, "5000"}, {2, 1148, "-1"}, {2, 1150, "400"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BOOL refused = FALSE;
        EXPECT_FALSE(Run([&] {
            HWND page = Page(c.page);
            ::SetWindowText(::GetDlgItem(page, c.field), c.text);
            ClickItem(Sheet()->m_hWnd, IDOK);
            refused = ::IsWindowVisible(Sheet()->m_hWnd);
            ClickItem(Sheet()->m_hWnd, IDCANCEL);
        }, false));
        EXPECT_TRUE(refused);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("Ungültige Eingabe"), std::string::npos);
    }
    EXPECT_FALSE(Run([] {
        HWND page = Page(0);
        for (int id = 1036; id <= 1042; ++id)
            SetChecked(page, id, false);
        ClickItem(Sheet()->m_hWnd, IDOK);
        ClickItem(Sheet()->m_hWnd, IDCANCEL);
    }, false));
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(29926)});
    EXPECT_EQ(Setting("Jahresurlaub"), "<missing>");
}

// Empty fields keep the stored password; differing entries are refused on page 0; entries that
// differ only in case are one password; the box cleared removes it.
TEST_F(BasicSettings, PasswordFieldsStartEmptyAndEmptyMeansUnchanged)
{
    {
        CGlobalDaten settings;
        ASSERT_TRUE(settings.SetStartPassword("Geheim"));
    }
    const std::string stored = Setting("Option");
    ASSERT_TRUE(Run([] {
        HWND page = Page(0);
        EXPECT_EQ(ItemText(page, kPassword), "");
        EXPECT_EQ(ItemText(page, kPassword2), "");
        EXPECT_TRUE(Checked(page, kPasswordCheck));
    }));
    EXPECT_EQ(Setting("Option"), stored);

    int activeAfterMismatch = -1;
    ASSERT_TRUE(Run([&] {
        HWND page = Page(0);
        ::SetWindowText(::GetDlgItem(page, kPassword), "Neu1");
        ::SetWindowText(::GetDlgItem(page, kPassword2), "Neu2");
        Page(3);
        ClickItem(Sheet()->m_hWnd, IDOK);
        ASSERT_NE(Sheet(), nullptr);  // still open
        activeAfterMismatch = Sheet()->GetActiveIndex();
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, kPassword));
        ::SetWindowText(::GetDlgItem(page, kPassword2), "NEU1");
    }));
    EXPECT_EQ(activeAfterMismatch, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(210)});
    CGlobalDaten settings;
    EXPECT_TRUE(settings.CheckStartPassword("neu1"));
    EXPECT_FALSE(settings.CheckStartPassword("Geheim"));
    EXPECT_EQ(Setting("Option").find("neu1"), std::string::npos);  // a hash, never the text

    ASSERT_TRUE(Run([] { ClickItem(Page(0), kPasswordCheck); }));
    EXPECT_FALSE(CGlobalDaten().HasStartPassword());
    Boxes();

    // Asking for a password without one is refused, on page 0 with the focus in the field.
    ASSERT_TRUE(Run([] {
        HWND page = Page(0);
        ClickItem(page, kPasswordCheck);
        Page(2);
        ClickItem(Sheet()->m_hWnd, IDOK);
        EXPECT_EQ(Sheet()->GetActiveIndex(), 0);
        ASSERT_NE(Sheet(), nullptr);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, kPassword));
        ClickItem(page, kPasswordCheck);
    }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(29927)});
    EXPECT_FALSE(CGlobalDaten().HasStartPassword());
}

// A pause of the program's message loop: its idle time runs.
void RunIdleTime()
{
    int calls = 0;
    theTestApp().onIdle = [&calls](LONG n) {
        RunShellIdle(theTestApp(), n);
        if (++calls == 3) ::PostQuitMessage(0);
        return TRUE;
    };
    theTestApp().Run();
    theTestApp().onIdle = nullptr;
}

// A settings file that cannot be written, being damaged or a folder in its place: what the user
// asked for at OK (vacation days, a start password) is refused and told at that moment, every
// time, with its cause and the file's name, never by a box that blames the data folder's write
// access; nothing more comes at idle time, nor for a later write nobody asked for.
TEST_F(BasicSettings, ASettingsFileThatCannotBeWrittenIsToldAtEachOkWithItsCause)
{
    const std::string path = DataPath("data.ini");
    const std::pair<const char*, const char*> damaged[] = {
        {"[GLOBALE]\r\nOption=\r\nJahresurlaub=27\r\n", "keinen Abschnitt"},
        {nullptr, "ein Ordner"},
    };
    for (const auto& [bytes, reason] : damaged) {
        SCOPED_TRACE(reason);
        std::filesystem::remove_all(path);
        m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nOption=\r\nJahresurlaub=27\r\n");
        EXPECT_EQ(27, CGlobalDaten().GetInt("Jahresurlaub", 20));
        std::filesystem::remove(path);
        if (bytes)
            m_tmp.WriteFile("daten/data.ini", bytes);
        else
            std::filesystem::create_directory(path);
        for (const bool password : {false, true}) {
            SCOPED_TRACE(password ? "a start password" : "25 vacation days");
            std::string shown;
            ASSERT_TRUE(Run([&] {
                HWND page = Page(0);
                EXPECT_EQ(0, ItemText(page, kVacation).Find("27")) << "the last sound copy";
                if (password) {
                    ::SetWindowText(::GetDlgItem(page, kPassword), "Halle");
                    ::SetWindowText(::GetDlgItem(page, kPassword2), "Halle");
                } else {
                    Type(page, kVacation, "25");
                }
            }));
            const std::vector<std::string> told = Boxes();
            ASSERT_EQ(1u, told.size()) << "told at the OK";
            EXPECT_NE(std::string::npos, told[0].find(path)) << told[0];
            EXPECT_NE(std::string::npos, told[0].find(reason)) << told[0];
            EXPECT_NE(std::string::npos, told[0].find("nicht gespeichert")) << told[0];
            RunIdleTime();
            EXPECT_EQ(std::vector<std::string>{}, Boxes()) << "told twice";
        }
        EXPECT_FALSE(CGlobalDaten().HasStartPassword());
        CGlobalDaten().SetInt("LastID", 3);  // nobody asked for it: the user knows already
        RunIdleTime();
        EXPECT_EQ(std::vector<std::string>{}, Boxes());
        if (bytes) EXPECT_EQ(bytes, ReadData("data.ini"));
    }
}

// ---- break rules --------------------------------------------------------------------------------

TEST(BreakRuleText, ShowsEachFormOfARule)
{
    struct Case
    {
        int from, to;
        const char* text;
    };
    const Case cases[] = {{-1, 270, "weniger als 4:30"},
                          {480, -1, "mehr als 8:00"},
                          {240, 479, "zwischen 4:00 und 7:59"},
                          {-1, -1, ""}};
    for (const Case& c : cases) EXPECT_EQ(FormatPausenRule(c.from, c.to), c.text) << c.from << "," << c.to;
}

class BreakRules : public BasicSettings
{
protected:
    // Runs the sheet on its break page; inside gets the page.
    void OnBreakPage(std::function<void(HWND)> inside)
    {
        Run([inside] {
            HWND page = Page(1);
            inside(page);
        });
    }
    static CNewListCtrl3* List(HWND page)
    {
        return dynamic_cast<CPausenPage*>(CWnd::FromHandlePermanent(page))->GetList();
    }
    // The rule dialog (opened by a click on button) typed into and confirmed.
    static void RuleDialog(HWND page, int button, std::function<void(HWND)> inside)
    {
        LaterOn<CPauseDlg>("rule dialog", [inside](CPauseDlg& dlg) { inside(dlg.m_hWnd); });
        ClickItem(page, button);
    }
    // A rule file of these lines, the other rules free.
    void WriteRules(std::vector<std::string> lines)
    {
        std::string file;
        for (int i = 0; i < PAUSEN_RULE_COUNT; ++i)
            file += (i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : "-1,-1,0,-1") + "\r\n";
        WriteData("pausen.txt", file);
    }
    static std::vector<std::string> RuleLines(const std::string& file)
    {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("-1,-1,", 0) != 0) lines.push_back(line);
        }
        return lines;
    }
};

// The durations a user types: H:MM, three or four digits, an hour alone; 24:00 is none.
TEST_F(BreakRules, ReadsTheDurationsAsTyped)
{
    struct Case
    {
        const char* text;
        int minutes;  // -1: refused as missing
    };
    const Case cases[] = {{"4:30", 270}, {"430", 270}, {"0430", 270}, {"4", 240}, {"24:00", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPauseDlg dlg;
        dlg.m_nVon = 0;
        dlg.m_nBis = -1;  // more than
        Later([&] {
            HWND h = ActiveDialog();
            ::SetWindowText(::GetDlgItem(h, 1043), c.text);
            ClickItem(h, IDOK);
            if (c.minutes < 0) ClickItem(h, IDCANCEL);  // still open after the message
        });
        const INT_PTR result = dlg.DoModal();
        if (c.minutes < 0) {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(Boxes(), std::vector<std::string>{Text(240)});
        } else {
            EXPECT_EQ(result, IDOK) << ::testing::PrintToString(Boxes());
            EXPECT_EQ(dlg.m_nVon, c.minutes);
            EXPECT_EQ(dlg.m_nBis, -1);
        }
    }
}

// A break outside 0 to 1440 minutes is refused with the dialog kept open; the bounds are taken.
TEST_F(BreakRules, RefusesABreakOutsideADay)
{
    struct Case
    {
        const char* minutes;
        bool taken;
    };
    const Case cases[] = {{"-5", false}, {"1441", false}, {"99999", false}, {"0", true}, {"1440", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        CPauseDlg dlg;
        dlg.m_nVon = 0;
        dlg.m_nBis = -1;
        bool openAfterOk = false;
        Later([&] {
            HWND h = ActiveDialog();
            ::SetWindowText(::GetDlgItem(h, 1043), "6:00");
            ::SetWindowText(::GetDlgItem(h, 1022), c.minutes);
            ClickItem(h, IDOK);
            openAfterOk = ::IsWindow(h) && ::IsWindowVisible(h);
            if (!c.taken) {
                EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, 1022));
                ClickItem(h, IDCANCEL);
            }
        });
        const INT_PTR result = dlg.DoModal();
        const std::vector<std::string> boxes = Boxes();
        if (c.taken) {
            EXPECT_EQ(result, IDOK) << ::testing::PrintToString(boxes);
            EXPECT_EQ(dlg.m_nPause, std::atoi(c.minutes));
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(openAfterOk);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("1440"), std::string::npos) << boxes[0];
        }
    }
}

// A new rule opens as "between" with both fields empty; each add is written at once, and a
// cancelled sheet keeps it; a between-rule from 8:00 to 6:00 is taken as entered.
TEST_F(BreakRules, AddsChangesAndDeletesRulesInTheFileAtOnce)
{
    WriteRules({"-1,240,0,-1"});
    Later([this] {
        HWND page = Page(1);
        EXPECT_EQ(List(page)->GetItemCount(), 1);
        RuleDialog(page, kAdd, [](HWND dlg) {
            EXPECT_TRUE(Checked(dlg, 1129));
            EXPECT_EQ(ItemText(dlg, 1131), "");
            EXPECT_EQ(ItemText(dlg, 1044), "");
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, 1043)));
            ClickItem(dlg, IDOK);  // empty: refused, focus on the first field
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, 1131));
            Type(dlg, 1131, "8:00");
            Type(dlg, 1044, "6:00");
            Type(dlg, 1022, "45");
            SavePng(dlg, "options_break_rule.png");
            ClickItem(dlg, IDOK);
        });
        EXPECT_EQ(List(page)->GetItemCount(), 2);
        EXPECT_EQ(List(page)->GetCellText(1, 0), "zwischen 8:00 und 6:00");
        EXPECT_EQ(List(page)->GetCellText(1, 1), "45 Minute(n)");
        EXPECT_EQ(RuleLines(DataPath("pausen.txt")).size(), 2u);

        List(page)->SelectItem(0);
        PumpPending();
        RuleDialog(page, kChange, [](HWND dlg) {
            EXPECT_TRUE(Checked(dlg, 1127));
            EXPECT_EQ(ItemText(dlg, 1130), "4:00");
            ClickItem(dlg, 1128);  // more than
            PumpPending();
            Type(dlg, 1043, "930");
            ClickItem(dlg, IDOK);
        });
        EXPECT_EQ(List(page)->GetCellText(0, 0), "mehr als 9:30");
        SavePng(Sheet()->m_hWnd, "options_break_page.png");

        List(page)->SelectItem(1);
        PumpPending();
        ClickItem(page, kDelete);
        EXPECT_EQ(List(page)->GetItemCount(), 1);
        ClickItem(Sheet()->m_hWnd, IDCANCEL);
    });
    EXPECT_FALSE(RunBasicSettings(nullptr));
    EXPECT_EQ(RuleLines(DataPath("pausen.txt")), std::vector<std::string>{"570,-1,0,-1"});
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(240), Text(238)}));
}

TEST_F(BreakRules, RefusesTheHundredAndFirstRule)
{
    std::string file;
    for (int i = 0; i < PAUSEN_RULE_COUNT; ++i) file += std::to_string(i) + ",-1," + std::to_string(i % 60) + ",-1\r\n";
    WriteData("pausen.txt", file);
    OnBreakPage([](HWND page) {
        ClickItem(page, kAdd);
        EXPECT_EQ(List(page)->GetItemCount(), PAUSEN_RULE_COUNT);
    });
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(233)});
    EXPECT_EQ(ReadData("pausen.txt").size(), file.size());
}

// A rule another station wrote after the list was read stays in the file when this station adds
// one; a failed write is reported and shows no row.
TEST_F(BreakRules, KeepsAnotherStationsRuleAndReportsAFailedWrite)
{
    WriteRules({"-1,240,0,-1"});
    OnBreakPage([this](HWND page) {
        WriteRules({"-1,240,0,-1", "600,-1,45,-1"});  // the other station
        RuleDialog(page, kAdd, [](HWND dlg) {
            Type(dlg, 1131, "4:00");
            Type(dlg, 1044, "6:00");
            ClickItem(dlg, IDOK);
        });
        EXPECT_EQ(RuleLines(DataPath("pausen.txt")),
                  (std::vector<std::string>{"-1,240,0,-1", "600,-1,45,-1", "240,360,0,-1"}));

        // The file turns into something that cannot be read or replaced.
        std::filesystem::remove(DataPath("pausen.txt"));
        std::filesystem::create_directory(DataPath("pausen.txt"));
        const int rows = List(page)->GetItemCount();
        RuleDialog(page, kAdd, [](HWND dlg) {
            ClickItem(dlg, 1127);
            Type(dlg, 1130, "2:00");
            ClickItem(dlg, IDOK);
        });
        EXPECT_EQ(List(page)->GetItemCount(), rows);
    });
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(29922)});
}

}  // namespace
