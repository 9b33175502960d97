// The program's message box: buttons, answers, default button and image by type, the keys that
// cancel it, its growth with the text, and the front functions and UI services that run it.
#include "controls/markup/NewHtmlCtrl.h"
#include "controls/messagebox/MessageBox.h"
#include "controls/messagebox/MessageBoxIds.h"
#include "controls/messagebox/MyMessageBoxDlg.h"
#include "controls/services/WindowUiServices.h"
#include "core/files/FileError.h"
#include "platform/base/File.h"
#include "platform/base/Resources.h"
#include "platform/base/WinError.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/controls/MarkupTestSupport.h"
#include "tests/platform_ui/TestWindows.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The order of the buttons in the row, which is not the order of their numbers. The tables below
// list captions and results in the same order, so one index serves all three.
constexpr int kIds[3] = {kMessageBoxFirstButtonId, kMessageBoxSecondButtonId, kMessageBoxThirdButtonId};

// Dialog 112 as the program's script gives it: the header box over the page, three buttons below.
DIALOG_TEMPLATE_MODEL MessageBoxModel()
{
    // In dialog units. The page starts at 7, 4 and measures 260 by 38, so it ends at 267, 42; the
    // growth test maps exactly that rectangle to pixels and has to be changed along with it. The
    // buttons start below it at 44, each 54 units after the one before.
    DIALOG_TEMPLATE_MODEL t = DialogModel(
        {
            Item("Static", "", kHeaderPlaceholderId, 0, 0, 0, 274, 42),
            Item("Button", "<html>", kMessageBoxPageId, BS_OWNERDRAW, 7, 4, 260, 38),
            Item("Button", "OK", kMessageBoxFirstButtonId, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 44, 50, 14),
            Item("Button", "&Abbrechen", kMessageBoxSecondButtonId, WS_TABSTOP, 61, 44, 50, 14),
            Item("Button", "Abbrechen", kMessageBoxThirdButtonId, WS_TABSTOP, 115, 44, 50, 14),
        },
        274, 63);
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    t.caption = "Hinweis";
    return t;
}

// The model as an RT_DIALOG blob (docs/resources.md), so that the front finds dialog 112 by id.
class Blob
{
public:
    // Writes the low byte first, whatever the byte order of the machine: a WORD of 1 becomes 01
    // 00. The number of bytes comes from T, so the callers name the type instead of leaving it to
    // the argument.
    template <typename T>
    void Put(T v)
    {
        for (std::size_t i = 0; i < sizeof v; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    // The + 1 takes the closing zero along, by which a reader finds the end. An empty string is
    // thus a single zero byte.
    void Text(const CString& s)
    {
        bytes.insert(bytes.end(), s.GetString(), s.GetString() + s.GetLength() + 1);
    }
    std::vector<char> bytes;
};

// Writes the header and then one record for each item. The fields have no names or offsets and no
// padding between them, so their order and widths are all a reader has to go by: one field too
// many or too few shifts everything after it.
std::vector<char> DialogBlob(const DIALOG_TEMPLATE_MODEL& t)
{
    Blob b;
    b.Put<WORD>(1);
    b.Put<WORD>(0xFFFF);
    b.Put<DWORD>(0);
    b.Put<DWORD>(t.exStyle);
    b.Put<DWORD>(t.style);
    b.Put<WORD>(static_cast<WORD>(t.items.size()));
    // The cast keeps the bits of a negative coordinate: -1 is written as FF FF.
    for (short v : {t.x, t.y, t.cx, t.cy}) b.Put<WORD>(static_cast<WORD>(v));
    b.Put<WORD>(static_cast<WORD>(t.menuId));
    b.Text(t.className);
    b.Text(t.caption);
    b.Put<WORD>(t.pointSize);
    b.Put<WORD>(t.weight);
    b.Put<BYTE>(t.italic);
    b.Put<BYTE>(t.charset);
    b.Text(t.faceName);
    for (const DIALOG_ITEM_MODEL& item : t.items) {
        b.Put<DWORD>(0);
        b.Put<DWORD>(item.exStyle);
        b.Put<DWORD>(item.style);
        for (short v : {item.x, item.y, item.cx, item.cy}) b.Put<WORD>(static_cast<WORD>(v));
        b.Put<DWORD>(static_cast<DWORD>(item.id));
        b.Text(item.className);
        b.Text(item.text);
        b.Put<WORD>(0);
    }
    return b.bytes;
}

// Registers the model as dialog 112 while it lives (over the program's own, if it has one).
class RegisteredMessageBoxTemplate
{
public:
    RegisteredMessageBoxTemplate() : m_blob(DialogBlob(MessageBoxModel()))
    {
        // The entry points into m_blob, and the registration gets the address of the entry. Both
        // are members so that they last as long as the registration, which the destructor body
        // ends before they are destroyed.
        m_entry = {RT_DIALOG, kMessageBoxDialogId, m_blob.data(), m_blob.size()};
        RegisterResources(&m_entry, 1);
    }
    ~RegisteredMessageBoxTemplate() { UnregisterResources(&m_entry, 1); }

private:
    std::vector<char> m_blob;
    RESOURCE_ENTRY m_entry{};
};

// Holds up to 2047 characters and the closing zero; a longer text is cut off.
CString Text(HWND h)
{
    char buffer[2048] = {};
    ::GetWindowText(h, buffer, sizeof buffer);
    return buffer;
}

// A RECT is two points in a row, left with top and right with bottom, so each corner can be
// converted in place.
CRect ClientRectOf(HWND dlg, int id)
{
    CRect r;
    ::GetWindowRect(::GetDlgItem(dlg, id), &r);
    ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&r.right));
    return r;
}

// What a running box shows.
struct Shown
{
    std::vector<std::string> captions;  // of the visible buttons 2010, 2011, 2009 in that order
    std::vector<CRect> rects;
    CRect client;
    // The button Enter would press and the control with the focus are kept apart, because a box
    // could set one without the other.
    int defId = 0;
    int focusId = 0;
    CString pageText;
};

Shown Inspect(HWND dlg)
{
    Shown s;
    for (int id : kIds) {
        HWND b = ::GetDlgItem(dlg, id);
        // Hidden buttons are left out of both lists, so captions and rects stay in step, and the
        // index counts the buttons a user sees.
        if (!::IsWindowVisible(b)) continue;
        s.captions.emplace_back(Text(b).GetString());
        s.rects.push_back(ClientRectOf(dlg, id));
    }
    ::GetClientRect(dlg, &s.client);
    // DM_GETDEFID returns the id in the low word and a flag in the high word that says whether
    // there is one.
    s.defId = LOWORD(::SendMessage(dlg, DM_GETDEFID, 0, 0));
    s.focusId = ::GetDlgCtrlID(::GetFocus());
    s.pageText = Text(::GetDlgItem(dlg, kMessageBoxPageId));
    return s;
}

// Finds the box through the focus, so it works only while a direct child of the box has it. The
// tests call it first in their step and keep the handle, since the focus is elsewhere once the box
// has closed.
HWND RunningBox()
{
    return ::GetParent(::GetFocus());
}

void Click(HWND dlg, int id)
{
    QWidget* w = WidgetOf(::GetDlgItem(dlg, id));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Sends the key to the focused control and not to the dialog, so it takes the way a real key press
// takes.
void Key(Qt::Key key)
{
    QTest::keyClick(WidgetOf(::GetFocus()), key);
}

struct TypeCase
{
    UINT type;
    std::vector<std::string> captions;
    std::vector<int> results;  // of the visible buttons, in order
    int defId;
    int image;
};

// The lowest hex digit of the type chooses the buttons, the next one the image and the third the
// default button. 0x213 is thus 3 for yes, no and cancel, 0x10 for image 2 and 0x200 for the third
// button. 0x20 gives image 1 and 0x40 image 0, while 0x30 and no icon at all both give image 3.
const TypeCase kTypes[] = {
    {0x000, {"OK"}, {IDOK}, kMessageBoxFirstButtonId, 3},
    {0x021, {"OK", "&Abbrechen"}, {IDOK, IDCANCEL}, kMessageBoxFirstButtonId, 1},
    {0x024, {"Ja", "Nein"}, {IDYES, IDNO}, kMessageBoxFirstButtonId, 1},
    {0x030, {"OK"}, {IDOK}, kMessageBoxFirstButtonId, 3},
    {0x040, {"OK"}, {IDOK}, kMessageBoxFirstButtonId, 0},
    {0x121, {"OK", "&Abbrechen"}, {IDOK, IDCANCEL}, kMessageBoxSecondButtonId, 1},
    {0x023, {"Ja", "Nein", "Abbrechen"}, {IDYES, IDNO, IDCANCEL}, kMessageBoxFirstButtonId, 1},
    {0x213, {"Ja", "Nein", "Abbrechen"}, {IDYES, IDNO, IDCANCEL}, kMessageBoxThirdButtonId, 2},
};

// Runs the box modally over the model. DoModal blocks, so the step is queued first and runs inside
// the box's message loop. The step has to end the box, or this function does not return.
INT_PTR RunModel(UINT type, const CString& text, std::function<void(HWND)> step)
{
    CMyMessageBoxDlg dlg;
    dlg.InitModalIndirect(MessageBoxModel());
    // Text and type are set before DoModal, because the box fills its page and arranges its
    // buttons from them as it opens.
    dlg.m_strText = text;
    dlg.m_nType = type;
    Later([step] { step(RunningBox()); });
    return dlg.DoModal();
}

}  // namespace

TEST(MessageBoxDialog, ButtonsAnswersDefaultImageAndPlacementByType)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        // Pressing a button ends the box, so each answer needs a box of its own.
        for (std::size_t pressed = 0; pressed < c.results.size(); ++pressed) {
            Shown s;
            const INT_PTR result = RunModel(c.type, "Text", [&](HWND dlg) {
                s = Inspect(dlg);
                Click(dlg, kIds[pressed]);
            });
            EXPECT_EQ(result, c.results[pressed]) << "button " << pressed;
            // What the box shows does not depend on the button pressed later, so the first round
            // checks it for all of them.
            if (pressed) continue;
            EXPECT_EQ(s.captions, c.captions);
            EXPECT_EQ(s.defId, c.defId);
            EXPECT_EQ(s.focusId, c.defId);
            CString image;
            image.Format("<img%d><tab40>Text", c.image);
            EXPECT_EQ(s.pageText, image);
            // One row, all of the first button's width, 8 apart, centred in the client area.
            ASSERT_EQ(s.rects.size(), c.captions.size());
            for (std::size_t i = 1; i < s.rects.size(); ++i) {
                EXPECT_EQ(s.rects[i].top, s.rects[0].top);
                EXPECT_EQ(s.rects[i].Width(), s.rects[0].Width());
                EXPECT_EQ(s.rects[i].left - s.rects[i - 1].right, 8);
            }
            // An odd number of spare pixels cannot be split evenly, hence the tolerance of 1.
            EXPECT_LE(std::abs(s.rects.front().left - (s.client.right - s.rects.back().right)), 1);
        }
        // Enter answers the default button.
        const auto def = std::find(std::begin(kIds), std::end(kIds), c.defId) - std::begin(kIds);
        // The default's place among kIds is also the place of its answer. For 0x213 the third
        // button is at index 2, which gives IDCANCEL.
        EXPECT_EQ(RunModel(c.type, "Text", [](HWND) { Key(Qt::Key_Return); }), c.results[def]);
    }
}

TEST(MessageBoxDialog, EscapeAndTheCloseBoxCancelEveryType)
{
    // None of these types shows a cancel button, yet Esc and the close box must answer IDCANCEL.
    // For yes and no this differs from the Windows box, which does not let itself be closed that
    // way.
    for (UINT type : {0x000u, 0x024u, 0x040u}) {
        EXPECT_EQ(RunModel(type, "Text", [](HWND) { Key(Qt::Key_Escape); }), IDCANCEL) << type;
        // Closes the window's widget itself, as its title bar does, so no button and no key is
        // involved.
        EXPECT_EQ(RunModel(type, "Text", [](HWND dlg) { WidgetOf(dlg)->close(); }), IDCANCEL) << type;
    }
}

// The box grows by its shortfall up to 200 pixels and by 300 for any larger one.
TEST(MessageBoxDialog, GrowsWithItsTextBoundedForLongTexts)
{
    struct Size
    {
        CRect window, page, firstButton;
        int content = 0;
    };
    // Opens a box with the given number of lines, measures it while it runs and ends it with Esc.
    // The title is the first line, so the loop adds one line fewer than asked for.
    auto measure = [](int lines) {
        CString text = "<strong>Titel</strong>";
        for (int i = 1; i < lines; ++i) text += "<br>Zeile";
        Size size;
        RunModel(0, text, [&](HWND dlg) {
            ::GetWindowRect(dlg, &size.window);
            size.page = ClientRectOf(dlg, kMessageBoxPageId);
            size.firstButton = ClientRectOf(dlg, kMessageBoxFirstButtonId);
            auto* page =
                dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, kMessageBoxPageId)));
            // If the page is not the mark-up control, the height becomes -1, which the check below
            // that the content is greater than 0 catches.
            size.content = page ? page->GetContentHeight() : -1;
            Key(Qt::Key_Escape);
        });
        return size;
    };
    // One line fits the template, six need more room but stay under the limit of 200, and eighty
    // go beyond it.
    const Size one = measure(1), six = measure(6), many = measure(80);
    ASSERT_GT(six.content, 0);
    // A plain dialog of the same template, used to turn its units into pixels. Its window is
    // needed because MapDialogRect goes by the dialog's own font.
    CDialog probe;
    CRect templatePage(7, 4, 267, 42);
    ASSERT_TRUE(probe.CreateIndirect(MessageBoxModel()));
    probe.MapDialogRect(&templatePage);
    probe.DestroyWindow();
    EXPECT_EQ(one.page.Height(), templatePage.Height());  // a short text keeps the template's size

    // One amount for three things: the page gets taller by it, the window grows by it and the
    // button row moves down by it. If they differed, the text would run under the buttons or leave
    // a gap.
    const int grown = six.page.Height() - one.page.Height();
    EXPECT_GT(grown, 0);
    EXPECT_LE(grown, 200);
    EXPECT_EQ(six.window.Height() - one.window.Height(), grown);
    EXPECT_EQ(six.firstButton.top - one.firstButton.top, grown);
    // Both are centred where they open, whatever their height.
    EXPECT_EQ(six.window.left, one.window.left);
    // Half of an odd growth is not a whole pixel, so the centres may differ by 1.
    EXPECT_LE(std::abs(six.window.CenterPoint().y - one.window.CenterPoint().y), 1);
    EXPECT_EQ(six.window.Width(), one.window.Width());
    // The content counts as at least 40 high and gets 20 on top. A content of 90 therefore needs a
    // page of 110, and one of 30 needs 60.
    EXPECT_GE(six.page.Height(), std::max(six.content, 40) + 20);

    // From a shortfall of more than 200 on, the growth is fixed at 300, however long the text is.
    EXPECT_EQ(many.page.Height() - one.page.Height(), 300);
    EXPECT_EQ(many.firstButton.top - one.firstButton.top, 300);
}

// A bold title and a second line, both right of the image at the same column; the picture of the
// box is kept in the build folder.
TEST(MessageBoxDialog, RendersBoldTitleAndSecondLineAtOneColumn)
{
    CMyMessageBoxDlg dlg;
    dlg.m_strText = "<strong>Datei gespeichert</strong><br>Die Liste steht jetzt im Ordner Export.";
    dlg.m_nType = MB_ICONINFORMATION;
    // Created without a modal loop, so the test can draw the box straight away and has to destroy
    // it itself.
    ASSERT_TRUE(dlg.CreateIndirect(MessageBoxModel()));
    auto* page =
        dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, kMessageBoxPageId)));
    ASSERT_NE(page, nullptr);
    CMarkupLayout layout;
    // Draws the box and keeps the pieces into which the page broke its text, with their places and
    // weights. The checks below work on these and not on pixels.
    const QImage image = RenderLaidOut(dlg.m_hWnd, *page, layout);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("message_box.png"))));

    const CMarkupPiece* title = nullptr;
    const CMarkupPiece* second = nullptr;
    for (const CMarkupPiece& p : layout) {
        // Only words are compared by their text. Each is recognised by its beginning: "Datei"
        // opens the title and "Die" the second line.
        if (p.kind != MarkupPieceKind::Word) continue;
        if (p.text.Find("Datei") == 0) title = &p;
        if (p.text.Find("Die") == 0) second = &p;
    }
    ASSERT_TRUE(title && second);
    EXPECT_EQ(title->weight, 700);
    EXPECT_LT(second->weight, 700);
    EXPECT_EQ(title->rect.left, second->rect.left);
    EXPECT_GT(second->rect.top, title->rect.top);
    // The text of both lines starts behind the tab at 40, which leaves the image its room.
    EXPECT_GE(title->rect.left, 40);
    dlg.DestroyWindow();
}

namespace {

// The front and the installed UI services over dialog 112 found by id; the system's box must not
// be used.
class MessageBoxFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Takes the services in force out and remembers them before the window services go in, so
        // that TearDown can restore them.
        previous = SetUiServices(nullptr);
        InstallWindowUiServices();
        // Counts any use of the system's box and answers it at once, so a wrong turn shows up as a
        // failed count in TearDown and not as a box waiting for a user.
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest&) {
            ++systemBoxes;
            return IDOK;
        });
    }
    void TearDown() override
    {
        platform::ui::SetMessageBoxHook(nullptr);
        // If the recording services were in force before, null is handed over in place of their
        // address; other services are put back as they were.
        SetUiServices(previous == &GetRecordingUiServices() ? nullptr : previous);
        EXPECT_EQ(systemBoxes, 0);
    }
    // Runs show; the box's page text is read and then the button pressed.
    int Answer(const std::function<int()>& show, int pressId, CString* pageText = nullptr)
    {
        // Everything is captured by value, since the step runs later, inside show. The page text
        // is read before the click, because the click ends the box.
        Later([=] {
            HWND dlg = RunningBox();
            if (pageText) *pageText = Text(::GetDlgItem(dlg, kMessageBoxPageId));
            Click(dlg, pressId);
        });
        return show();
    }
    // A member, so dialog 112 is registered before SetUp runs and stays so until after TearDown.
    RegisteredMessageBoxTemplate templ;
    CUiServices* previous = nullptr;
    int systemBoxes = 0;
};

}  // namespace

TEST_F(MessageBoxFront, ShowMessageBoxAndItsStringIdRunTheProgramsBox)
{
    CString page;
    EXPECT_EQ(Answer([] { return ShowMessageBox("<strong>Frage</strong><br>Weiter?", 0x24); },
                     kMessageBoxSecondButtonId, &page),
              IDNO);
    // The box puts the image and a tab in front and a tab after each line break, so every line
    // starts at the same column.
    EXPECT_EQ(page, "<img1><tab40><strong>Frage</strong><br><tab40>Weiter?");
    EXPECT_EQ(
        Answer([] { return ShowMessageBoxId(kIdsNo, MB_ICONINFORMATION); }, kMessageBoxFirstButtonId, &page),
        IDOK);
    EXPECT_EQ(page, "<img0><tab40>Nein");
    // There is no string with the id 1. The box still opens, with the image and an empty text.
    EXPECT_EQ(Answer([] { return ShowMessageBoxId(1, 0); }, kMessageBoxFirstButtonId, &page), IDOK);
    EXPECT_EQ(page, "<img3><tab40>");
    // The same box reached through the UI services. Type 0x21 has OK and cancel, so the second
    // button answers IDCANCEL.
    EXPECT_EQ(
        Answer([] { return GetUiServices().ShowMessageBox("Hinweis", 0x21); }, kMessageBoxSecondButtonId),
        IDCANCEL);
}

TEST_F(MessageBoxFront, FileErrorBoxShowsTheReasonAndNumberOfTheLastError)
{
    // Errors 5 and 14 have a reason of their own. Number 32 has none here: the reason stays empty
    // and the line starts with the space before the bracket, but the number is still shown.
    struct
    {
        DWORD error;
        const char* lastLine;
    } const cases[] = {
        {5, "<br><tab40><br><tab40>Zugriff verweigert (Fehler Nr.5)"},
        {14, "<br><tab40><br><tab40>Zugriff hinter Dateiende (Fehler Nr.14)"},
        {32, "<br><tab40><br><tab40> (Fehler Nr.32)"},
    };
    for (const auto& c : cases) {
        CString page;
        Answer(
            [&] {
                // Set inside the call, directly before it is read, because queuing the step could
                // change the last error in between.
                SetLastError(c.error);
                ShowLastFileError("/daten/liste.dat");
                return 0;
            },
            kMessageBoxFirstButtonId, &page);
        EXPECT_EQ(page.Find("<img3><tab40><strong>Dateifehler</strong><br><tab40>"), 0) << c.error;
        EXPECT_NE(page.Find("<br><tab40>/daten/liste.dat<br>"), -1) << c.error;
        // Only the end of the page is compared: the tail starts as many characters before the end
        // as the expected line has.
        const int tail = page.GetLength() - static_cast<int>(std::strlen(c.lastLine));
        EXPECT_EQ(page.Mid(tail), c.lastLine) << c.error;
    }

    // A failed open of a missing file.
    const CString missing =
        QDir::temp().filePath(QStringLiteral("quendal_kein_solches.dat")).toLocal8Bit().constData();
    CString page;
    Answer(
        [&] {
            // Here the failed open sets the last error itself. The box has to be asked for right
            // afterwards, before another system call replaces the number.
            CFile file;
            EXPECT_FALSE(file.Open(missing, CFile::modeRead));
            ShowLastFileError(missing);
            return 0;
        },
        kMessageBoxFirstButtonId, &page);
    EXPECT_NE(page.Find("Datei nicht gefunden (Fehler Nr.2)"), -1);
}

namespace {

// The box over its real template, converted as the program shows it.
struct ProgramMessageBox : ::testing::Test
{
    void SetUp() override
    {
        // The same exchange of services as in MessageBoxFront, but with no template registered
        // over the program's dialog 112 and no hook on the system's box.
        previous = SetUiServices(nullptr);
        InstallWindowUiServices();
    }
    void TearDown() override { SetUiServices(previous == &GetRecordingUiServices() ? nullptr : previous); }
    CUiServices* previous = nullptr;
};

}  // namespace

// Enter answers the default button of every type, the default keeps the owner-drawn look of the
// other buttons, and the buttons of every type are those of the standard box.
TEST_F(ProgramMessageBox, EveryTypeShowsTheStandardButtonsAndEnterAnswersItsDefault)
{
    struct Case
    {
        UINT type;
        std::vector<std::string> captions;
        std::vector<int> results;
        int def;  // index of the default among the shown buttons
    } const cases[] = {
        {MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "&Abbrechen"}, {IDOK, IDCANCEL}, 1},
        {MB_YESNO | MB_DEFBUTTON2, {"Ja", "Nein"}, {IDYES, IDNO}, 1},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {"Ja", "Nein", "Abbrechen"}, {IDYES, IDNO, IDCANCEL}, 2},
        {MB_RETRYCANCEL, {"&Wiederholen", "&Abbrechen"}, {IDRETRY, IDCANCEL}, 0},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {"&Wiederholen", "&Abbrechen"}, {IDRETRY, IDCANCEL}, 1},
        {MB_ABORTRETRYIGNORE, {"&Abbrechen", "&Wiederholen", "&Ignorieren"}, {IDABORT, IDRETRY, IDIGNORE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        Shown s;
        std::vector<DWORD> types;
        // The step works on locals by reference. They are still alive when it runs, since
        // ShowMessageBox does not return before the box has ended.
        Later([&] {
            HWND dlg = RunningBox();
            s = Inspect(dlg);
            // The kind of a button is a value under BS_TYPEMASK and not a flag. Turning the
            // default into BS_DEFPUSHBUTTON would therefore replace BS_OWNERDRAW, and the
            // comparison below would fail.
            for (int id : kIds)
                if (::IsWindowVisible(::GetDlgItem(dlg, id)))
                    types.push_back(static_cast<DWORD>(::GetWindowLong(::GetDlgItem(dlg, id), GWL_STYLE)) &
                                    BS_TYPEMASK);
            Key(Qt::Key_Return);
        });
        // Enter must give the answer of the default button. For retry and cancel with the second
        // as default, index 1 gives IDCANCEL.
        EXPECT_EQ(ShowMessageBox("Text", c.type), c.results[static_cast<size_t>(c.def)]);
        EXPECT_EQ(s.captions, c.captions);
        EXPECT_EQ(types, std::vector<DWORD>(c.captions.size(), DWORD(BS_OWNERDRAW)));
        ASSERT_EQ(s.rects.size(), c.captions.size());
    }
}

namespace {

// Null if the page's window belongs to no permanent C++ object or to one of another class. The
// callers check for that before they use it.
CNewHtmlCtrl* PageOf(HWND dlg)
{
    return dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, kMessageBoxPageId)));
}

// A title and the lines 1 to n, one a line, as the box naming refused lines shows them.
CString NumberedLines(int n)
{
    CString text = "<strong>Nicht gelesen</strong>";
    for (int i = 1; i <= n; ++i) {
        CString line;
        line.Format("<br>Zeile %d", i);
        text += line;
    }
    return text;
}

}  // namespace

// The text of a box is no stop for the arrows and no button for Enter: in a one-button box the
// arrows leave the focus (and the picture) on "OK", also beside a text that scrolls, and Enter
// answers it, also after a click on the text; with more buttons the arrows move among them only.
TEST_F(ProgramMessageBox, TheArrowsMoveAmongTheButtonsOnlyAndEnterAnswersTheBox)
{
    // The arrows wrap round at both ends of the row. With two buttons, Down twice goes from the
    // first to the second and back to the first; with three, Left from the first lands on the
    // third. In the click case no arrow is pressed and the text itself holds the focus, but Enter
    // must still answer OK.
    struct Case
    {
        const char* what;
        UINT type;
        CString text;
        std::vector<Qt::Key> keys;
        bool clickText;
        int focusId;  // after the keys
        int result;   // of Enter then
    } const cases[] = {
        {"one button, Down", MB_OK, "Text", {Qt::Key_Down}, false, kMessageBoxFirstButtonId, IDOK},
        {"one button, every arrow",
         MB_ICONINFORMATION,
         "<strong>Gespeichert</strong><br>Die Liste steht im Ordner.",
         {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left},
         false,
         kMessageBoxFirstButtonId,
         IDOK},
        {"one button beside a long text",
         MB_ICONINFORMATION,
         NumberedLines(60),
         {Qt::Key_Down, Qt::Key_Up},
         false,
         kMessageBoxFirstButtonId,
         IDOK},
        {"a click on the text", MB_OK, "Text", {}, true, kMessageBoxPageId, IDOK},
        {"two buttons, Right",
         MB_OKCANCEL,
         "Text",
         {Qt::Key_Right},
         false,
         kMessageBoxSecondButtonId,
         IDCANCEL},
        {"two buttons, Down twice",
         MB_OKCANCEL,
         "Text",
         {Qt::Key_Down, Qt::Key_Down},
         false,
         kMessageBoxFirstButtonId,
         IDOK},
        {"three buttons, Left",
         MB_YESNOCANCEL,
         "Text",
         {Qt::Key_Left},
         false,
         kMessageBoxThirdButtonId,
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int focusId = 0;
        QImage before, after;
        Later([&] {
            HWND dlg = RunningBox();
            // Taken before the click and the keys, as the picture to compare with once they are
            // done.
            before = Render(dlg);
            if (c.clickText) Click(dlg, kMessageBoxPageId);
            for (Qt::Key key : c.keys) Key(key);
            focusId = ::GetDlgCtrlID(::GetFocus());
            after = Render(dlg);
            Key(Qt::Key_Return);
            // If Enter did not end the box, this does, so that a failure is reported and
            // ShowMessageBox does not wait for ever.
            EndIfLeftOpen(dlg, "the box after Enter");
        });
        EXPECT_EQ(ShowMessageBox(c.text, c.type), c.result);
        EXPECT_EQ(focusId, c.focusId);
        // With the focus back on the first button the box must look as it did at the start. Beside
        // the long text this also shows that the arrows did not scroll it.
        if (c.focusId == kMessageBoxFirstButtonId && !c.keys.empty()) EXPECT_TRUE(before == after);
        if (c.type == MB_ICONINFORMATION && c.keys.size() == 4)
            EXPECT_TRUE(after.save(QDir::current().filePath(QStringLiteral("message_box_after_arrows.png"))));
    }
}

// A text longer than the box is read by keys: Tab reaches it (its focus shows), the arrows move
// it by a line, Page Up/Down by a page, Home/End to its ends; the wheel moves it by three lines
// and a click in the track by a page. Enter still answers the box.
TEST_F(ProgramMessageBox, ALongTextScrollsByKeysTheWheelAndTheTrack)
{
    // One action on the page and a formula for the position it must lead to. The steps build on
    // each other, each starting where the one before left the text.
    struct Step
    {
        const char* what;
        std::function<void(CNewHtmlCtrl&)> act;
        std::function<int(int line, int page, int max)> expected;  // the scroll position after it
    };
    // Makes an action that presses the key on whatever has the focus. The page it is given is not
    // used, as the focus is on it already.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](CNewHtmlCtrl&) { QTest::keyClick(WidgetOf(::GetFocus()), k, m); };
    };
    // A delta of 120 is one notch of the wheel, negative for down. The point lies in the left
    // third at half height, well away from the scroll bar on the right.
    auto wheel = [](int delta) {
        return [delta](CNewHtmlCtrl& page) {
            QWidget* w = WidgetOf(page.m_hWnd);
            const QPointF at(w->width() / 3, w->height() / 2);
            QWheelEvent notch(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &notch);
        };
    };
    // Clicks two pixels into the part of the track below the thumb. The step before has brought
    // the text back to the top, so one page down leads exactly to one page.
    auto track = [](CNewHtmlCtrl& page) {
        QScrollBar* bar = WidgetOf(page.m_hWnd)->findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        const QRect below = ScrollBarPart(bar, QStyle::SC_ScrollBarAddPage);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(below.center().x(), below.top() + 2));
    };
    // Traced from the top: Down gives one line, Page Down adds a page, Up takes the line away
    // again and leaves one page, Page Up returns to 0. From there the ends, the wheel and the
    // track are tried, each pair coming back to 0.
    const std::vector<Step> steps = {
        {"Down", key(Qt::Key_Down), [](int line, int, int) { return line; }},
        {"Page Down", key(Qt::Key_PageDown), [](int line, int page, int) { return line + page; }},
        {"Up", key(Qt::Key_Up), [](int, int page, int) { return page; }},
        {"Page Up", key(Qt::Key_PageUp), [](int, int, int) { return 0; }},
        {"End", key(Qt::Key_End), [](int, int, int max) { return max; }},
        {"Home", key(Qt::Key_Home), [](int, int, int) { return 0; }},
        {"Ctrl+End", key(Qt::Key_End, Qt::ControlModifier), [](int, int, int max) { return max; }},
        {"Ctrl+Home", key(Qt::Key_Home, Qt::ControlModifier), [](int, int, int) { return 0; }},
        {"wheel down", wheel(-120), [](int line, int, int) { return 3 * line; }},
        {"wheel up", wheel(120), [](int, int, int) { return 0; }},
        {"a click in the track", track, [](int, int page, int) { return page; }},
    };
    // Faults are gathered while the box runs and reported after it has closed, so that none of
    // them keeps the step from ending the box.
    std::vector<std::string> faults;
    bool tabReachedText = false, focusShows = false, lastLineShown = false;
    Later([&] {
        HWND dlg = RunningBox();
        CNewHtmlCtrl* page = PageOf(dlg);
        if (!page) {
            faults.push_back("no mark-up page");
            // Without a page there is nothing to scroll, but the box must still be closed or
            // ShowMessageBox would not return.
            Key(Qt::Key_Escape);
            return;
        }
        // Drawn before Tab, so that the difference afterwards is the focus mark on the text.
        const QImage unfocused = Render(page->m_hWnd);
        Key(Qt::Key_Tab);
        tabReachedText = ::GetFocus() == page->m_hWnd;
        focusShows = Render(page->m_hWnd) != unfocused;
        CRect client;
        page->GetClientRect(&client);
        // Where the last line stands on the page, from a fresh layout (it shows the top).
        CMarkupLayout layout;
        // Lends the page a layout to fill. Marking the current one invalid makes the next drawing
        // lay the text out again and record its pieces.
        page->m_pLayout = &layout;
        page->m_bLayoutValid = FALSE;
        page->Invalidate();
        Render(page->m_hWnd);
        // The layout is a local of this step, so the page must let go of it before it goes out of
        // scope.
        page->m_pLayout = nullptr;
        CRect last;
        for (const CMarkupPiece& p : layout)
            if (p.kind == MarkupPieceKind::Word && p.text == "270") last = p.rect;
        if (last.IsRectEmpty()) faults.push_back("the last line was not laid out");
        // A page step is the visible height less one line, so the line last read stays in sight.
        // With 200 pixels and lines of 16 it would be 184.
        const int line = page->m_nLineStep, pageStep = client.Height() - line, max = page->m_nScrollMax;
        // Page Down is pressed one line below the top. A shorter text would stop at its end there,
        // and the expected line + page would be wrong.
        if (max <= pageStep + line) faults.push_back("the text is not longer than two pages");
        for (const Step& s : steps) {
            // If the focus has left the text, the remaining keys would work on another control and
            // their results would mean nothing.
            if (::GetFocus() != page->m_hWnd) break;
            s.act(*page);
            const int want = s.expected(line, pageStep, max);
            // The page keeps its own position and the scroll bar another; the two have to agree
            // after every step.
            if (page->m_nScrollPos != want || page->GetScrollPos(SB_VERT) != want)
                faults.push_back(std::string(s.what) + ": at " + std::to_string(page->m_nScrollPos) +
                                 ", bar at " + std::to_string(page->GetScrollPos(SB_VERT)) + ", not " +
                                 std::to_string(want));
            if (std::string(s.what) == "End") {
                // The last line shows at the bottom of the picture.
                lastLineShown =
                    last.bottom <= page->m_nScrollPos + client.Height() && last.top >= page->m_nScrollPos;
                EXPECT_TRUE(
                    Render(dlg).save(QDir::current().filePath(QStringLiteral("message_box_long_end.png"))));
            }
        }
        // Pressed with the focus still on the text, which must not keep Enter for itself.
        Key(Qt::Key_Return);
        EndIfLeftOpen(dlg, "the box after Enter");
    });
    EXPECT_EQ(ShowMessageBox(NumberedLines(270), MB_ICONINFORMATION), IDOK);
    EXPECT_TRUE(tabReachedText);
    EXPECT_TRUE(focusShows);
    EXPECT_TRUE(lastLineShown);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The long box opens with the focus on its buttons: the keys no button uses (Page Up/Down,
// Home/End, also with Ctrl) scroll the text from there, and the focus stays on the button they
// were pressed on; the arrows still move among the buttons and leave the text where it is.
TEST_F(ProgramMessageBox, TheKeysNoButtonUsesScrollALongTextFromTheButtons)
{
    // Like the steps of the test before, but the formula also gets the position before the key,
    // for the arrows that must not change it, and each step names the button that has the focus
    // afterwards.
    struct Step
    {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<int(int page, int max, int before)> expected;  // the scroll position after it
        int focusId;
    };
    // The order matters. Right moves the focus to the second button, so Page Up, Ctrl+Home and End
    // are tried from there; Down wraps round to the first button for the last step. Page Up
    // follows Ctrl+End and therefore leads to max - page.
    const std::vector<Step> steps = {
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, [](int page, int, int) { return page; },
         kMessageBoxFirstButtonId},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, [](int, int max, int) { return max; },
         kMessageBoxFirstButtonId},
        {"Right", Qt::Key_Right, Qt::NoModifier, [](int, int, int before) { return before; },
         kMessageBoxSecondButtonId},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, [](int page, int max, int) { return max - page; },
         kMessageBoxSecondButtonId},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, [](int, int, int) { return 0; },
         kMessageBoxSecondButtonId},
        {"End", Qt::Key_End, Qt::NoModifier, [](int, int max, int) { return max; }, kMessageBoxSecondButtonId},
        {"Down", Qt::Key_Down, Qt::NoModifier, [](int, int, int before) { return before; },
         kMessageBoxFirstButtonId},
        {"Home", Qt::Key_Home, Qt::NoModifier, [](int, int, int) { return 0; }, kMessageBoxFirstButtonId},
    };
    std::vector<std::string> faults;
    int openedOn = 0;
    Later([&] {
        HWND dlg = RunningBox();
        CNewHtmlCtrl* page = PageOf(dlg);
        // Read before the first key, which is the only moment that shows where the box opened.
        openedOn = ::GetDlgCtrlID(::GetFocus());
        if (!page) {
            faults.push_back("no mark-up page");
            Key(Qt::Key_Escape);
            return;
        }
        Render(dlg);  // lays the text out
        CRect client;
        page->GetClientRect(&client);
        // The greatest scroll position is known only once the text has been laid out, so the box
        // has to be drawn before this line.
        const int pageStep = client.Height() - page->m_nLineStep, max = page->m_nScrollMax;
        // One page is enough here, since Page Down starts at the very top.
        if (max <= pageStep) faults.push_back("the text is not longer than a page");
        for (const Step& s : steps) {
            const int before = page->m_nScrollPos;
            // Goes to the button that has the focus, not to the text, so the box itself has to
            // pass the key on to the page.
            QTest::keyClick(WidgetOf(::GetFocus()), s.key, s.modifiers);
            const int want = s.expected(pageStep, max, before);
            if (page->m_nScrollPos != want || page->GetScrollPos(SB_VERT) != want)
                faults.push_back(std::string(s.what) + ": at " + std::to_string(page->m_nScrollPos) + ", bar at " +
                                 std::to_string(page->GetScrollPos(SB_VERT)) + ", not " + std::to_string(want));
            if (::GetDlgCtrlID(::GetFocus()) != s.focusId)
                faults.push_back(std::string(s.what) + ": the focus went to " +
                                 std::to_string(::GetDlgCtrlID(::GetFocus())));
            if (std::string(s.what) == "Ctrl+End")
                EXPECT_TRUE(
                    Render(dlg).save(QDir::current().filePath(QStringLiteral("message_box_end_from_button.png"))));
        }
        // The first button has the focus again by now and Enter would answer OK. Esc gives
        // IDCANCEL, which shows that the scrolling has not taken this key away either.
        Key(Qt::Key_Escape);
        EndIfLeftOpen(dlg, "the box after Escape");
    });
    EXPECT_EQ(ShowMessageBox(NumberedLines(270), MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(openedOn, kMessageBoxFirstButtonId);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}
