// Holidays and company days off, the group dialogs with the members of deleted groups, and the
// station settings with the autostart entry against a temporary XDG folder.
#include "app/options/GroupDlgs.h"
#include "app/options/HolidaySheet.h"
#include "app/options/OptionDialogs.h"
#include "app/options/StationDlg.h"
#include "controls/look/LookTables.h"
#include "controls/messagebox/MyMessageBoxDlg.h"
#include "controls/services/WindowUiServices.h"
#include "app/password/KennwortDlg.h"
#include "core/groups/Gruppen.h"
#include "core/holidays/HolidayCalendar.h"
#include "core/records/BetriebsferienItem.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/WorkingDays.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Station.h"
#include "platform/base/Registry.h"
#include "platform/base/StartupEntry.h"
#include "tests/app/OptionsFixture.h"
#include "tests/platform_base/ChildWait.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

CPropertySheet* Sheet()
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(ActiveDialog()));
}

HWND Page(int index)
{
    Sheet()->SetActivePage(index);
    return Sheet()->GetPage(index)->m_hWnd;
}

// ---- holidays and days off ----------------------------------------------------------------------

class Holidays : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        m_old = GetHolidayCalendar()->Format();
    }
    void TearDown() override
    {
        GetHolidayCalendar()->Parse(m_old);
        OptionsTest::TearDown();
    }
    static CNewListCtrl3* HolidayList(HWND page)
    {
        return dynamic_cast<CFeiertagePage*>(CWnd::FromHandlePermanent(page))->GetList();
    }
    static CNewListCtrl3* DaysOffList(HWND page)
    {
        return dynamic_cast<CBetriebsferienPage*>(CWnd::FromHandlePermanent(page))->GetList();
    }
    CString m_old;
};

TEST_F(Holidays, OkWithoutChangesKeepsTheTextAndCancelAfterApplyRestoresIt)
{
    WriteData("data.ini", "[GLOBAL]\r\nFeiertageNeu=1,0,1,4\r\n");
    Later([] {
        EXPECT_EQ(HolidayList(Page(0))->GetItemCount(), 3);
        SavePng(Sheet()->m_hWnd, "options_holidays_page.png");
        ClickItem(Sheet()->m_hWnd, IDOK);
    });
    EXPECT_TRUE(EditFeiertage(nullptr));
    EXPECT_EQ(Setting("FeiertageNeu"), "1,0,1,4");

    Later([] {
        HWND page = Page(0);
        ::SendMessage(::GetDlgItem(page, 1134), CB_SETCURSEL, 2, 0);
        ClickItem(page, 1014);  // the region's defaults
        EXPECT_NE(HolidayList(page)->GetItemCount(), 3);
        ClickItem(Sheet()->m_hWnd, IDCANCEL);
    });
    EXPECT_FALSE(EditFeiertage(nullptr));
    EXPECT_EQ(GetHolidayCalendar()->Format(), "1,0,1,4");
    EXPECT_EQ(Setting("FeiertageNeu"), "1,0,1,4");
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(242)});

    // Another region without "Übernehmen": the new region, the old selection.
    Later([] {
        ::SendMessage(::GetDlgItem(Page(0), 1134), CB_SETCURSEL, 5, 0);
        ClickItem(Sheet()->m_hWnd, IDOK);
    });
    EXPECT_TRUE(EditFeiertage(nullptr));
    EXPECT_EQ(Setting("FeiertageNeu"), "5,0,1,4");
}

// A holiday choice that cannot be stored is reported, and the holidays in effect stay as they
// were when the sheet opened (here the defaults, as nothing can be read).
TEST_F(Holidays, AChoiceThatCannotBeStoredIsReportedAndNotInEffect)
{
    std::filesystem::remove(DataPath("data.ini"));
    std::filesystem::create_directory(DataPath("data.ini"));  // a folder where the file belongs
    CHolidayCalendar defaults;
    defaults.Parse("");
    ASSERT_NE(defaults.m_nRegion, 5);
    Later([] {
        ::SendMessage(::GetDlgItem(Page(0), 1134), CB_SETCURSEL, 5, 0);
        ClickItem(Sheet()->m_hWnd, IDOK);
    });
    EXPECT_FALSE(EditFeiertage(nullptr));
    // Told at once with its cause, not by a box that blames the write access.
    const std::vector<std::string> told = Boxes();
    ASSERT_EQ(1u, told.size());
    EXPECT_NE(told[0].find("ein Ordner"), std::string::npos) << told[0];
    EXPECT_EQ(GetHolidayCalendar()->Format(), defaults.Format());
}

// Days off are stored one by one, and the working-day counts see them when the sheet closes,
// also after Cancel; three selected days off go at once.
TEST_F(Holidays, DaysOffAreStoredAtOnceAndCountedAfterEitherButton)
{
    WriteData("data.ini", "[GLOBAL]\r\nFeiertageNeu=0\r\n");
    const CDate monday(11, 6, 2012), friday(15, 6, 2012);
    EXPECT_EQ(CountWorkingDays(monday, friday, nullptr, TRUE), 5);
    Later([] {
        HWND page = Page(1);
        for (const char* date : {"12.06.2012", "13.06.2012", "14.06.2012"}) {
            LaterOn<CBetriebsferienDlg>("day off", [date](CBetriebsferienDlg& dlg) {
                ClickItem(dlg.m_hWnd, IDOK);  // no date: refused
                Type(dlg.m_hWnd, 1138, date);
                SavePng(dlg.m_hWnd, "options_day_off.png");
                ClickItem(dlg.m_hWnd, IDOK);
            });
            ClickItem(page, 1013);
        }
        EXPECT_EQ(DaysOffList(page)->GetItemCount(), 3);
        EXPECT_EQ(DaysOffList(page)->GetCellText(0, 1), "Nein");
        SavePng(Sheet()->m_hWnd, "options_days_off_page.png");
        ClickItem(Sheet()->m_hWnd, IDCANCEL);
    });
    EXPECT_FALSE(EditFeiertage(nullptr));
    EXPECT_EQ(CountWorkingDays(monday, friday), 2);
    EXPECT_EQ(Boxes(), std::vector<std::string>(3, Text(244)));
    // The mark that tells the other stations to read the days off again has moved.
    const std::string mark = Setting("BetriebsferienStand");
    EXPECT_NE(mark, "<missing>");

    Later([] {
        HWND page = Page(1);
        CNewListCtrl3* list = DaysOffList(page);
        for (int row = 0; row < 3; ++row) list->SetItemSelected(row, TRUE);
        PumpPending();
        ClickItem(page, 49174);
        EXPECT_EQ(list->GetItemCount(), 0);
        ClickItem(Sheet()->m_hWnd, IDOK);
    });
    EXPECT_TRUE(EditFeiertage(nullptr));
    EXPECT_EQ(CountWorkingDays(monday, friday), 5);
    EXPECT_NE(Setting("BetriebsferienStand"), mark);
    CBetriebsferienItem item;
    EXPECT_FALSE(item.GetNext());
}

// ---- groups ---------------------------------------------------------------------------------------

class Groups : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        GetMitarbeitergruppen()->Load();
        // The program's list pictures, as the start-up sets them, so the pictures show the symbols.
        m_oldStrip = GetThemeBitmapId(3);
        SetThemeBitmapId(3, 141);
    }
    void TearDown() override
    {
        SetThemeBitmapId(3, m_oldStrip);
        OptionsTest::TearDown();
        GetMitarbeitergruppen()->Load();
    }
    UINT m_oldStrip = 0;
    static CNewListCtrl3* List(HWND dlg)
    {
        return dynamic_cast<CGruppenDlg*>(CWnd::FromHandlePermanent(dlg))->GetList();
    }
    static int RowOf(HWND dlg, const char* name)
    {
        CNewListCtrl3* list = List(dlg);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetCellText(row, 0) == name) return row;
        return -1;
    }
    // Runs the group list on the employee groups with the steps inside, then closes it.
    BOOL Edit(std::function<void(HWND)> inside)
    {
        Later([inside] {
            HWND dlg = ActiveDialog();
            inside(dlg);
            ClickItem(dlg, IDOK);
        });
        return EditGroupList(*GetMitarbeitergruppen(), nullptr);
    }
    // A new group through the group dialog.
    static void NewGroup(HWND dlg, const char* name, bool noSymbol = false)
    {
        LaterOn<CArbeitsgruppeDlg>("group", [name, noSymbol](CArbeitsgruppeDlg& group) {
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(group.m_hWnd, 1005)));
            ::SetWindowText(::GetDlgItem(group.m_hWnd, 1004), name);
            if (noSymbol) {
                LaterOn<CSymbolWaehlenDlg>("symbol", [](CSymbolWaehlenDlg& symbols) {
                    EXPECT_EQ(symbols.m_list.GetItemCount(), kGroupSymbolCount);
                    EXPECT_EQ(symbols.m_list.GetCellText(63, 0), "Symbol 64");
                    SavePng(symbols.m_hWnd, "options_symbol_choice.png");
                    ClickItem(symbols.m_hWnd, 1014);
                });
                ClickItem(group.m_hWnd, 1014);
            }
            SavePng(group.m_hWnd, "options_group.png");
            ClickItem(group.m_hWnd, IDOK);
        });
        ClickItem(dlg, 1013);
    }
    static DWORD AddEmployee(const char* name, std::initializer_list<int> groups)
    {
        CMitarbeiter m;
        m.m_strFields[MA_NAME] = name;
        for (int g : groups) m.m_bGroups[g] = TRUE;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
};

// A deleted group's members lose it, so a new group in the freed slot starts empty; the list
// is written however the dialog closes.
TEST_F(Groups, DeletingAGroupClearsItsMembersAndANewGroupInTheSlotStartsEmpty)
{
    ASSERT_TRUE(Edit([](HWND dlg) {
        NewGroup(dlg, "Lager");
        NewGroup(dlg, "Büro", true);
        SavePng(dlg, "options_groups.png");
    }));
    CMitarbeitergruppen& groups = *GetMitarbeitergruppen();
    ASSERT_EQ(groups.GetName(1), "Lager");
    EXPECT_EQ(groups.m_nSymbol[2], -1);  // "Kein Symbol"
    const DWORD anna = AddEmployee("Anna", {0, 1}), bert = AddEmployee("Bert", {1, 2});

    ASSERT_TRUE(Edit([](HWND dlg) {
        List(dlg)->SelectItem(RowOf(dlg, "Lager"));
        PumpPending();
        ClickItem(dlg, 49174);
        EXPECT_EQ(RowOf(dlg, "Lager"), -1);
        NewGroup(dlg, "Versand");
    }));
    EXPECT_EQ(groups.GetName(1), "Versand");
    EXPECT_NE(ReadData("mitarbeitergruppen.txt").find("Versand"), std::string::npos);
    CMitarbeiter a, b;
    ASSERT_TRUE(a.LoadById(anna));
    ASSERT_TRUE(b.LoadById(bert));
    EXPECT_TRUE(a.m_bGroups[0]);
    EXPECT_FALSE(a.m_bGroups[1]);
    EXPECT_FALSE(b.m_bGroups[1]);
    EXPECT_TRUE(b.m_bGroups[2]);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(139)});
}

TEST_F(Groups, KeepsStandardGroupsAndRefusesTheHundredAndFirst)
{
    CMitarbeitergruppen& groups = *GetMitarbeitergruppen();
    for (int slot = 0; slot < GRUPPEN_SLOT_COUNT; ++slot) groups.m_strName[slot].Format("Gruppe %d", slot);
    groups.m_nStandard[0] = 1;
    ASSERT_TRUE(groups.Save());
    ASSERT_TRUE(Edit([](HWND dlg) {
        EXPECT_EQ(List(dlg)->GetItemCount(), GRUPPEN_SLOT_COUNT);
        ClickItem(dlg, 1013);
        List(dlg)->SelectItem(RowOf(dlg, "Gruppe 0"));
        PumpPending();
        ClickItem(dlg, 49174);
        EXPECT_NE(RowOf(dlg, "Gruppe 0"), -1);
    }));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(136), Text(138)}));
    EXPECT_EQ(groups.GetName(0), "Gruppe 0");
}

TEST_F(Groups, ReportsAGroupFileThatCannotBeWritten)
{
    std::filesystem::create_directory(DataPath("mitarbeitergruppen.txt"));
    EXPECT_FALSE(Edit([](HWND) {}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(29924)});
}

// ---- station and autostart -------------------------------------------------------------------------

class Station : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        m_env.Set("XDG_CONFIG_HOME", m_tmp.Path("xdg").c_str());
        m_oldStation = GetStationName();
        SetStationName("KASSE1");
    }
    void TearDown() override
    {
        SetStationName(m_oldStation);
        OptionsTest::TearDown();
    }
    std::string Entry(const char* name) const { return m_tmp.Path("xdg/autostart/" + std::string(name) + ".desktop"); }
    static void SetIconName(const char* name)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Tessavolmark\\Velmorant\\Velmorant", 0, nullptr, 0,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, "IconName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                      static_cast<DWORD>(strlen(name) + 1));
        RegCloseKey(key);
    }
    // Runs the station dialog, sets the boxes as given and confirms.
    BOOL Run(bool autostart, bool terminal, INT_PTR button = IDOK)
    {
        Later([=] {
            HWND dlg = ActiveDialog();
            EndWhatStaysInFrontOf(dlg, "the station dialog");
            SetChecked(dlg, 1105, autostart);
            ClickItem(dlg, terminal ? 1099 : 1102);
            PumpPending();
            SavePng(dlg, "options_station.png");
            ClickItem(dlg, static_cast<int>(button));
            EndIfLeftOpen(dlg, "the station dialog", [] {
                const std::vector<UiCall> calls = GetRecordingUiServices().GetCalls();
                return calls.empty() ? std::string() : ", after the box: " + std::string(calls.back().text);
            });
        });
        return EditStationSettings(nullptr);
    }
    CString m_oldStation;
};

// Autostart as a decision table: the entry is made only when wanted and missing, removed only
// when present and not wanted, and an existing one is left as it is.
TEST_F(Station, AutostartEntryFollowsTheBoxAndKeepsAnExistingOne)
{
    struct Case
    {
        bool before;  // an entry exists
        bool wanted;
        bool after;
        bool untouched;  // the entry's text is as it was
    };
    const Case cases[] = {{false, true, true, false}, {true, true, true, true}, {true, false, false, false},
                          {false, false, false, true}};
    const std::string entry = Entry("Velmorant");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + std::to_string(c.wanted));
        std::filesystem::remove(entry);
        if (c.before) {
            std::filesystem::create_directories(m_tmp.Path("xdg/autostart"));
            m_tmp.WriteFile("xdg/autostart/Velmorant.desktop", "[Desktop Entry]\nExec=handmade\n");
        }
        ASSERT_TRUE(Run(c.wanted, false));
        EXPECT_EQ(std::filesystem::exists(entry), c.after);
        if (c.after && c.untouched) {
            EXPECT_EQ(m_tmp.ReadFile("xdg/autostart/Velmorant.desktop"), "[Desktop Entry]\nExec=handmade\n");
        }
        if (c.after && !c.untouched) {
            const std::string text = m_tmp.ReadFile("xdg/autostart/Velmorant.desktop");
            EXPECT_NE(text.find(" \"" + std::string(GetRunningProgram()) + "\"\n"), std::string::npos)
                << text;
            EXPECT_EQ(text.find(std::string(GetDataFilePath(""))), std::string::npos);
        }
    }
    // Cancel changes nothing.
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("Halle"));
    ASSERT_FALSE(Run(true, true, IDCANCEL));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(Setting("Mode_KASSE1"), "0");
}

TEST_F(Station, TheEntryNameComesFromIconNameWithoutPathSeparators)
{
    struct Case
    {
        const char* iconName;
        const char* entry;
    };
    const Case cases[] = {{"", "Velmorant"}, {"Zeit/../erfassung", "Zeit..erfassung"}, {"..", "Velmorant"},
                          {"a\\b\nc", "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconName);
        SetIconName(c.iconName);
        EXPECT_EQ(GetAutostartName(), c.entry);
    }
    SetIconName("Zeit/../erfassung");
    ASSERT_TRUE(Run(true, false));
    EXPECT_TRUE(std::filesystem::exists(Entry("Zeit..erfassung")));
    EXPECT_EQ(std::filesystem::directory_iterator(m_tmp.Path("xdg/autostart")) != std::filesystem::directory_iterator(),
              true);
    EXPECT_FALSE(std::filesystem::exists(m_tmp.Path("xdg/erfassung.desktop")));
}

// Each computer keeps its own mode; the running program is unchanged until its next start.
TEST_F(Station, EachStationKeepsItsOwnMode)
{
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("Halle"));
    ASSERT_TRUE(Run(false, true));
    SetStationName("BUERO");
    ASSERT_TRUE(Run(false, false));
    CGlobalDaten settings;
    EXPECT_EQ(GetMode(settings, "KASSE1"), 1);
    EXPECT_EQ(GetMode(settings, "BUERO"), 0);
    EXPECT_TRUE(Boxes().empty());

    // Settings that cannot be written (a folder in their place): the mode is not stored, and
    // the OK says so at once with its cause, each time.
    std::filesystem::remove(DataPath("data.ini"));
    std::filesystem::create_directory(DataPath("data.ini"));
    for (int ok = 0; ok < 2; ++ok) {
        EXPECT_FALSE(Run(false, true));
        EXPECT_EQ(GetMode(settings, "BUERO"), 0);
        const std::vector<std::string> told = Boxes();
        ASSERT_EQ(1u, told.size());
        EXPECT_NE(told[0].find("ein Ordner"), std::string::npos) << told[0];
    }
    CString pending;
    EXPECT_FALSE(TakeSettingsRefusal(pending)) << "told again at idle time: " << pending;

    // The box as the user sees it.
    InstallWindowUiServices();
    bool shown = false;
    Later([&] {
        HWND dlg = ActiveDialog();
        LaterOn<CMyMessageBoxDlg>("the refusal at OK", [&](CMyMessageBoxDlg& box) {
            shown = true;
            SavePng(box.m_hWnd, "options_station_not_saved.png");
            PressKey(Qt::Key_Return);
        });
        ClickItem(dlg, IDOK);
        EndIfLeftOpen(dlg, "the station dialog");
    });
    EXPECT_FALSE(EditStationSettings(nullptr));
    EXPECT_TRUE(shown);
}

// Terminal mode locks the station only with a start password: without one the dialog says so
// and keeps normal mode, at the box and at OK; it opens the basic settings to set one on request.
TEST_F(Station, TerminalModeOnlyWithAStartPassword)
{
    // Declined in the real message box.
    InstallWindowUiServices();
    Later([] {
        HWND dlg = ActiveDialog();
        const auto declined = std::make_shared<bool>(false);
        LaterOn<CMyMessageBoxDlg>("the message", [declined](CMyMessageBoxDlg& box) {
            SavePng(box.m_hWnd, "options_station_no_password.png");
            PressKey(Qt::Key_Escape);
            *declined = true;
        });
        ClickItem(dlg, 1099);
        PumpUntil([declined] { return *declined; }, 2000);
        if (!*declined) {
            // Not at the click: a box at OK would keep the dialog open for ever.
            ADD_FAILURE() << "terminal mode was chosen without the box about the start password";
            EndOpenDialogs();
            return;
        }
        EXPECT_FALSE(Checked(dlg, 1099));
        EXPECT_TRUE(Checked(dlg, 1102));
        ClickItem(dlg, IDOK);
    });
    ASSERT_TRUE(EditStationSettings(nullptr));
    SetUiServices(nullptr);
    EXPECT_EQ(Setting("Mode_KASSE1"), "0");

    // A terminal kept from before the password went: OK asks and leaves the dialog open in normal
    // mode.
    {
        CGlobalDaten settings;
        SetMode(settings, "KASSE1", 1);
    }
    GetRecordingUiServices().QueueAnswer(IDCANCEL);
    Later([] {
        HWND dlg = ActiveDialog();
        EXPECT_TRUE(Checked(dlg, 1099));
        ClickItem(dlg, IDOK);
        PumpPending();
        EXPECT_TRUE(::IsWindowVisible(dlg));
        EXPECT_TRUE(Checked(dlg, 1102));
        EXPECT_FALSE(Checked(dlg, 1099));
        ClickItem(dlg, IDOK);
    });
    ASSERT_TRUE(EditStationSettings(nullptr));
    EXPECT_EQ(Setting("Mode_KASSE1"), "0");
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(29948)});

    // Accepted: a password set in the basic settings, and the box takes terminal mode.
    GetRecordingUiServices().QueueAnswer(IDOK);
    Later([] {
        HWND dlg = ActiveDialog();
        LaterOn<CPropertySheet>("the basic settings", [](CPropertySheet& sheet) {
            HWND page = Page(0);
            ::SetWindowText(::GetDlgItem(page, 1099), "Halle");
            ::SetWindowText(::GetDlgItem(page, 1100), "Halle");
            ClickItem(sheet.m_hWnd, IDOK);
        });
        ClickItem(dlg, 1099);
        PumpPending();
        EXPECT_TRUE(Checked(dlg, 1099));
        ClickItem(dlg, IDOK);
    });
    ASSERT_TRUE(EditStationSettings(nullptr));
    EXPECT_EQ(Setting("Mode_KASSE1"), "1");
    EXPECT_TRUE(CGlobalDaten().HasStartPassword());
    EXPECT_TRUE(CGlobalDaten().CheckStartPassword("halle"));
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(29948)});
}

// The arguments of an entry's Exec as the desktop runs them: the string value's escapes first,
// then the quoting rule, then "%%".
std::vector<std::string> ExecArguments(const std::string& exec)
{
    std::string value;
    for (size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
        value += exec[i];
    }
    std::vector<std::string> args;
    std::string arg;
    bool quoted = false, any = false;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted && c == '\\' && i + 1 < value.size()) {
            arg += value[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any || !arg.empty()) args.push_back(arg);
            arg.clear();
            any = false;
        } else if (c == '%' && i + 1 < value.size() && value[i + 1] == '%') {
            arg += value[++i];
        } else {
            arg += c;
        }
    }
    if (any || !arg.empty()) args.push_back(arg);
    return args;
}

std::string EntryValue(const std::string& entry, const std::string& key)
{
    const size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) return std::string();
    const size_t start = at + key.size() + 2;
    return entry.substr(start, entry.find('\n', start) - start);
}

// The next login runs the entry's Exec in its Path with the session's environment, where
// QUENDAL_DATEN is not set and the per-user "Daten" may name another folder: the program starts
// on the base folder it runs on now, with its employees, and makes no data folder elsewhere.
TEST_F(Station, TheAutostartEntryStartsTheProgramOnTheDataFolderItRunsOnNow)
{
    CMitarbeiter employee;
    employee.m_strFields[MA_NAME] = "Berger";
    ASSERT_TRUE(employee.Insert());
    // The program as the build leaves it, in a folder of its own (the entry runs it there).
    std::filesystem::create_directories(m_tmp.Path("programm"));
    const std::string program = m_tmp.Path("programm/quendal");
    std::filesystem::create_symlink(QUENDAL_PROGRAM, program);
    // The per-user settings of the session: no first-start questions, and an old "Daten".
    std::filesystem::create_directories(m_tmp.Path("xdg/Tessavolmark"));
    m_tmp.WriteFile("xdg/Tessavolmark/Velmorant.ini",
                    "[Software\\Tessavolmark\\Velmorant\\Velmorant]\nLanguage=dword:00000000\n"
                    "DateFormat=dword:00000000\nStationWarned=" +
                        std::string(GetStationName()) + "\nDaten=" + m_tmp.Path("alt") + "\n");
    m_env.Set("QUENDAL_DATEN", m_tmp.Path().c_str());  // how this run chose its base folder
    ASSERT_TRUE(ApplyAutostart(TRUE, program.c_str()));
    const std::string entry = m_tmp.ReadFile("xdg/autostart/Velmorant.desktop");
    const std::vector<std::string> args = ExecArguments(EntryValue(entry, "Exec"));
    ASSERT_FALSE(args.empty()) << entry;
    EXPECT_EQ(args.back(), program) << entry;
    const std::string path = EntryValue(entry, "Path");
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(m_tmp.Path())) << entry;

    const std::string runtime = m_tmp.Path("runtime");
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<std::string> environment = {
        "HOME=" + m_tmp.Path("home"), "XDG_RUNTIME_DIR=" + runtime,
        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""), "QT_QPA_PLATFORM=offscreen",
        "QUENDAL_QUIT_AFTER_FIRST_PAINT=1"};
    if (std::find(args.begin(), args.end(), "XDG_CONFIG_HOME=" + m_tmp.Path("xdg")) == args.end())
        environment.push_back("XDG_CONFIG_HOME=" + m_tmp.Path("xdg"));  // the session's, when not carried
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::chdir(path.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ASSERT_TRUE(WaitOrKill(child, status, 120000)) << "the program did not end after its first paint";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // It ran on the employees' folder: its exit stored the view it showed there.
    EXPECT_NE(ReadData("data.ini").find("LastChild=0"), std::string::npos) << ReadData("data.ini");
    CMitarbeiter found;
    EXPECT_TRUE(found.GetNext());
    EXPECT_FALSE(std::filesystem::exists(m_tmp.Path("programm/daten")));
    EXPECT_FALSE(std::filesystem::exists(m_tmp.Path("alt")));
}

// A base folder taken relative to the folder the program started in (a relative QUENDAL_DATEN
// or "Daten"): the entry names it whole, as the login starts the program elsewhere.
TEST_F(Station, TheAutostartEntryNamesARelativeBaseFolderWhole)
{
    std::filesystem::create_directories(m_tmp.Path("start/basis"));
    const std::string base = std::filesystem::canonical(m_tmp.Path("start/basis")).string();
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(m_tmp.Path("start"));
    SetBaseFolder("basis");
    const BOOL made = ApplyAutostart(TRUE, "/opt/q");
    std::filesystem::current_path(started);
    SetBaseFolder(m_tmp.Path().c_str());
    ASSERT_TRUE(made);
    const std::string entry = m_tmp.ReadFile("xdg/autostart/Velmorant.desktop");
    EXPECT_EQ(EntryValue(entry, "Path"), base) << entry;
    const std::vector<std::string> args = ExecArguments(EntryValue(entry, "Exec"));
    EXPECT_NE(std::find(args.begin(), args.end(), "QUENDAL_DATEN=" + base), args.end()) << entry;
}

TEST(AutostartEntry, QuotesTheProgramAsTheFormatAsks)
{
    const std::string entry = FormatAutostartEntry("/opt/zeit $1/quendal \"x\"%", "Zeit\nExec=evil");
    EXPECT_NE(entry.find("Exec=\"/opt/zeit \\\\$1/quendal \\\\\"x\\\\\"%%\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Name=ZeitExec=evil\n"), std::string::npos);
    EXPECT_EQ(entry.find("\nExec=evil"), std::string::npos);

    // Variables go before the program through env, each one quoted argument; the working folder
    // given is Path.
    const std::string on =
        FormatAutostartEntry("/opt/q", "Zeit", "/srv/a\\b $x", {{"QUENDAL_DATEN", "/srv/a\\b $x"}});
    EXPECT_NE(on.find("Exec=env \"QUENDAL_DATEN=/srv/a\\\\\\\\b \\\\$x\" \"/opt/q\"\n"), std::string::npos)
        << on;
    EXPECT_NE(on.find("Path=/srv/a\\\\b $x\n"), std::string::npos) << on;
    EXPECT_EQ(ExecArguments(EntryValue(on, "Exec")),
              (std::vector<std::string>{"env", "QUENDAL_DATEN=/srv/a\\b $x", "/opt/q"}));
}

}  // namespace
