// The employee sheet driven through its real pages: what OK copies back and Cancel leaves, the
// number proposal and clash, the city list, the groups, the card receiver while the hours page
// is active, and the vacation table with its entitlement dialog.
#include "app/booking/Booking.h"
#include "app/booking/CardRouter.h"
#include "app/employees/EmployeeIds.h"
#include "app/employees/MitarbeiterDlg.h"
#include "app/employeesheet/AdressNamePage.h"
#include "app/employeesheet/EmployeeSheet.h"
#include "app/employeesheet/StundenPage.h"
#include "app/employeesheet/UrlaubPage.h"
#include "app/employeesheet/VacationRows.h"
#include "app/mainframe/MainFrame.h"
#include "app/cardreader/CardReader.h"
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/look/LookTables.h"
#include "controls/lists/NewListCtrl3.h"
#include "controls/markup/MarkupLayout.h"
#include "controls/markup/NewHtmlCtrl.h"
#include "controls/messagebox/MessageBoxIds.h"
#include "controls/messagebox/MyMessageBoxDlg.h"
#include "controls/sheet/BgPropertySheet.h"
#include "core/groups/Gruppen.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/settings/Settings.h"
#include "core/store/RecordBuffer.h"
#include "core/text/Money.h"
#include "core/text/StringValueList.h"
#include "core/ui/UiServices.h"
#include "core/values/AbsencePeriod.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "tests/app/StepInBox.h"
#include "tests/controls/ExpectedBoxes.h"
#include "tests/controls/ModalSteps.h"
#include "tests/controls/TemplateTextFit.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/controls/MarkupTestSupport.h"
#include "tests/platform_ui/TestWindows.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kNumber = 1010, kName = 1004, kCity = 1008, kBirthday = 1009;
constexpr int kGroupList = 1015, kExtra1 = 1069, kExtraCaption1 = 1066;
constexpr int kWageFlag = 1029, kWage = 1030, kNote = 1031, kCard = 1032, kOwnWeek = 1075, kMonday = 1036;
constexpr int kYearList = 1015, kYearFooter = 1022, kFirstYear = 1095, kUpdateYear = 1096, kAdd = 1013;
constexpr int kMemo = 1070;
constexpr int kDaysLabel = 1013, kDays = 1097;

std::string Bytes(CMitarbeiter& employee)
{
    CRecordBuffer buffer(TRUE);
    employee.Serialize(buffer);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Every field the sheet edits with a value of its own, and the fields it leaves alone set too.
void FillEveryField(CMitarbeiter& m)
{
    m.m_nSalutation = MA_FRAU;
    const char* texts[MA_FIELD_COUNT] = {"42", "z. Hd.", "Berger, Anna", "Hauptstr. 5", "K\xF6ln", "Hinterhaus",
                                         "0221 123", "sieben", "0170 555", "0221 124", "anna@example.org",
                                         "www.example.org", "zw\xF6lf", "Lager", "Schicht B", "Spind 9",
                                         "Zeile 1\r\nZeile 2"};
    for (int i = 0; i < MA_FIELD_COUNT; ++i) m.m_strFields[i] = texts[i];
    m.m_dateBirthday = CDate(3, 4, 1980);
    m.m_bGroups[0] = TRUE;
    m.m_bGroups[3] = TRUE;
    m.m_bWage = TRUE;
    m.m_nWage = 1250;
    m.m_strDefaultNote = "Montage";
    m.m_strCardNumber = "0042";
    m.m_bOwnWeek = TRUE;
    m.m_bWeek[0] = m.m_bWeek[2] = m.m_bWeek[4] = TRUE;
    m.m_bAutoBreak = TRUE;
    m.m_dateCheckIn = CDate(15, 6, 2012);
    m.m_timeCheckIn = CTimeOfDay(7, 30);
    m.m_nFirstYear = 2010;
    m.m_aEntitlement.RemoveAll();
    for (DWORD days : {25u, 28u, 30u}) m.m_aEntitlement.Add(days);
}

HWND Page(CBgPropertySheet& sheet, int index)
{
    EXPECT_TRUE(sheet.SetActivePage(index));
    CPropertyPage* page = sheet.GetPage(index);
    return page ? page->m_hWnd : nullptr;
}

void Type(HWND page, int id, LPCTSTR text)
{
    ::SetWindowText(::GetDlgItem(page, id), text);
}

std::vector<UiCall> Messages()
{
    std::vector<UiCall> out;
    for (const UiCall& c : GetRecordingUiServices().TakeCalls())
        if (c.kind == UiCallKind::ShowMessageBox) out.push_back(c);
    return out;
}

int g_confirmed = 0;
INT_PTR CountingConfirm(CWnd*, const BookingPrompt&, CString&)
{
    ++g_confirmed;
    return IDOK;
}

class EmployeeSheet : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The program's list pictures, as start-up sets them (the person pictures of the lists).
        m_oldListStrip = GetThemeBitmapId(3);
        SetThemeBitmapId(3, 141);
        m_oldServices = SetUiServices(&m_boxes);
        GetRecordingUiServices().Reset();
        m_oldSeparator = DecimalSeparator();
        DecimalSeparator(",");
        CMitarbeitergruppen& groups = *GetMitarbeitergruppen();
        groups.Clear();
        const char* names[] = {"Standardgruppe", "Lager", "B\xFCro"};
        const int groupSlots[] = {0, 3, 7};
        for (int i = 0; i < 3; ++i) {
            groups.m_strName[groupSlots[i]] = names[i];
            groups.m_nSymbol[groupSlots[i]] = 6;
        }
        m_oldConfirm = SetBookingConfirm(CountingConfirm);
        g_confirmed = 0;
    }
    void TearDown() override
    {
        ExpectNoStepWaiting();
        EndOpenDialogs();
        GetCardRouter() = CCardRouter();        SetThemeBitmapId(3, m_oldListStrip);

        SetBookingConfirm(m_oldConfirm);
        GetMitarbeitergruppen()->SetDefaults();
        char separator[2] = {m_oldSeparator, 0};
        DecimalSeparator(separator);
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        DataFolderTest::TearDown();
    }

    // The sheet on the employee from the page, with inside run from its loop (it ends the sheet).
    static BOOL Run(CMitarbeiter& employee, int page, std::function<void(CBgPropertySheet&)> inside)
    {
        LaterOn<CBgPropertySheet>("the employee sheet", [inside = std::move(inside)](CBgPropertySheet& sheet) {
            inside(sheet);
            EndIfLeftOpen(sheet.m_hWnd, "the employee sheet");
        });
        return EditMitarbeiter(nullptr, employee, page);
    }
    static DWORD Add(LPCTSTR number, LPCTSTR city = "", LPCTSTR card = "")
    {
        CMitarbeiter m;
        m.m_strFields[MA_NUMBER] = number;
        m.m_strFields[MA_CITY] = city;
        m.m_strCardNumber = card;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }

    ExpectedBoxes m_boxes;
    CUiServices* m_oldServices = nullptr;
    UINT m_oldListStrip = 0;
    BookingConfirm m_oldConfirm = nullptr;
    char m_oldSeparator = '.';
};

// Every page opened and OK: the record is what it was, byte for byte; and a look at each page.
TEST_F(EmployeeSheet, OkAfterVisitingEveryPageKeepsEveryField)
{
    CMitarbeiter employee;
    FillEveryField(employee);
    ASSERT_TRUE(employee.Insert());
    const std::string before = Bytes(employee);
    ASSERT_TRUE(Run(employee, 0, [](CBgPropertySheet& sheet) {
        for (int page = 0; page < 5; ++page) {
            Page(sheet, page);
            Render(sheet.m_hWnd).save(QDir::current().filePath(QStringLiteral("employee_sheet_%1.png").arg(page)));
        }
        sheet.PressButton(PSBTN_OK);
    }));
    EXPECT_EQ(Bytes(employee), before);
    EXPECT_TRUE(Messages().empty());
}

// One field changed on one page: only that field of the record changes.
TEST_F(EmployeeSheet, OneChangeOnAPageChangesOnlyThatField)
{
    m_boxes.Expect();  // dropping the first year asks
    struct Case
    {
        const char* what;
        int page;
        std::function<void(HWND)> edit;
        std::function<void(CMitarbeiter&)> expect;
    } cases[] = {
        {"name", 0, [](HWND p) { Type(p, kName, "Anna Meier"); },
         [](CMitarbeiter& m) { m.m_strFields[MA_NAME] = "Anna Meier"; }},
        {"birthday", 0, [](HWND p) { Type(p, kBirthday, "4.5.81"); },
         [](CMitarbeiter& m) { m.m_dateBirthday = CDate(4, 5, 1981); }},
        {"extra field 1", 1, [](HWND p) { Type(p, kExtra1, "Schl\xFCssel"); },
         [](CMitarbeiter& m) { m.m_strFields[MA_EXTRA1] = "Schl\xFC" "ssel"; }},
        {"a group", 1,
         [](HWND p) {
             auto* list = dynamic_cast<CNewListCtrl3*>(CWnd::FromHandlePermanent(::GetDlgItem(p, kGroupList)));
             ASSERT_NE(list, nullptr);
             ASSERT_EQ(list->GetItemCount(), 3);
             list->SetCheck(2, TRUE);  // slot 7
         },
         [](CMitarbeiter& m) { m.m_bGroups[7] = TRUE; }},
        {"wage", 2, [](HWND p) { Type(p, kWage, "13,75"); }, [](CMitarbeiter& m) { m.m_nWage = 1375; }},
        {"wage flag", 2, [](HWND p) { ClickItem(p, kWageFlag); }, [](CMitarbeiter& m) { m.m_bWage = FALSE; }},
        {"card number", 2, [](HWND p) { Type(p, kCard, "00815"); },
         [](CMitarbeiter& m) { m.m_strCardNumber = "00815"; }},
        {"own week off", 2, [](HWND p) { ClickItem(p, kOwnWeek); }, [](CMitarbeiter& m) { m.m_bOwnWeek = FALSE; }},
        {"first year", 3,
         [](HWND p) {
             Type(p, kFirstYear, "2011");
             GetRecordingUiServices().QueueAnswer(IDOK);  // drop 2010
             ClickItem(p, kUpdateYear);
         },
         [](CMitarbeiter& m) {
             m.m_nFirstYear = 2011;
             m.m_aEntitlement.RemoveAt(0);
         }},
        {"memo", 4, [](HWND p) { Type(p, kMemo, "Neu"); }, [](CMitarbeiter& m) { m.m_strFields[MA_MEMO] = "Neu"; }},
    };
    for (const Case& c : cases) {
        CMitarbeiter employee;
        FillEveryField(employee);
        ASSERT_TRUE(employee.Insert());
        CMitarbeiter expected;
        ASSERT_TRUE(expected.LoadById(employee.GetRecordId()));
        c.expect(expected);
        EXPECT_TRUE(Run(employee, 0, [&](CBgPropertySheet& sheet) {
            c.edit(Page(sheet, c.page));
            sheet.PressButton(PSBTN_OK);
        })) << c.what;
        EXPECT_EQ(Bytes(employee), Bytes(expected)) << c.what;
        ASSERT_TRUE(employee.Delete());
    }
}

TEST_F(EmployeeSheet, CancelAfterEditsOnSeveralPagesLeavesRecordAndFileAsTheyWere)
{
    CMitarbeiter employee;
    FillEveryField(employee);
    ASSERT_TRUE(employee.Insert());
    const std::string before = Bytes(employee);
    const std::vector<unsigned char> file = StoreBytes();
    EXPECT_FALSE(Run(employee, 0, [](CBgPropertySheet& sheet) {
        Type(Page(sheet, 0), kName, "Jemand");
        Type(Page(sheet, 2), kNote, "Anders");
        ClickItem(Page(sheet, 2), kOwnWeek);
        Type(Page(sheet, 4), kMemo, "weg");
        sheet.PressButton(PSBTN_CANCEL);
    }));
    EXPECT_EQ(Bytes(employee), before);
    EXPECT_EQ(StoreBytes(), file);
}

// A check-in or check-out booked while the sheet is open (here through another copy of the
// record, as a swipe or another station does it) is not undone by storing the sheet's result.
TEST_F(EmployeeSheet, ABookingWhileTheSheetIsOpenOutlivesItsOk)
{
    for (const BOOL checkedInBefore : {FALSE, TRUE}) {
        CMitarbeiter employee;
        employee.m_strFields[MA_NUMBER] = "5";
        if (checkedInBefore) {
            employee.m_dateCheckIn = CDate(15, 6, 2012);
            employee.m_timeCheckIn = CTimeOfDay(7, 30);
        }
        ASSERT_TRUE(employee.Insert());
        const DWORD id = employee.GetRecordId();
        EXPECT_TRUE(Run(employee, 0, [&](CBgPropertySheet& sheet) {
            CMitarbeiter booking;
            ASSERT_TRUE(booking.LoadById(id));
            booking.m_dateCheckIn = checkedInBefore ? CDate() : CDate(16, 6, 2012);
            booking.m_timeCheckIn = checkedInBefore ? CTimeOfDay() : CTimeOfDay(8, 15);
            ASSERT_TRUE(booking.Update());
            Type(Page(sheet, 0), kName, "Neu");
            sheet.PressButton(PSBTN_OK);
        }));
        ASSERT_TRUE(StoreMitarbeiter(employee));
        CMitarbeiter after;
        ASSERT_TRUE(after.LoadById(id));
        EXPECT_EQ(after.GetField(MA_NAME), "Neu");
        EXPECT_EQ(after.IsCheckedIn(), !checkedInBefore);
        if (!checkedInBefore) {
            EXPECT_EQ(after.m_timeCheckIn, CTimeOfDay(8, 15));
        }
        ASSERT_TRUE(after.Delete());
    }
}

// Started on the vacation page, OK checks no number, though another employee holds it; started
// on the address page the same OK asks.
TEST_F(EmployeeSheet, TheNumberIsCheckedOnlyWhenTheAddressPageIsLeft)
{
    m_boxes.Expect("Nummer bereits vergeben");
    Add("7");
    CMitarbeiter employee;
    employee.m_strFields[MA_NUMBER] = "7";
    ASSERT_TRUE(employee.Insert());
    const std::string before = Bytes(employee);
    EXPECT_TRUE(Run(employee, 3, [](CBgPropertySheet& sheet) { sheet.PressButton(PSBTN_OK); }));
    EXPECT_EQ(Bytes(employee), before);
    EXPECT_TRUE(Messages().empty());

    GetRecordingUiServices().QueueAnswer(IDNO);
    EXPECT_FALSE(Run(employee, 0, [](CBgPropertySheet& sheet) {
        EXPECT_FALSE(sheet.PressButton(PSBTN_OK) && !sheet.m_hWnd);
        EXPECT_TRUE(::IsWindow(sheet.m_hWnd));
        HWND page = sheet.GetPage(0)->m_hWnd;
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, kNumber));  // No: back to the number
        sheet.PressButton(PSBTN_CANCEL);
    }));
    const std::vector<UiCall> asked = Messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.Find("Nummer bereits vergeben"), -1);
    EXPECT_EQ(asked[0].type & 0xF, static_cast<UINT>(MB_YESNO));
}

TEST_F(EmployeeSheet, NumberProposalAndClash)
{
    m_boxes.Expect("Nummer bereits vergeben");
    struct Case
    {
        std::vector<const char*> stored;
        const char* entered;
        int own;  // index of the stored employee being edited, -1 a new one
        BOOL clash;
        LONGLONG next;
    } cases[] = {
        {{}, "1", -1, FALSE, 1},
        {{"3", "7", "A12"}, "7", -1, TRUE, 8},
        {{"3", "7", "A12"}, " 7 ", -1, TRUE, 8},   // the entered blanks do not count
        {{"3", " 7", "A12"}, "7", -1, TRUE, 8},    // nor those of the stored number
        {{"3", "7", "A12"}, "a12", -1, TRUE, 8},   // letter case does not count
        {{"3", "7", "A12"}, "7", 1, FALSE, 8},     // the employee's own number
        {{"3", "7", "A12"}, "12", -1, FALSE, 8},
        {{"12b", "4"}, "12", -1, FALSE, 13},       // "12b" reads as 12, but is another text
        {{"99999999999"}, "5", -1, FALSE, 100000000000LL},  // beyond 32 bits
    };
    for (const Case& c : cases) {
        std::vector<DWORD> ids;
        for (const char* number : c.stored) ids.push_back(Add(number));
        const DWORD own = c.own >= 0 ? ids[static_cast<size_t>(c.own)] : 0;
        const CAdressNamePage::NumberCheck check = CAdressNamePage::CheckNumber(c.entered, own);
        EXPECT_EQ(check.bAnyEmployee, c.stored.empty() ? FALSE : TRUE) << c.entered;
        EXPECT_EQ(check.bClash, c.clash) << c.entered;
        EXPECT_EQ(check.nNext, c.next) << c.entered;
        CMitarbeiter m;
        for (DWORD id : ids) ASSERT_TRUE(m.LoadById(id) && m.Delete());
    }
}

// A new employee: the next free number is proposed; entering a taken one and answering Yes takes
// the next free one, and OK closes the sheet.
TEST_F(EmployeeSheet, ANewEmployeeGetsTheNextFreeNumberAndYesReplacesATakenOne)
{
    m_boxes.Expect("Nummer bereits vergeben");
    Add("3");
    Add("7");
    Add("A12");
    CGlobalDaten().SetInt("Jahresurlaub", 27);
    CMitarbeiter employee;
    GetRecordingUiServices().QueueAnswer(IDYES);
    LaterOn<CBgPropertySheet>("the employee sheet", [](CBgPropertySheet& sheet) {
        HWND page = sheet.GetPage(0)->m_hWnd;
        EXPECT_EQ(ItemText(page, kNumber), "8");
        Type(page, kNumber, "7");
        sheet.PressButton(PSBTN_OK);
    });
    ASSERT_TRUE(employee.EditNew(nullptr));
    EXPECT_EQ(employee.GetField(MA_NUMBER), "8");
    EXPECT_EQ(employee.m_nFirstYear, 2012);
    ASSERT_EQ(employee.m_aEntitlement.GetSize(), 1);
    EXPECT_EQ(employee.m_aEntitlement[0], 27u);
    EXPECT_EQ(Messages().size(), 1u);

    // With no employee stored the first one is number 1, and leaving the page asks nothing.
    CMitarbeiter m;
    while (m.GetNext()) m.Delete();
    CMitarbeiter first;
    LaterOn<CBgPropertySheet>("the employee sheet", [](CBgPropertySheet& sheet) { sheet.PressButton(PSBTN_OK); });
    ASSERT_TRUE(first.EditNew(nullptr));
    EXPECT_EQ(first.GetField(MA_NUMBER), "1");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EmployeeSheet, TheCityListOffersEveryStoredCityOnce)
{
    Add("1", "K\xF6ln");
    Add("2", "Bonn");
    Add("3", "K\xD6LN");
    Add("4", "");
    Add("5", "Bonn");
    CMitarbeiter employee;
    EXPECT_FALSE(Run(employee, 0, [](CBgPropertySheet& sheet) {
        auto* city = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(sheet.GetPage(0)->m_hWnd, kCity)));
        ASSERT_EQ(city->GetCount(), 2);
        CString first, second;
        city->GetLBText(0, first);
        city->GetLBText(1, second);
        EXPECT_EQ(first, "Bonn");
        EXPECT_EQ(second, "K\xF6ln");
        sheet.PressButton(PSBTN_CANCEL);
    }));
}

// The city field shows the employee's own city as stored, not a list entry that begins like it.
TEST_F(EmployeeSheet, OkKeepsTheCityAsStoredWhateverTheListHolds)
{
    Add("1", "K\xF6ln");
    Add("2", "Bonn");
    for (const char* city : {"", "K", "K\xD6LN", "Bonn "}) {
        CMitarbeiter employee;
        employee.m_strFields[MA_NUMBER] = "9";
        employee.m_strFields[MA_CITY] = city;
        ASSERT_TRUE(employee.Insert());
        CString shown;
        EXPECT_TRUE(Run(employee, 0, [&](CBgPropertySheet& sheet) {
            shown = ItemText(sheet.GetPage(0)->m_hWnd, kCity);
            sheet.PressButton(PSBTN_OK);
        }));
        EXPECT_EQ(shown, city) << city;
        EXPECT_EQ(employee.GetField(MA_CITY), city);
        ASSERT_TRUE(employee.Delete());
    }
    // A city that no employee has yet is typed into the field; typing the start of a known one
    // completes it.
    CMitarbeiter employee;
    EXPECT_TRUE(Run(employee, 0, [](CBgPropertySheet& sheet) {
        HWND city = ::GetDlgItem(sheet.GetPage(0)->m_hWnd, kCity);
        EXPECT_EQ(::GetWindowLong(city, GWL_STYLE) & 3, CBS_DROPDOWN);
        ::SetFocus(city);
        QTest::keyClicks(WidgetOf(::GetFocus()), QStringLiteral("Bo"));
        EXPECT_EQ(ItemText(sheet.GetPage(0)->m_hWnd, kCity), "Bonn");
        ::SendMessage(city, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        QTest::keyClicks(WidgetOf(::GetFocus()), QStringLiteral("Neuss"));
        sheet.PressButton(PSBTN_OK);
    }));
    EXPECT_EQ(employee.GetField(MA_CITY), "Neuss");
}

// A group deleted since keeps its flag while the groups page is not opened; opened and confirmed,
// only existing groups stay set. The captions follow the settings.
TEST_F(EmployeeSheet, GroupFlagsOfDeletedGroupsLastUntilThePageIsConfirmed)
{
    CGlobalDaten settings;
    SetZusatz(settings, 0, "Abteilung:");
    CMitarbeiter employee;
    employee.m_bGroups[3] = TRUE;
    employee.m_bGroups[50] = TRUE;  // no such group
    ASSERT_TRUE(employee.Insert());
    EXPECT_TRUE(Run(employee, 0, [](CBgPropertySheet& sheet) { sheet.PressButton(PSBTN_OK); }));
    EXPECT_TRUE(employee.m_bGroups[50]);

    EXPECT_TRUE(Run(employee, 1, [](CBgPropertySheet& sheet) {
        HWND page = sheet.GetPage(1)->m_hWnd;
        EXPECT_EQ(ItemText(page, kExtraCaption1), "Abteilung:");
        auto* list = dynamic_cast<CNewListCtrl3*>(CWnd::FromHandlePermanent(::GetDlgItem(page, kGroupList)));
        EXPECT_FALSE(list->GetCheck(0));
        EXPECT_TRUE(list->GetCheck(1));
        EXPECT_FALSE(list->GetCheck(2));
        sheet.PressButton(PSBTN_OK);
    }));
    EXPECT_TRUE(employee.m_bGroups[3]);
    EXPECT_FALSE(employee.m_bGroups[50]);
}

TEST_F(EmployeeSheet, UntickedWageAndOwnWeekDisableTheirFieldsButKeepTheValues)
{
    CMitarbeiter employee;
    FillEveryField(employee);
    EXPECT_TRUE(Run(employee, 2, [](CBgPropertySheet& sheet) {
        HWND page = sheet.GetPage(2)->m_hWnd;
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, kWage)));
        ClickItem(page, kWageFlag);
        ClickItem(page, kOwnWeek);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindowEnabled(::GetDlgItem(page, kWage)); }));
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindowEnabled(::GetDlgItem(page, kMonday)); }));
        sheet.PressButton(PSBTN_OK);
    }));
    EXPECT_FALSE(employee.m_bWage);
    EXPECT_EQ(employee.m_nWage, 1250);
    EXPECT_FALSE(employee.m_bOwnWeek);
    EXPECT_TRUE(employee.m_bWeek[0] && employee.m_bWeek[2] && employee.m_bWeek[4]);
}

// While the hours page is shown a swipe that reaches the main window fills the card field and
// books nothing; after another page is shown the same swipe books; a long number survives as
// typed text and matches.
TEST_F(EmployeeSheet, TheHoursPageTakesSwipesOnlyWhileItIsActive)
{
    CGlobalDaten().SetInt("CheckinMelden", 1);
    const DWORD kurt = Add("1", "", "4711");
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    CWnd* frame = theTestApp().m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    const auto swipe = [frame](ULONGLONG card) { frame->PostMessage(WM_CARDNUMBER, 1, static_cast<LPARAM>(card)); };

    CMitarbeiter employee;
    employee.m_strFields[MA_NAME] = "Neu";
    const ULONGLONG longCard = 12345678901234ULL;
    LaterOn<CBgPropertySheet>("the employee sheet", [&](CBgPropertySheet& sheet) {
        HWND page = Page(sheet, 2);
        EXPECT_EQ(GetCardRouter().m_pCardReceiver, sheet.GetPage(2));
        swipe(4711);
        EXPECT_TRUE(PumpUntil([&] { return ItemText(page, kCard) == "4711"; }));
        swipe(longCard);
        EXPECT_TRUE(PumpUntil([&] { return ItemText(page, kCard) == "12345678901234"; }));
        EXPECT_EQ(g_confirmed, 0);  // the fake booking window was never asked

        Page(sheet, 3);
        EXPECT_EQ(GetCardRouter().m_pCardReceiver, nullptr);
        swipe(4711);
        EXPECT_TRUE(PumpUntil([&] { return g_confirmed == 1; }));  // Kurt is booked
        EXPECT_EQ(ItemText(page, kCard), "12345678901234");

        Page(sheet, 2);  // active again when OK is pressed on it
        sheet.PressButton(PSBTN_OK);
    });
    const BOOL ok = EditMitarbeiter(frame, employee, 0);
    frame->DestroyWindow();
    theTestApp().Reset();
    PumpPending();
    platform::ui::ClearQuit();  // the main window's end asked the program to quit

    EXPECT_TRUE(ok);
    EXPECT_EQ(GetCardRouter().m_pCardReceiver, nullptr);
    EXPECT_EQ(g_confirmed, 1);
    EXPECT_EQ(employee.GetCardNumber(), "12345678901234");
    EXPECT_TRUE(employee.HasCardNumber(longCard));
    CMitarbeiter stamped;
    ASSERT_TRUE(stamped.LoadById(kurt));
    EXPECT_TRUE(stamped.IsCheckedIn());

    // Typed with leading zeros, a card still matches the reader's number.
    employee.m_strCardNumber = "0042";
    EXPECT_TRUE(employee.HasCardNumber(42));
}

// A swipe books the first employee holding the card's number, so the hours page refuses a number
// another employee holds (read as the number a card delivers), names that employee and stays.
TEST_F(EmployeeSheet, TheHoursPageRefusesACardNumberAnotherEmployeeHoldsAndNamesTheHolder)
{
    m_boxes.Expect("Ausweis bereits vergeben");
    CMitarbeiter kurt;
    kurt.m_strFields[MA_NUMBER] = "3";
    kurt.m_strFields[MA_NAME] = "Kurt Holz";
    kurt.m_strCardNumber = "4711";
    ASSERT_TRUE(kurt.Insert());
    const struct
    {
        const char* typed;
        bool taken;
    } cases[] = {{"4711", true}, {"004711", true}, {" +4711", true}, {"4711 A", true},
                 {"47110", false}, {"", false}, {"-4711", false}, {"Karte", false}};
    for (const auto& c : cases) {
        CString holder;
        EXPECT_EQ(CStundenPage::FindCardHolder(c.typed, 0, holder) != FALSE, c.taken) << c.typed;
        if (c.taken) {
            EXPECT_EQ(holder, "Kurt Holz (3)") << c.typed;
        }
    }
    CString holder;
    EXPECT_FALSE(CStundenPage::FindCardHolder("4711", kurt.GetRecordId(), holder));  // his own

    CMitarbeiter employee;
    employee.m_strFields[MA_NUMBER] = "4";
    ASSERT_TRUE(employee.Insert());
    EXPECT_TRUE(Run(employee, 2, [&](CBgPropertySheet& sheet) {
        HWND page = sheet.GetPage(2)->m_hWnd;
        Type(page, kCard, "04711");
        sheet.PressButton(PSBTN_OK);
        EXPECT_TRUE(::IsWindow(sheet.m_hWnd));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, kCard));
        EXPECT_EQ(GetCardRouter().m_pCardReceiver, sheet.GetPage(2));  // a swipe still fills it in
        EXPECT_FALSE(sheet.SetActivePage(0));
        Type(page, kCard, "4712");
        sheet.PressButton(PSBTN_OK);
    }));
    const std::vector<UiCall> shown = Messages();
    ASSERT_EQ(shown.size(), 2u);  // the refused OK and the refused page change
    EXPECT_NE(shown[0].text.Find("Ausweis bereits vergeben"), -1);
    EXPECT_NE(shown[0].text.Find("4711 ist bereits an Kurt Holz (3)"), -1) << shown[0].text.GetString();
    EXPECT_EQ(employee.GetCardNumber(), "4712");
}

// Another station changes the employee while the sheet is open here (fields, a group it
// deleted, the entitlement, a booking): OK says so and keeps those changes wherever the user
// changed nothing here; what the user changed here is stored as typed.
TEST_F(EmployeeSheet, OkKeepsWhatAnotherStationChangedWhereTheUserChangedNothing)
{
    m_boxes.Expect("Mitarbeiter inzwischen ge\xE4ndert");
    CMitarbeiter employee;
    FillEveryField(employee);
    ASSERT_TRUE(employee.Insert());
    const DWORD id = employee.GetRecordId();
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    EXPECT_TRUE(Run(employee, 0, [&](CBgPropertySheet& sheet) {
        AtStation<CMitarbeiter> atOther(other);
        ASSERT_TRUE(atOther.LoadById(id));
        atOther.m_strFields[MA_PHONE] = "0221 999";
        atOther.m_strFields[MA_NAME] = "Kern, Anna";  // changed here too: this station's value wins
        atOther.m_bGroups[3] = FALSE;                 // group 3 deleted there
        atOther.m_nWage = 1400;
        atOther.m_aEntitlement.Add(31);
        atOther.m_dateCheckIn = CDate(16, 6, 2012);
        atOther.m_timeCheckIn = CTimeOfDay(8, 15);
        ASSERT_TRUE(atOther.Update());
        Type(Page(sheet, 0), kName, "Berger, Anne");
        Page(sheet, 1);  // confirmed with group 3, which this station still lists
        Type(Page(sheet, 2), kNote, "Lager");
        Page(sheet, 3);
        sheet.PressButton(PSBTN_OK);
    }));
    const std::vector<UiCall> shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.Find("Mitarbeiter inzwischen ge\xE4ndert"), -1);
    ASSERT_TRUE(StoreMitarbeiter(employee));
    CMitarbeiter after;
    ASSERT_TRUE(after.LoadById(id));
    EXPECT_EQ(after.GetField(MA_NAME), "Berger, Anne");
    EXPECT_EQ(after.GetField(MA_PHONE), "0221 999");
    EXPECT_EQ(after.GetDefaultNote(), "Lager");
    EXPECT_TRUE(after.m_bGroups[0]);
    EXPECT_FALSE(after.m_bGroups[3]);
    EXPECT_EQ(after.m_nWage, 1400);
    EXPECT_EQ(after.m_aEntitlement.GetSize(), 4);
    EXPECT_EQ(after.m_dateCheckIn, CDate(16, 6, 2012));
    EXPECT_EQ(after.m_timeCheckIn, CTimeOfDay(8, 15));
    EXPECT_EQ(after.GetField(MA_MEMO), "Zeile 1\r\nZeile 2");  // untouched on both
    other.Close();
}

// The store cannot be read while the box about the other station's change is open: the second
// comparison fails, and OK keeps what the first one merged, the other station's change with it.
TEST_F(EmployeeSheet, AStoreUnreadableAfterTheChangedBoxKeepsTheFirstMerge)
{
    CMitarbeiter employee;
    FillEveryField(employee);
    ASSERT_TRUE(employee.Insert());
    const DWORD id = employee.GetRecordId();
    const CString store = g_VarBase.m_strPath;
    StepInBoxServices services;
    const CString folder = DataPath("").c_str();
    // Inside the box the shared folder goes: a folder stands where the record file was.
    services.inside = [&] { g_VarBase.m_strPath = folder; };
    CUiServices* const before = SetUiServices(&services);
    CVarBase other;
    other.m_strPath = store;
    const BOOL ok = Run(employee, 0, [&](CBgPropertySheet& sheet) {
        AtStation<CMitarbeiter> atOther(other);
        ASSERT_TRUE(atOther.LoadById(id));
        atOther.m_strFields[MA_PHONE] = "0221 999";
        ASSERT_TRUE(atOther.Update());
        Type(Page(sheet, 0), kName, "Berger, Anne");
        sheet.PressButton(PSBTN_OK);
    });
    SetUiServices(before);
    g_VarBase.m_strPath = store;
    other.Close();
    EXPECT_TRUE(ok);
    const std::vector<UiCall> shown = services.TakeCalls();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0].text.Find("Mitarbeiter inzwischen ge\xE4ndert"), -1);
    EXPECT_EQ(employee.GetField(MA_PHONE), "0221 999") << "the first merge kept";
    EXPECT_EQ(employee.GetField(MA_NAME), "Berger, Anne");
    ASSERT_TRUE(StoreMitarbeiter(employee));
    CMitarbeiter after;
    ASSERT_TRUE(after.LoadById(id));
    EXPECT_EQ(after.GetField(MA_PHONE), "0221 999");
    EXPECT_EQ(after.GetField(MA_NAME), "Berger, Anne");
}

// Deleted at another station while the sheet was open: OK says so and answers FALSE, so the
// caller stores nothing and the employee does not come back.
TEST_F(EmployeeSheet, OkAfterAnotherStationDeletedTheEmployeeSaysSoAndStoresNothing)
{
    m_boxes.Expect("Mitarbeiter gel\xF6scht");
    CMitarbeiter employee;
    employee.m_strFields[MA_NAME] = "Alt";
    ASSERT_TRUE(employee.Insert());
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    EXPECT_FALSE(Run(employee, 0, [&](CBgPropertySheet& sheet) {
        AtStation<CMitarbeiter> atOther(other);
        ASSERT_TRUE(atOther.LoadById(employee.GetRecordId()));
        ASSERT_TRUE(atOther.DeleteWithEntries());
        Type(Page(sheet, 0), kName, "Neu");
        sheet.PressButton(PSBTN_OK);
    }));
    const std::vector<UiCall> shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.Find("Mitarbeiter gel\xF6scht"), -1);
    EXPECT_EQ(employee.GetField(MA_NAME), "Alt");
    CMitarbeiter any;
    EXPECT_FALSE(any.GetNext());
    other.Close();
}

// The refusals and notices about cards, overlaps and other stations, in the program's box in
// every language: each is translated and every word lies inside the box's text page (pictures
// of the German and English boxes in the build folder).
TEST_F(EmployeeSheet, TheNewRefusalBoxesShowTheirWholeTextInEveryLanguage)
{
    const int oldLanguage = CurrentLanguage();
    ASSERT_TRUE(GetLanguageTable().Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    const char* names[] = {"card", "changed", "deleted", "entry", "overlap", "time_overlap"};
    CString german[6];
    for (const int language : {0, 2, 3, 4}) {
        CurrentLanguage(language);
        CString texts[6];
        CLangString t;
        t.Format(29975u, "4711", "Kurt Holz (3)");
        texts[0] = t;
        for (UINT id : {29976u, 29977u, 29978u}) {
            t.LoadString(id);
            texts[id - 29975] = t;
        }
        t.Format(29979u, "04.06.2012", "08.06.2012", "Pfingsten");
        texts[4] = t;
        t.Format(29980u, "12.03.2012 08:00 Uhr", "12.03.2012 12:00 Uhr", "Inventur");
        texts[5] = t;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::to_string(language) + " " + names[i]);
            if (language == 0) german[i] = texts[i];
            else EXPECT_NE(texts[i], german[i]);
            CMyMessageBoxDlg box;
            box.m_strText = texts[i];
            box.m_nType = MB_ICONINFORMATION;
            ASSERT_TRUE(box.Create(kMessageBoxDialogId));
            auto* page = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(box.m_hWnd, kMessageBoxPageId)));
            ASSERT_NE(page, nullptr);
            CMarkupLayout layout;
            const QImage image = RenderLaidOut(box.m_hWnd, *page, layout);
            if (language <= 2) {
                const QString file = QStringLiteral("refusal_%1_%2.png")
                                         .arg(QLatin1String(language == 0 ? "de" : "en"), QLatin1String(names[i]));
                EXPECT_TRUE(image.save(QDir::current().filePath(file)));
            }
            CRect inside;
            page->GetClientRect(&inside);
            int words = 0;
            for (const CMarkupPiece& piece : layout) {
                if (piece.kind != MarkupPieceKind::Word) continue;
                ++words;
                EXPECT_TRUE(piece.rect.left >= inside.left && piece.rect.right <= inside.right &&
                            piece.rect.top >= inside.top && piece.rect.bottom <= inside.bottom)
                    << piece.text.GetString();
            }
            EXPECT_GT(words, 10);
            box.DestroyWindow();
        }
    }
    CurrentLanguage(oldLanguage);
    GetLanguageTable().Clear();
}

// A sheet that ends while the hours page is active gives the receiver back to whoever had it.
TEST_F(EmployeeSheet, CancelOnTheHoursPageGivesTheReceiverBack)
{
    CWnd other;
    GetCardRouter().m_pCardReceiver = &other;
    CMitarbeiter employee;
    EXPECT_FALSE(Run(employee, 2, [](CBgPropertySheet& sheet) {
        EXPECT_EQ(GetCardRouter().m_pCardReceiver, sheet.GetPage(2));
        sheet.PressButton(PSBTN_CANCEL);
    }));
    EXPECT_EQ(GetCardRouter().m_pCardReceiver, &other);
    GetCardRouter().m_pCardReceiver = nullptr;
}

TEST(VacationRows, MovingTheFirstYear)
{
    struct Case
    {
        std::vector<DWORD> list;
        int from, to;
        std::vector<DWORD> moved;
    } cases[] = {
        {{25, 28}, 2010, 2008, {25, 25, 25, 28, 28}},  // earlier: copies of the first entry in front
        {{25, 28, 30}, 2010, 2011, {28, 30}},           // later: the years before it are dropped
        {{}, 2010, 2011, {20, 20}},
        {{25, 28, 30, 31, 32}, 2010, 2010, {25, 28, 30, 31, 32}},  // a year ahead of the current stays
    };
    for (const Case& c : cases) {
        CDWordArray list;
        for (DWORD d : c.list) list.Add(d);
        MoveEntitlementStart(list, c.from, c.to, 2012);
        std::vector<DWORD> got;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) got.push_back(list[i]);
        EXPECT_EQ(got, c.moved) << c.from << " -> " << c.to;
    }
}

class VacationPage : public EmployeeSheet
{
protected:
    static void AddVacation(DWORD employee, CDate from, CDate to, BOOL halfDay, int kind = 0)
    {
        CUrlaubItem absence;
        absence.m_nEmployeeId = employee;
        absence.m_dateFrom = from;
        absence.m_dateTo = to;
        absence.m_nKind = kind;
        absence.m_bHalfDay = halfDay;
        for (int day = 0; day < 5; ++day) absence.m_bWeekdays[day] = TRUE;
        ASSERT_TRUE(absence.Insert());
    }
    static CNewListCtrl3* List(HWND page)
    {
        return dynamic_cast<CNewListCtrl3*>(CWnd::FromHandlePermanent(::GetDlgItem(page, kYearList)));
    }
};

// In 2014 an employee with first year 2012 and [20], who took 2.5 days in 2012 and 22 in 2013.
TEST_F(VacationPage, RowsTakenAndRestInTheTableAndTheSum)
{
    SetTestClock(2014, 3, 10, 9, 0, 0);
    CMitarbeiter employee;
    employee.m_nFirstYear = 2012;
    employee.m_aEntitlement.RemoveAll();
    employee.m_aEntitlement.Add(20);
    ASSERT_TRUE(employee.Insert());
    const DWORD id = employee.GetRecordId();
    AddVacation(id, CDate(2, 7, 2012), CDate(3, 7, 2012), FALSE);  // Mon-Tue
    AddVacation(id, CDate(4, 7, 2012), CDate(4, 7, 2012), TRUE);
    AddVacation(id, CDate(7, 1, 2013), CDate(5, 2, 2013), FALSE);   // 22 working days
    AddVacation(id, CDate(9, 7, 2012), CDate(13, 7, 2012), FALSE, 1);  // absence days: not counted
    AddVacation(id + 100, CDate(9, 7, 2012), CDate(13, 7, 2012), FALSE);  // someone else's
    const std::string before = Bytes(employee);
    EXPECT_TRUE(Run(employee, 3, [](CBgPropertySheet& sheet) {
        HWND page = Page(sheet, 3);
        CNewListCtrl3* list = List(page);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 3);
        const char* cells[3][4] = {{"2012", "20 Tag(e)", "2,5", "17,5"},
                                   {"2013", "20 Tag(e)", "22,0", "<red>-2,0"},
                                   {"2014", "20 Tag(e)", "0,0", "20,0"}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) EXPECT_EQ(list->GetCellText(row, column), cells[row][column]);
        // The list draws its cells' mark-up: the negative rest in red, the others in black.
        const QImage drawn = Render(list->m_hWnd);
        const auto reds = [&](int row) {
            CRect cell;
            list->GetSubItemRect(row, 3, LVIR_LABEL, cell);
            int n = 0;
            for (int y = cell.top; y < cell.bottom; ++y)
                for (int x = cell.left; x < cell.right; ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    n += c.red() > 150 && c.green() < 80 && c.blue() < 80;
                }
            return n;
        };
        EXPECT_GT(reds(1), 10);
        EXPECT_EQ(reds(0), 0);
        auto* footer = dynamic_cast<CColumnWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(page, kYearFooter)));
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->GetColumnText(2), "<b>Summe:");
        EXPECT_EQ(footer->GetColumnText(3), "<b>35,5");
        sheet.PressButton(PSBTN_OK);
    }));
    EXPECT_EQ(Bytes(employee), before);  // rows shown after the list are not stored
}

// One vacation day in 2024, before the entitlement's first year 2025, is taken off 2025's days:
// the employee view's account and the vacation page it opens show the same rest in every year.
TEST_F(VacationPage, TheEmployeeViewAndThePageItOpensShowOneAccount)
{
    SetTestClock(2027, 3, 10, 9, 0, 0);
    CMitarbeiter employee;
    employee.m_strFields[MA_NAME] = "Eva Schmidt";
    employee.m_nFirstYear = 2025;
    employee.m_aEntitlement.RemoveAll();
    employee.m_aEntitlement.Add(25);
    ASSERT_TRUE(employee.Insert());
    const DWORD id = employee.GetRecordId();
    AddVacation(id, CDate(3, 7, 2024), CDate(3, 7, 2024), FALSE);   // Wednesday
    AddVacation(id, CDate(7, 7, 2025), CDate(18, 7, 2025), FALSE);  // 10 days
    AddVacation(id, CDate(6, 7, 2026), CDate(6, 7, 2026), TRUE);    // half a Monday
    AddVacation(id, CDate(1, 3, 2027), CDate(5, 3, 2027), FALSE);   // 5 days

    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Rahmen"));
    frame->MoveWindow(0, 0, 900, 560);
    g_nCurrentMitarbeiter = static_cast<int>(id);
    auto* view = new CMitarbeiterDlg;
    ASSERT_TRUE(view->Create(view->m_nTemplateId, view->m_nMenuId, frame));
    frame->ShowWindow(SW_SHOW);
    // Account row and rest after the year's vacation, 2025 to 2027, stepped with the year spin.
    SetAbsenceYear(2026);
    std::vector<std::pair<std::string, std::string>> shown;
    for (int year = 2025; year <= 2027; ++year) {
        view->OnSpinYear(year == 2025 ? 1 : -1);
        shown.emplace_back(std::string(view->m_listUrlaub.GetCellText(0, 3)),
                           std::string(view->m_footerUrlaub.GetColumnText(3)));
        if (year == 2025)
            Render(view->m_hWnd).save(QDir::current().filePath(QStringLiteral("employee_view_account_2025.png")));
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"<b>24,0", "<b>14,0"}, {"<b>39,0", "<b>38,5"}, {"<b>63,5", "<b>58,5"}};
    EXPECT_EQ(shown, expected);

    // The account row opens the sheet on its vacation page.
    std::vector<std::string> rests;
    std::string sum, used2025;
    bool opened = false;
    LaterOn<CBgPropertySheet>("the employee sheet", [&](CBgPropertySheet& sheet) {
        opened = true;
        HWND page = sheet.GetActivePage() ? sheet.GetActivePage()->m_hWnd : nullptr;
        ASSERT_EQ(page, sheet.GetPage(3)->m_hWnd);
        CNewListCtrl3* list = List(page);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 3);
        used2025 = std::string(list->GetCellText(0, 2));
        int total = 0;
        for (int row = 0; row < 3; ++row) {
            rests.emplace_back(list->GetCellText(row, 3));
            std::string digits = rests.back();
            digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
            total += std::atoi(digits.c_str());
            CString running;
            running.Format("<b>%d,%d", total / 10, total % 10);
            // The page's rest up to each year is the view's rest of that year.
            EXPECT_EQ(std::string(running), expected[static_cast<size_t>(row)].second) << 2025 + row;
        }
        auto* footer = dynamic_cast<CColumnWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(page, kYearFooter)));
        ASSERT_NE(footer, nullptr);
        sum = std::string(footer->GetColumnText(3));
        Render(sheet.m_hWnd).save(QDir::current().filePath(QStringLiteral("vacation_page_account.png")));
        sheet.PressButton(PSBTN_CANCEL);
    });
    view->m_listUrlaub.SelectItem(0);
    view->SendMessage(WM_COMMAND, ID_ABSENCE_EDIT);
    EXPECT_TRUE(PumpUntil([&] { return opened; }));
    EXPECT_EQ(used2025, "11,0");  // the day of 2024 and the ten of 2025
    EXPECT_EQ(rests, (std::vector<std::string>{"14,0", "24,5", "20,0"}));
    EXPECT_EQ(sum, "<b>58,5");
    frame->DestroyWindow();
    g_nCurrentMitarbeiter = 0;
}

// Adding in 2014 to [20] from 2012 opens the dialog for 2015; the shown years are stored first,
// so the days typed belong to 2015.
TEST_F(VacationPage, AddingPadsTheListSoTheDaysLandOnTheYearShown)
{
    SetTestClock(2014, 3, 10, 9, 0, 0);
    CMitarbeiter employee;
    employee.m_nFirstYear = 2012;
    employee.m_aEntitlement.RemoveAll();
    employee.m_aEntitlement.Add(20);
    EXPECT_TRUE(Run(employee, 3, [](CBgPropertySheet& sheet) {
        HWND page = Page(sheet, 3);
        LaterOn<CUrlaubstageEditDlg>("the days dialog", [](CUrlaubstageEditDlg& dlg) {
            EXPECT_NE(ItemText(dlg.m_hWnd, kDaysLabel).Find("<b>2015</b>"), -1);
            EXPECT_EQ(ItemText(dlg.m_hWnd, kDays), "20 Tag(e)");
            Render(dlg.m_hWnd).save(QDir::current().filePath(QStringLiteral("vacation_days_dialog.png")));
            Type(dlg.m_hWnd, kDays, "24");
            ClickItem(dlg.m_hWnd, IDOK);
        });
        ClickItem(page, kAdd);
        CNewListCtrl3* list = List(page);
        ASSERT_EQ(list->GetItemCount(), 4);
        EXPECT_EQ(list->GetCellText(3, 0), "2015");
        EXPECT_EQ(list->GetCellText(3, 1), "24 Tag(e)");
        sheet.PressButton(PSBTN_OK);
    }));
    std::vector<DWORD> got;
    for (INT_PTR i = 0; i < employee.m_aEntitlement.GetSize(); ++i) got.push_back(employee.m_aEntitlement[i]);
    EXPECT_EQ(got, (std::vector<DWORD>{20, 20, 20, 24}));
}

TEST_F(VacationPage, AFirstYearBefore2000OrAfterThisYearIsRefused)
{
    m_boxes.Expect();
    struct Case
    {
        const char* typed;
        const char* text;
    } cases[] = {{"1999", "Startjahr korrigieren"}, {"2013", "Beginjahr liegt nach aktuellem Jahr"}};
    for (const Case& c : cases) {
        CMitarbeiter employee;
        employee.m_nFirstYear = 2010;
        EXPECT_TRUE(Run(employee, 3, [&](CBgPropertySheet& sheet) {
            HWND page = Page(sheet, 3);
            Type(page, kFirstYear, c.typed);
            ClickItem(page, kUpdateYear);
            EXPECT_EQ(ItemText(page, kFirstYear), "2010");
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, kFirstYear));
            sheet.PressButton(PSBTN_OK);
        }));
        EXPECT_EQ(employee.m_nFirstYear, 2010);
        const std::vector<UiCall> shown = Messages();
        ASSERT_EQ(shown.size(), 1u) << c.typed;
        EXPECT_NE(shown[0].text.Find(c.text), -1) << c.typed;
    }
}

// In 2014 with [20, 22, 24, 26] from 2012: the future last year and the past first year can be
// deleted, the rows between cannot; a row shown after the list cannot be changed.
TEST_F(VacationPage, DeletingTheFutureLastOrThePastFirstYearAndChangingStoredRowsOnly)
{
    m_boxes.Expect();
    SetTestClock(2014, 3, 10, 9, 0, 0);
    CMitarbeiter employee;
    employee.m_nFirstYear = 2012;
    employee.m_aEntitlement.RemoveAll();
    for (DWORD d : {20u, 22u, 24u, 26u}) employee.m_aEntitlement.Add(d);
    EXPECT_TRUE(Run(employee, 3, [](CBgPropertySheet& sheet) {
        HWND page = Page(sheet, 3);
        CNewListCtrl3* list = List(page);
        const auto select = [&](int row) {
            list->SetItemSelected(row, TRUE);
            return PumpUntil([&] { return ::IsWindowEnabled(::GetDlgItem(page, 1026)) != 0; });
        };
        const auto deletable = [&] { return ::IsWindowEnabled(::GetDlgItem(page, 49174)) != 0; };
        ASSERT_TRUE(select(1));
        EXPECT_FALSE(deletable());
        ASSERT_TRUE(select(3));  // 2015
        EXPECT_TRUE(PumpUntil(deletable));
        GetRecordingUiServices().QueueAnswer(IDCANCEL);
        ClickItem(page, 49174);
        EXPECT_EQ(list->GetItemCount(), 4);
        GetRecordingUiServices().QueueAnswer(IDOK);
        ClickItem(page, 49174);
        EXPECT_EQ(list->GetItemCount(), 3);
        ASSERT_TRUE(select(0));  // 2012, before this year
        GetRecordingUiServices().QueueAnswer(IDOK);
        ClickItem(page, 49174);
        EXPECT_EQ(ItemText(page, kFirstYear), "2013");
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetCellText(1, 1), "24 Tag(e)");
        sheet.PressButton(PSBTN_OK);
    }));
    EXPECT_EQ(employee.m_nFirstYear, 2013);
    ASSERT_EQ(employee.m_aEntitlement.GetSize(), 2);
    EXPECT_EQ(employee.m_aEntitlement[0], 22u);
    EXPECT_EQ(employee.m_aEntitlement[1], 24u);

    // The only entry deleted: 20 days shown for every year, and rows after the list stay unchangeable.
    CMitarbeiter single;
    single.m_nFirstYear = 2013;
    single.m_aEntitlement.RemoveAll();
    single.m_aEntitlement.Add(30);
    EXPECT_TRUE(Run(single, 3, [](CBgPropertySheet& sheet) {
        HWND page = Page(sheet, 3);
        CNewListCtrl3* list = List(page);
        list->SetItemSelected(0, TRUE);
        EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(::GetDlgItem(page, 49174)) != 0; }));
        GetRecordingUiServices().QueueAnswer(IDOK);
        ClickItem(page, 49174);
        ASSERT_EQ(list->GetItemCount(), 1);  // 2014 only
        EXPECT_EQ(list->GetCellText(0, 1), "20 Tag(e)");
        list->SetItemSelected(0, TRUE);
        ClickItem(page, 1026);  // no dialog for a row that is not stored
        sheet.PressButton(PSBTN_OK);
    }));
    EXPECT_EQ(single.m_nFirstYear, 2014);
    EXPECT_EQ(single.m_aEntitlement.GetSize(), 0);
}

// The texts of the five pages, the days dialog and the absence dialog fit their controls in the
// translations too.
TEST(EmployeeSheetTexts, FitTheirControlsInEveryLanguage)
{
    CLanguageTable table;
    ASSERT_TRUE(table.Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    for (const std::string& fault :
         TranslatedTemplateTextsThatDoNotFit(table, {132u, 163u, 168u, 205u, 189u, 206u, 161u}))
        ADD_FAILURE() << fault;
}

TEST_F(EmployeeSheet, LeavingTheBirthdayShowsItInTheDateFormat)
{
    CMitarbeiter employee;
    EXPECT_TRUE(Run(employee, 0, [](CBgPropertySheet& sheet) {
        HWND page = Page(sheet, 0);
        HWND birthday = ::GetDlgItem(page, kBirthday);
        ::SetWindowText(birthday, "4.5.81");
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(kBirthday, EN_KILLFOCUS), reinterpret_cast<LPARAM>(birthday));
        EXPECT_EQ(ItemText(page, kBirthday), "04.05.1981");
        ::SetWindowText(birthday, "kein Datum");
        sheet.PressButton(PSBTN_OK);
    }));
    EXPECT_TRUE(employee.GetBirthday().IsEmpty());
}

TEST_F(EmployeeSheet, AFailedStoreIsToldAndAnswersFalse)
{
    m_boxes.Expect("Mitarbeiter nicht gespeichert");
    CMitarbeiter employee;
    ASSERT_TRUE(StoreMitarbeiter(employee));
    EXPECT_TRUE(Messages().empty());
    // Deleted meanwhile (at another station): the update fails and says so.
    CMitarbeiter gone;
    ASSERT_TRUE(gone.LoadById(employee.GetRecordId()) && gone.Delete());
    EXPECT_FALSE(StoreMitarbeiter(employee));
    const std::vector<UiCall> told = Messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].text.Find("Mitarbeiter nicht gespeichert"), -1);
    employee.Clear();
    g_VarBase.m_strPath = GetDataFilePath("missing/quendal.vdt");
    m_boxes.Expect("Ung\xFCltiger Dateiname");
    employee.m_strFields[MA_NAME] = "Neu";
    EXPECT_FALSE(StoreMitarbeiter(employee));
    // The store's file-error box, and no second message on top of it.
    const std::vector<UiCall> calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, UiCallKind::MessageBox);
}

}  // namespace
