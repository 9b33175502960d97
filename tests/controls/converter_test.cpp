// The dialog-control converter: which row each control falls under, and a dialog whose controls
// are converted when it is initialised.
#include "controls/bitmaps/MyBitmapButton.h"
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/converter/DialogConverter.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "controls/markup/HtmlTextCtrl.h"
#include "controls/markup/NewHtmlCtrl.h"
#include "controls/notebox/FlatButton.h"
#include "controls/notebox/NoteBox.h"
#include "controls/panels/TextWnd.h"
#include "controls/widgets/ImagelistButton.h"
#include "controls/widgets/MyTabCtrl.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/text/Look.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>
#include <memory>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Row = ConverterRow;

// One control as a dialog would describe it, and the row that its class, style and caption must
// lead to.
struct Case
{
    const char* className;
    DWORD style;
    const char* caption;
    Row row;
};

TEST(ConverterRows, EachControlFallsUnderItsRow)
{
    // Shows precedence as well as the table. A check box style beats a tag: BS_AUTO3STATE with an
    // html tag is still a check box. An unknown tag, or one lacking its closing bracket, counts as
    // plain caption text, so a push button becomes a flat button, whereas an owner-draw button
    // with an unknown tag falls under no row. An empty caption also keeps a push button out. Class
    // names match without regard to case.
    const Case cases[] = {
        // check boxes: by tag or by style, before every other tag
        {"Button", BS_OWNERDRAW, "<check>Ja", Row::kCheckBox},
        {"Button", BS_AUTOCHECKBOX, "Ja", Row::kCheckBox},
        {"Button", BS_CHECKBOX, "", Row::kCheckBox},
        {"Button", BS_3STATE, "x", Row::kCheckBox},
        {"Button", BS_AUTO3STATE, "<html>x", Row::kCheckBox},
        // tags, without regard to case
        {"Button", BS_OWNERDRAW, "<group>Gruppe", Row::kGroupList},
        {"Button", BS_OWNERDRAW, "<html>", Row::kHtmlPage},
        {"BUTTON", BS_OWNERDRAW, "<HTML>Seite", Row::kHtmlPage},
        {"Button", BS_OWNERDRAW, "<text>Hinweis", Row::kNoteText},
        {"Button", BS_OWNERDRAW, "<htext>a", Row::kHtmlText},
        {"Button", BS_OWNERDRAW, "<btext>a", Row::kHtmlTextBottom},
        {"Button", BS_OWNERDRAW, "<ctext>a", Row::kHtmlTextCentre},
        {"Button", BS_OWNERDRAW, "<iText>a", Row::kHtmlTextIcon},
        {"Button", BS_OWNERDRAW, "<lbutton>a", Row::kLinkButton},
        {"Button", BS_OWNERDRAW, "<colwnd>", Row::kColumnStrip},
        {"Button", BS_OWNERDRAW, "<h1>a", Row::kHeadlineLarge},
        {"Button", BS_OWNERDRAW, "<h2>a", Row::kHeadline},
        {"Button", BS_OWNERDRAW, "<head>a", Row::kHeadBox},
        {"Button", BS_OWNERDRAW, "<tab>A|B", Row::kTabStrip},
        {"Button", BS_OWNERDRAW, "<textwnd>a", Row::kTextPanel},
        {"Button", BS_OWNERDRAW, "<bluewnd>a", Row::kBluePanel},
        {"Button", BS_OWNERDRAW, "<headwnd><b>a", Row::kHeadPanel},
        {"Button", BS_OWNERDRAW, "<buttonbar>a|b", Row::kButtonBar},
        {"Button", BS_OWNERDRAW, "<cal>", Row::kCalendarButton},
        {"Button", BS_OWNERDRAW, "<sum>", Row::kSumButton},
        {"Button", BS_OWNERDRAW, "<line>", Row::kLine},
        {"Button", BS_OWNERDRAW, "<grayline>", Row::kGrayLine},
        {"Button", BS_OWNERDRAW, "<img>", Row::kImageButton},
        // the rest of the buttons: plain push buttons with a caption become flat buttons
        {"Button", BS_PUSHBUTTON, "OK", Row::kFlatButton},
        {"Button", BS_DEFPUSHBUTTON, "<u>Mehr", Row::kFlatButton},
        {"Button", BS_PUSHBUTTON, "<foo>Bar", Row::kFlatButton},
        {"Button", BS_OWNERDRAW, "<foo>Bar", Row::kNone},
        {"Button", BS_PUSHBUTTON, "", Row::kNone},
        {"Button", BS_AUTORADIOBUTTON, "Wahl", Row::kNone},
        {"Button", BS_RADIOBUTTON, "Wahl", Row::kNone},
        {"Button", BS_GROUPBOX, "Rahmen", Row::kNone},
        {"Button", BS_PUSHBUTTON, "<check", Row::kFlatButton},
        // other classes
        {"Edit", ES_MULTILINE, "", Row::kEdit},
        {"edit", 0, "", Row::kEdit},
        {"ListBox", LBS_OWNERDRAWFIXED, "", Row::kBitmapList},
        {"ListBox", LBS_NOTIFY, "", Row::kNone},
        {"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, "", Row::kBitmapCombo},
        {"ComboBox", CBS_DROPDOWNLIST, "", Row::kNone},
        {"Static", SS_LEFT, "a", Row::kOwnerDrawStatic},
        {"Static", SS_CENTER, "a", Row::kOwnerDrawStatic},
        {"Static", SS_RIGHT | SS_NOTIFY, "a", Row::kOwnerDrawStatic},
        {"Static", SS_SIMPLE, "a", Row::kOwnerDrawStatic},
        {"Static", SS_LEFTNOWORDWRAP, "a", Row::kOwnerDrawStatic},
        {"Static", SS_BITMAP, "#209", Row::kNone},
        {"Static", SS_ICON, "#1", Row::kNone},
        {"Static", SS_BLACKFRAME, "", Row::kNone},
        {"Static", SS_ETCHEDHORZ, "", Row::kNone},
        {"syslistview32", 0, "", Row::kListView},
        {"SysMonthCal32", 0, "", Row::kNone},
        {"msctls_updown32", 0, "", Row::kNone},
    };
    // A failed expectation does not end the loop, so one run reports every wrong entry. The style
    // is printed in hex because its last digit carries the button kind.
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDialogControl(c.className, c.style, c.caption), c.row)
            << c.className << " " << std::hex << c.style << " " << c.caption;
}

// The rows whose controls the library does not hold yet: they leave their controls alone.
TEST(ConverterRows, RowsWithoutControlsStayOpenUntilRegistered)
{
    const Row open[] = {Row::kGroupList};
    // Walks the rows by number, so one added before kRowCount is checked without touching the
    // loop; if it has no factory it must be named in open.
    for (int i = 1; i < static_cast<int>(Row::kRowCount); ++i) {
        const Row row = static_cast<Row>(i);
        const bool isOpen = std::find(std::begin(open), std::end(open), row) != std::end(open);
        // Fails both ways: for a row without a factory that is not listed, and for a listed row
        // that has gained one.
        EXPECT_EQ(GetConverterFactory(row) == nullptr, isOpen) << i;
    }
    auto factory = [](HWND, DWORD, const CString&, CONVERT_CONTEXT&) { return ConvertResult::kConverted; };
    // The table is shared by the whole test program, so the built factory is kept here and put
    // back at the end; the dialog test with a line control needs it.
    const ConvertFactory built = GetConverterFactory(Row::kLine);
    RegisterConverterFactory(Row::kLine, factory);
    EXPECT_EQ(GetConverterFactory(Row::kLine), static_cast<ConvertFactory>(factory));
    RegisterConverterFactory(Row::kLine, nullptr);
    EXPECT_EQ(GetConverterFactory(Row::kLine), nullptr);
    RegisterConverterFactory(Row::kLine, built);
}

// A stand-in list view: a registered class and a list row that pairs it with column strips.
constexpr const char* kListClass = "SysListView32";
// Global because FakeList and its callback are plain functions without access to the fixture.
// SetUp clears it, so a test sees its own pairs.
std::vector<std::pair<int, int>> g_footers;  // (list id, strip id)

// Dialog creation needs a window class under this name. SetUp calls this for each test, and the
// result is ignored, so a refused repeat registration does not stop a test.
void RegisterListClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = &::DefWindowProc;
    wc.lpszClassName = kListClass;
    ::RegisterClass(&wc);
}

// Serves as the list view factory. It attaches no control object; it offers the list for pairing,
// and the callback records both ids once a strip is found, which for a strip placed after its list
// is later than this call.
ConvertResult FakeList(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    OfferListForFooter(ctx, CWnd::FromHandle(hCtrl), [](CWnd* list, CColumnWnd* strip) {
        g_footers.emplace_back(list->GetDlgCtrlID(), strip->GetDlgCtrlID());
    });
    return ConvertResult::kConverted;
}

// Prepares look tables and factories before a test creates its dialog, since the controls are
// converted while the dialog is initialised. The helpers find a control by its id; Text, Style and
// Rect ask the window itself, so they work for converted and untouched controls alike.
class ConvertedDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLookTables();
        SetThemeColor(4, RGB(1, 2, 3));  // box colour: what converted controls get as background
        // The four colours differ from one another so that a mix-up of slots shows: 5 is expected
        // as text colour, 39 and 40 as fill and text of the head box.
        SetThemeColor(5, RGB(4, 5, 6));
        SetThemeColor(39, RGB(7, 8, 9));
        SetThemeColor(40, RGB(10, 11, 12));
        // Gives id 30 the icon 7; the flat button made from control 30 must pick it up.
        SetMenuIcon(30, 7);
        dlg = std::make_unique<CNewDialog>();
        RegisterListClass();
        RegisterConverterFactory(Row::kListView, FakeList);
        g_footers.clear();
    }
    void TearDown() override
    {
        RegisterConverterFactory(Row::kListView, nullptr);
        dlg->DestroyWindow();
        ResetLookTables();
    }
    template <class T>
    T* Ctrl(int id)
    {
        // The permanent map holds windows with an attached object, so null means that the control
        // was left alone or became another type than T.
        return dynamic_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg->m_hWnd, id)));
    }
    CString Text(int id)
    {
        CString s;
        dlg->GetDlgItemText(id, s);
        return s;
    }
    DWORD Style(int id)
    {
        return static_cast<DWORD>(::GetWindowLong(::GetDlgItem(dlg->m_hWnd, id), GWL_STYLE));
    }
    CRect Rect(int id)
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(dlg->m_hWnd, id), &r);
        dlg->ScreenToClient(&r);
        return r;
    }

    std::unique_ptr<CNewDialog> dlg;
};

TEST_F(ConvertedDialog, ButtonsBecomeTheLibrarysControlsWithTheirTagsCut)
{
    const DWORD od = BS_OWNERDRAW;
    ASSERT_TRUE(dlg->CreateIndirect(DialogModel({
        Item("Button", "<html>Hallo", 10, od, 0, 0, 60, 20),
        Item("Button", "<CHECK>Ja", 11, od, 0, 22, 60, 10),
        Item("Button", "Nein", 12, BS_AUTOCHECKBOX, 0, 34, 60, 10),
        Item("Button", "Teils", 13, BS_AUTO3STATE, 0, 46, 60, 10),
        Item("Button", "<htext>sym:12Titel", 14, od, 0, 58, 60, 10),
        Item("Button", "<headwnd><b>Kopf", 15, od, 0, 70, 60, 10),
        Item("Button", "<u>Mehr", 16, BS_PUSHBUTTON, 70, 0, 50, 14),
        Item("Button", "<foo>Bar", 17, BS_PUSHBUTTON, 70, 16, 50, 14),
        Item("Button", "<foo>Bar", 18, od, 70, 32, 50, 14),
        Item("Button", "<head>Titel", 19, od, 70, 48, 50, 14),
        Item("Button", "<tab>Eins|Zwei", 20, od, 70, 64, 50, 14),
        Item("Button", "<img>", 21, od, 70, 80, 50, 14),
        Item("Button", "<cal>", 22, od, 70, 96, 50, 14),
        Item("Button", "<bluewnd>Blau", 23, od, 130, 0, 50, 14),
        Item("Button", "Wahl", 24, BS_AUTORADIOBUTTON, 130, 16, 50, 10),
        Item("Button", "Rahmen", 25, BS_GROUPBOX, 130, 30, 50, 30),
        Item("Button", "<line>", 26, od, 130, 62, 50, 2),
        Item("Button", "Speichern", 30, BS_DEFPUSHBUTTON, 130, 70, 50, 14),
    })));

    auto* page = Ctrl<CNewHtmlCtrl>(10);
    ASSERT_NE(page, nullptr);
    // The object belongs to its window and is deleted with it, so the test frees nothing.
    EXPECT_TRUE(page->m_bAutoDelete);
    EXPECT_EQ(page->m_backColor, RGB(1, 2, 3));
    EXPECT_EQ(Text(10), "Hallo");

    auto* tagged = Ctrl<CNewCheckBox>(11);
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(Text(11), "Ja");
    EXPECT_EQ(tagged->m_backColor, RGB(1, 2, 3));
    EXPECT_EQ(tagged->m_textColor, RGB(4, 5, 6));
    auto* plain = Ctrl<CNewCheckBox>(12);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Text(12), "Nein");
    // The automatic check box has turned into an owner-draw button, so the window style no longer
    // tells its kind; whether it has three states survives in m_bThreeStates.
    EXPECT_EQ(Style(12) & 0xF, BS_OWNERDRAW);
    EXPECT_FALSE(plain->m_bThreeStates);
    ASSERT_NE(Ctrl<CNewCheckBox>(13), nullptr);
    EXPECT_TRUE(Ctrl<CNewCheckBox>(13)->m_bThreeStates);

    auto* label = Ctrl<CHtmlTextCtrl>(14);
    ASSERT_NE(label, nullptr);
    // The number after "sym:" becomes the image index and is cut along with the prefix:
    // "sym:12Titel" gives 12 and leaves "Titel".
    EXPECT_EQ(label->m_nImageIndex, 12);
    EXPECT_EQ(Text(14), "Titel");
    EXPECT_EQ(label->m_backColor, RGB(1, 2, 3));

    auto* head = Ctrl<CTextWnd>(15);
    ASSERT_NE(head, nullptr);
    // A second tag behind the first counts here: headwnd picks the row, b sets bold, and both are
    // cut from the text.
    EXPECT_TRUE(head->m_bBold);
    EXPECT_EQ(Text(15), "Kopf");
    EXPECT_EQ(head->m_backColor, GetThemeColor(50));
    EXPECT_EQ(Style(15) & WS_BORDER, 0u);
    auto* blue = Ctrl<CTextWnd>(23);
    ASSERT_NE(blue, nullptr);
    // A fixed colour, not one of the slots set above: blue 255, green 220, red 192, as a COLORREF
    // keeps red in the low byte.
    EXPECT_EQ(blue->m_backColor, 0xFFDCC0u);
    EXPECT_NE(Style(23) & WS_BORDER, 0u);

    auto* link = Ctrl<CNewButtonCtrl2>(16);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->m_bLinkLook);
    EXPECT_EQ(link->m_textColor, GetThemeColor(44));
    EXPECT_EQ(Text(16), "Mehr");
    // 0xB is BS_OWNERDRAW: the former push button is now drawn by its object.
    EXPECT_EQ(Style(16) & 0xF, 0xBu);
    ASSERT_NE(Ctrl<CNewButtonCtrl2>(17), nullptr);
    EXPECT_EQ(Text(17), "<foo>Bar");  // a tag outside the table is shown
    // Same caption as control 17, but an owner-draw button without a known tag gets no object.
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg->m_hWnd, 18)), nullptr);
    EXPECT_EQ(Ctrl<CNewButtonCtrl2>(30)->m_nIconIndex, 7);

    auto* headBox = Ctrl<CNewTextCtrl>(19);
    ASSERT_NE(headBox, nullptr);
    EXPECT_EQ(headBox->m_fillColor, RGB(7, 8, 9));
    EXPECT_EQ(headBox->m_textColor, RGB(10, 11, 12));
    ASSERT_NE(Ctrl<CMyTabCtrl>(20), nullptr);
    EXPECT_EQ(Text(20), "Eins|Zwei");
    EXPECT_EQ(Ctrl<CMyTabCtrl>(20)->m_selectedTextColor, RGB(4, 5, 6));
    ASSERT_NE(Ctrl<CImagelistButton>(21), nullptr);
    // The image button ends up 32 x 32 although the dialog asked for 50 x 14.
    EXPECT_EQ(Rect(21).Size(), CSize(32, 32));
    ASSERT_NE(Ctrl<CMyBitmapButton>(22), nullptr);
    EXPECT_EQ(Text(22), "");

    // Radio buttons and group boxes keep their kind.
    for (int id : {24, 25})
        EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg->m_hWnd, id)), nullptr) << id;
    EXPECT_EQ(Style(24) & 0xF, BS_AUTORADIOBUTTON);
    EXPECT_EQ(Text(26), "");
}

TEST_F(ConvertedDialog, EditsStaticsAndListsGetTheirTreatment)
{
    // The order of the items decides the pairing. Strip 20 waits for list 21 and takes it. List 22
    // then waits for a strip but is replaced by list 23, which strip 24 takes, so 22 stays without
    // a footer.
    ASSERT_TRUE(dlg->CreateIndirect(DialogModel({
        Item("Edit", "", 10, WS_BORDER, 0, 0, 60, 20),
        Item("Edit", "", 11, WS_BORDER | ES_MULTILINE, 0, 22, 60, 20),
        Item("Static", "Name:", 12, SS_LEFT, 0, 44, 60, 10),
        Item("Static", "", 13, SS_BLACKFRAME, 0, 56, 60, 10),
        Item("Button", "<colwnd>Summe", 20, BS_OWNERDRAW, 70, 0, 100, 12),
        Item(kListClass, "", 21, WS_BORDER, 70, 20, 100, 40),
        Item(kListClass, "", 22, WS_BORDER, 70, 70, 100, 40),
        Item(kListClass, "", 23, WS_BORDER, 70, 115, 100, 20),
        Item("Button", "<colwnd>", 24, BS_OWNERDRAW, 70, 140, 100, 12),
    })));
    const CRect before = Rect(11);
    EXPECT_EQ(Rect(10).Height(), 20);
    // Both edits were created 20 high; conversion makes the multi-line one higher and leaves the
    // single-line one as it was.
    EXPECT_GT(Rect(11).Height(), 20);
    EXPECT_EQ(Rect(11), before);
    // A text static is switched to owner-draw, while the black frame falls under no row and keeps
    // its type.
    EXPECT_EQ(Style(12) & SS_TYPEMASK, SS_OWNERDRAW);
    EXPECT_EQ(Style(13) & SS_TYPEMASK, SS_BLACKFRAME);

    // A strip before its list pairs with it; of two lists before a strip only the second gets it.
    EXPECT_EQ(g_footers, (std::vector<std::pair<int, int>>{{21, 20}, {23, 24}}));
    // Here the text behind the tag goes too: "Summe" is not kept as a caption.
    EXPECT_EQ(Text(20), "");
    // The strip was placed at y = 0, above its list; pairing moves it to the list's lower edge and
    // aligns it on the left.
    EXPECT_EQ(Rect(20).top, Rect(21).bottom);
    EXPECT_EQ(Rect(20).left, Rect(21).left);
    EXPECT_EQ(Rect(24).top, Rect(23).bottom);
    EXPECT_EQ(dlg->m_nPictureListId, 23u);
}

TEST_F(ConvertedDialog, NothingIsConvertedWithTheSwitchOff)
{
    DialogControlConversion(0);
    ASSERT_TRUE(dlg->CreateIndirect(DialogModel({Item("Button", "<html>x", 10, BS_OWNERDRAW, 0, 0, 60, 20),
                                                 Item("Static", "Name:", 12, SS_LEFT, 0, 44, 60, 10)})));
    // The switch is not a member of the dialog, so it goes back on for later tests. The dialog is
    // already initialised by then and stays unconverted.
    DialogControlConversion(1);
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg->m_hWnd, 10)), nullptr);
    EXPECT_EQ(Style(12) & SS_TYPEMASK, SS_LEFT);
    EXPECT_TRUE(dlg->m_bInitialised);
}

// Converted controls delete themselves with their windows, also when the dialog goes.
TEST_F(ConvertedDialog, ConvertedControlsGoWithTheirWindows)
{
    // Control 11 is destroyed alone and control 10 together with the dialog, so both ways for a
    // converted control to end are covered.
    ASSERT_TRUE(dlg->CreateIndirect(DialogModel({Item("Button", "<text>x", 10, BS_OWNERDRAW, 0, 0, 60, 20),
                                                 Item("Button", "OK", 11, BS_PUSHBUTTON, 0, 30, 60, 14)})));
    ASSERT_NE(Ctrl<CNewTextCtrl>(10), nullptr);
    ::DestroyWindow(::GetDlgItem(dlg->m_hWnd, 11));  // a control alone
    EXPECT_EQ(::GetDlgItem(dlg->m_hWnd, 11), nullptr);
    dlg->DestroyWindow();  // the rest with the dialog (the sanitizer build would see a leak or a double
                           // delete)
    EXPECT_EQ(dlg->m_hWnd, nullptr);
}

}  // namespace
