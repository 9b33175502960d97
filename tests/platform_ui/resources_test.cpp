// The resource compiler's blobs read by the platform's loaders: the test script
// res/resources_test.rc (compiled at build time) holds one resource of every kind with id 100.
#include "TestWindows.h"
#include "platform/ui/dialog/DialogTemplate.h"

#include <QCursor>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// Handed to the raw Win32 loaders. LoadCursor with a null instance finds the standard cursors
// only, so the script's resources have to be asked for through this handle.
const HINSTANCE kInstance = AfxGetResourceHandle();

// Copies a resource by pointer and size, so zero bytes inside the blob survive. A missing resource
// gives an empty string.
std::string Bytes(WORD type, UINT id)
{
    const RESOURCE_ENTRY* e = FindResourceEntry(type, id);
    return e ? std::string(static_cast<const char*>(e->data), e->size) : std::string();
}

TEST(ResourceScript, OneIdStandsForADifferentResourceUnderEachType)
{
    // Data pointers met so far. Each type's pointer is compared with those of the types before it,
    // so two types sharing one entry for id 100 would show up.
    std::vector<const void*> seen;
    for (WORD type :
         {RT_STRING, RT_DIALOG, RT_MENU, RT_ACCELERATOR, RT_TOOLBAR, RT_BITMAP, RT_CURSOR, RT_ICON}) {
        const RESOURCE_ENTRY* e = FindResourceEntry(type, 100);
        ASSERT_NE(e, nullptr) << "type " << type;
        for (const void* other : seen) EXPECT_NE(e->data, other) << "type " << type;
        seen.push_back(e->data);
    }
    // Id 101 exists as a cursor but not as a dialog: the lookup has to match type and id together.
    EXPECT_EQ(FindResourceEntry(RT_DIALOG, 101), nullptr);
    EXPECT_EQ(FindResourceEntry(RT_CURSOR, 101)->size, 326u);  // the program's hand cursor file, whole
    // Toolbar: version 1, button size, count, the commands with 0 for a separator.
    const std::string toolbar("\1\0\20\0\17\0\3\0\310\0\0\0\311\0", 14);
    // The expected string is built with its length, 14, because the constructor taking only a
    // literal would stop at the first zero byte.
    EXPECT_EQ(Bytes(RT_TOOLBAR, 100), toolbar);
}

TEST(ResourceScript, DialogTemplateHoldsEveryControlWithTheStylesWindowsGivesIt)
{
    DIALOG_TEMPLATE_MODEL t;
    ASSERT_TRUE(LoadDialogTemplate(100, t));
    EXPECT_EQ(t.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
    EXPECT_EQ(t.exStyle, WS_EX_CONTEXTHELP);
    // Compared as one vector, so that a failure prints the whole rectangle and not a single
    // coordinate.
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{10, 20, 200, 120}));
    EXPECT_STREQ(t.caption, "Prüfung");
    EXPECT_EQ(t.menuId, 100u);
    EXPECT_TRUE(t.className.IsEmpty());
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.weight, 700);
    EXPECT_EQ(t.italic, 1);
    EXPECT_EQ(t.charset, 0);
    EXPECT_STREQ(t.faceName, "MS Shell Dlg");

    // The styles shared by every row below except the bitmap, which is spelled with WS_CHILD alone
    // because it is expected to be invisible.
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // One expected control. The id is a signed int, so an id of -1 must come out of the parser as
    // -1 and not as 65535.
    struct Expected
    {
        const char* className;
        const char* text;
        int id;
        DWORD style, exStyle;
        short x, y, cx, cy;
    };
    // In template order, since the loop below pairs rows and parsed items by index. The icon and
    // bitmap rows show how a numeric resource reference is delivered: as the text "#100".
    const Expected expected[] = {
        {"Static", "&Name:", -1, child | SS_LEFT | WS_GROUP, 0, 5, 6, 40, 8},
        {"Static", "rechts", 1001, child | SS_RIGHT | WS_GROUP | SS_NOPREFIX, 0, 5, 16, 40, 8},
        {"Static", "mitte", 1002, child | SS_CENTER, 0, 5, 26, 40, 8},
        {"Edit", "", 1003, child | ES_LEFT | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 50, 5, 100, 12},
        {"ComboBox", "", 1004, child | CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0, 50, 20, 100, 60},
        {"ListBox", "", 1005, child | LBS_NOTIFY | WS_BORDER, 0, 50, 35, 100, 30},
        {"Button", "Gruppe", 1006, child | BS_GROUPBOX, 0, 5, 70, 190, 40},
        {"Button", "Prüfen", 1007, child | BS_CHECKBOX | WS_TABSTOP, 0, 10, 80, 50, 10},
        {"Button", "Auto", 1008, child | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 60, 80, 50, 10},
        {"Button", "Eins", 1009, child | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 10, 92, 50, 10},
        {"Button", "Zwei", 1010, child | BS_AUTORADIOBUTTON | WS_TABSTOP, 0, 60, 92, 50, 10},
        {"Static", "#100", 1011, child | SS_ICON, 0, 160, 5, 0, 0},
        {"Button", "Abbrechen", IDCANCEL, child | BS_PUSHBUTTON | WS_TABSTOP, 0, 90, 100, 50, 14},
        {"Button", "OK", IDOK, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 145, 100, 50, 14},
        {"msctls_progress32", "", 1012, child | WS_BORDER, 0, 5, 50, 40, 8},
        {"Static", "#100", -1, WS_CHILD | SS_BITMAP, 0, 160, 40, 0, 0},
        {"Button", "Owner", 1014, child | BS_OWNERDRAW | WS_TABSTOP, WS_EX_NOPARENTNOTIFY, 5, 60, 40, 8},
    };
    // Fatal on purpose: the loop indexes expected[] by the parsed count and would run past the
    // array if there were more items than rows.
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (size_t i = 0; i < t.items.size(); ++i) {
        const DIALOG_ITEM_MODEL& item = t.items[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_STREQ(item.className, e.className);
        EXPECT_STREQ(item.text, e.text);
        EXPECT_EQ(item.id, e.id);
        // On failure the XOR prints just the differing bits in hex; a lost WS_TABSTOP, for
        // example, shows as 10000.
        EXPECT_EQ(item.style, e.style) << std::hex << (item.style ^ e.style);
        EXPECT_EQ(item.exStyle, e.exStyle);
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<int>{e.x, e.y, e.cx, e.cy}));
    }
}

// The parser must accept exactly one length: every shorter prefix and even one extra byte are
// refused.
TEST(ResourceScript, CutOrDamagedDialogBlobsAreRefusedWithoutReadingPastTheEnd)
{
    const std::string blob = Bytes(RT_DIALOG, 100);
    DIALOG_TEMPLATE_MODEL t;
    // The intact blob has to parse first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(ParseDialogTemplate(blob.data(), blob.size(), t));
    // Runs from the empty prefix up to the blob short of its last byte, so a cut falls inside
    // every field once.
    for (size_t n = 0; n < blob.size(); ++n) {
        // Each cut copy lies in a buffer of its own size, so a read past it is caught by the sanitizers.
        std::vector<char> cut(blob.begin(), blob.begin() + static_cast<long>(n));
        EXPECT_FALSE(ParseDialogTemplate(cut.data(), cut.size(), t)) << "cut at " << n;
    }
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 0, t));
    std::string longer = blob + '\0';
    EXPECT_FALSE(ParseDialogTemplate(longer.data(), longer.size(), t)) << "bytes after the last control";
    std::string more = blob;
    // Both bytes of the count become 0xFF, which makes it 65535 controls.
    more[16] = static_cast<char>(0xFF);  // the control count, far more than the bytes hold
    more[17] = static_cast<char>(0xFF);
    EXPECT_FALSE(ParseDialogTemplate(more.data(), more.size(), t));
    std::string other = blob;
    other[2] = 0;  // not the signature of a dialog blob
    EXPECT_FALSE(ParseDialogTemplate(other.data(), other.size(), t));
    std::string unterminated = blob;
    unterminated.back() = 'x';  // the last control's creation-data size now exceeds the blob
    EXPECT_FALSE(ParseDialogTemplate(unterminated.data(), unterminated.size(), t));
    EXPECT_FALSE(LoadDialogTemplate(101, t));
}

// Reads by position, because pop-ups have no command id to look them up by. The buffer holds 63
// characters and the terminator.
CString ItemText(HMENU m, UINT pos)
{
    char buf[64];
    ::GetMenuString(m, pos, buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

TEST(ResourceScript, LoadMenuGivesTheStructureAndFlagsOfTheScript)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(100));
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(ItemText(menu, 0), "&Datei");
    // A pop-up entry has no command id; GetMenuItemID reports that as -1.
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1));
    // For a pop-up the state carries the number of its items in the high byte: four items give
    // 0x400, and with MF_POPUP 0x410. The four are counted again on the sub-menu itself below.
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION), (4u << 8) | MF_POPUP);
    EXPECT_STREQ(ItemText(menu, 1), "&Hilfe");
    EXPECT_EQ(menu.GetMenuItemID(1), 202u);
    EXPECT_EQ(menu.GetMenuState(202, MF_BYCOMMAND), MF_HELP | MF_DISABLED);

    ASSERT_EQ(file->GetMenuItemCount(), 4u);
    EXPECT_STREQ(ItemText(*file, 0), "&Öffnen\tStrg+O");
    EXPECT_EQ(file->GetMenuItemID(0), 200u);
    EXPECT_EQ(file->GetMenuState(0, MF_BYPOSITION), MF_STRING);
    // A separator has id 0, unlike a pop-up's -1.
    EXPECT_EQ(file->GetMenuItemID(1), 0u);
    EXPECT_EQ(file->GetMenuState(1, MF_BYPOSITION), MF_SEPARATOR);
    CMenu* recent = file->GetSubMenu(2);
    ASSERT_NE(recent, nullptr);
    EXPECT_STREQ(ItemText(*file, 2), "&Zuletzt");
    EXPECT_EQ(file->GetMenuState(201, MF_BYCOMMAND), MF_GRAYED);
    ASSERT_EQ(recent->GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.GetMenuState(210, MF_BYCOMMAND), MF_CHECKED);  // found through the sub-menus
    EXPECT_EQ(recent->GetMenuState(211, MF_BYCOMMAND), MF_MENUBARBREAK);

    // A loaded menu is an ordinary one: it can be changed, and its sub-menus go with it.
    EXPECT_TRUE(recent->AppendMenu(MF_STRING, 212, "drei"));
    // CheckMenuItem returns the state before the change, or -1 for an unknown id. MF_UNCHECKED
    // therefore also proves that the item appended to the sub-menu is found from the top menu.
    EXPECT_EQ(menu.CheckMenuItem(212, MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    // The raw handle is copied beforehand, so that it can be tested after DestroyMenu without
    // going through the CMenu of the destroyed sub-menu.
    const HMENU sub = recent->m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(sub));

    EXPECT_EQ(::LoadMenu(kInstance, MAKEINTRESOURCE(101)), nullptr);
    // Read directly after the failing call, before another call can change the last error.
    EXPECT_EQ(::GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(ResourceScript, CutOrDamagedMenuBlobsGiveNoMenu)
{
    const std::string blob = Bytes(RT_MENU, 100);
    // The intact blob must give a menu, so that the null results below come from the damage. The
    // handle belongs to the test, which destroys it.
    const HMENU whole = MenuFromResource(blob.data(), blob.size());
    ASSERT_NE(whole, nullptr);
    ::DestroyMenu(whole);
    for (size_t n = 0; n < blob.size(); ++n) {
        std::vector<char> cut(blob.begin(), blob.begin() + static_cast<long>(n));
        EXPECT_EQ(MenuFromResource(cut.data(), cut.size()), nullptr) << "cut at " << n;
    }
    // Pop-ups nested deeper than any menu goes (each level opened and never ended).
    std::string deep("\0\0\0\0", 4);
    // Each pass adds a flags word of 0x10 (MF_POPUP without MF_END) and the text "p" with its
    // terminator. With the 4 header bytes that makes 4004 bytes for 1000 open levels. The explicit
    // length 4 keeps the embedded zeros.
    for (int i = 0; i < 1000; ++i) deep += std::string("\x10\0p\0", 4);
    EXPECT_EQ(MenuFromResource(deep.data(), deep.size()), nullptr);
    // Replaces the first two bytes and nothing else, so the version alone is the ground for
    // refusal.
    const std::string badVersion = std::string("\1\0", 2) + blob.substr(2);
    EXPECT_EQ(MenuFromResource(badVersion.data(), badVersion.size()), nullptr);
}

TEST(ResourceScript, AcceleratorsBitmapsAndIconsLoadFromTheScript)
{
    const HACCEL accel = ::LoadAccelerators(kInstance, MAKEINTRESOURCE(100));
    ASSERT_NE(accel, nullptr);
    // One slot more than expected: a surplus fourth entry would be copied and make the count 4
    // instead of 3.
    ACCEL entries[4]{};
    ASSERT_EQ(::CopyAcceleratorTable(accel, entries, 4), 3);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
    // With FVIRTKEY the key is a virtual-key code, which for letters is the upper-case character.
    EXPECT_EQ(entries[0].key, 'O');
    EXPECT_EQ(entries[0].cmd, 200);
    EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FSHIFT | FNOINVERT);
    EXPECT_EQ(entries[1].key, VK_DELETE);
    EXPECT_EQ(entries[2].fVirt, 0);
    // Without FVIRTKEY the key is a character code: 'Z' is 90, and 90 - 64 gives 26.
    EXPECT_EQ(entries[2].key, 'Z' - 64);  // "^Z": the character Ctrl+Z types

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(100));
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The DC's former bitmap is kept, as it must be selected again before the test's bitmaps are
    // destroyed.
    CBitmap* old = dc.SelectObject(&bitmap);
    // The pixels are chosen to expose loading mistakes: red against blue shows swapped channels,
    // and different colours in rows 0 and 1 show a picture turned upside down. A row of three
    // 24-bit pixels is 9 bytes padded to 12, so a wrong row length would spoil one of the rows.
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(10, 20, 30));
    dc.SelectObject(old);
    EXPECT_EQ(::LoadBitmap(kInstance, MAKEINTRESOURCE(101)), nullptr);
    EXPECT_EQ(::GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

    // Every load is a picture of its own: drawing on one leaves the others and later loads as
    // the resource is.
    CBitmap drawnOn, other;
    // Both are loaded before the drawing; `later` is loaded after it. Together they catch pixels
    // shared between live bitmaps as well as a changed stored copy.
    ASSERT_TRUE(drawnOn.LoadBitmap(100));
    ASSERT_TRUE(other.LoadBitmap(100));
    old = dc.SelectObject(&drawnOn);
    dc.FillSolidRect(0, 0, 3, 2, RGB(1, 2, 3));
    dc.SelectObject(&other);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    CBitmap later;
    ASSERT_TRUE(later.LoadBitmap(100));
    dc.SelectObject(&later);
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(10, 20, 30));
    // Needed before the end of the test: the three bitmaps are declared after the DC, so they are
    // destroyed first and must not be selected then.
    dc.SelectObject(old);
    // A miss must still fail, and set the error again, after successful loads of another id.
    EXPECT_EQ(::LoadBitmap(kInstance, MAKEINTRESOURCE(101)), nullptr);
    EXPECT_EQ(::GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

    const HICON icon = theTestApp().LoadIcon(100);
    QImage picture;
    ASSERT_TRUE(IconImageOf(icon, &picture));
    EXPECT_EQ(picture.size(), QSize(16, 16));
    // qRgb gives full alpha, so the comparison also requires the pixel to be opaque.
    EXPECT_EQ(picture.pixel(8, 8), qRgb(0, 0, 255));
    // Icons are shared: a second load returns the same handle, whereas each bitmap load above made
    // a new picture.
    EXPECT_EQ(theTestApp().LoadIcon(100), icon);
    EXPECT_EQ(::LoadIcon(kInstance, MAKEINTRESOURCE(101)), nullptr);
}

TEST(ResourceScript, CursorsOfTheScriptKeepTheirHotSpotAndTransparency)
{
    // test.cur: the 32-pixel entry of two, left half opaque red, right half transparent.
    const HCURSOR cursor = theTestApp().LoadCursor(100);
    QCursor qc;
    ASSERT_TRUE(CursorOf(cursor, &qc));
    EXPECT_EQ(qc.hotSpot(), QPoint(3, 4));
    QImage picture;
    // The image of a cursor is read through the icon helper, hence the cast of the handle.
    ASSERT_TRUE(IconImageOf(reinterpret_cast<HICON>(cursor), &picture));
    EXPECT_EQ(picture.size(), QSize(32, 32));
    // Column 2 lies in the left half (0 to 15) and column 20 in the right half (16 to 31); rows
    // near the bottom and the top are sampled.
    EXPECT_EQ(picture.pixel(2, 30), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(picture.pixel(20, 1)), 0);
    EXPECT_EQ(::LoadCursor(kInstance, MAKEINTRESOURCE(100)), cursor) << "one shared handle";
    EXPECT_TRUE(::DestroyCursor(cursor));
    // A null second argument asks only whether the handle still stands for a cursor.
    EXPECT_TRUE(CursorOf(cursor, nullptr)) << "a shared cursor stays";

    // The hand cursor (1 bit with a mask): transparent, black and white pixels.
    const HCURSOR hand = ::LoadCursor(kInstance, MAKEINTRESOURCE(101));
    ASSERT_TRUE(CursorOf(hand, &qc));
    EXPECT_EQ(qc.hotSpot(), QPoint(5, 0));
    ASSERT_TRUE(IconImageOf(reinterpret_cast<HICON>(hand), &picture));
    EXPECT_EQ(picture.pixel(5, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(5, 1), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(31, 31)), 0);

    EXPECT_EQ(::LoadCursor(nullptr, MAKEINTRESOURCE(101)), nullptr)
        << "without an instance: standard cursors only";
    EXPECT_EQ(::LoadCursor(kInstance, MAKEINTRESOURCE(102)), nullptr);
    EXPECT_EQ(::GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(ResourceScript, CutOrDamagedCursorFilesGiveNoCursor)
{
    // Cursor and icon files go through the same decoder; the flag says which of the two kinds the
    // caller expects.
    for (bool isCursor : {true, false}) {
        const std::string file = Bytes(isCursor ? RT_CURSOR : RT_ICON, 100);
        QImage image;
        int x = 0, y = 0;
        ASSERT_TRUE(DecodeCursorIconFile(file.data(), file.size(), isCursor, &image, &x, &y));
        // Whole and undamaged, but of the other kind: the decoder must refuse an icon file as a
        // cursor and the reverse.
        EXPECT_FALSE(DecodeCursorIconFile(file.data(), file.size(), !isCursor, &image, &x, &y));
        // Cuts at every byte up to 64, where the headers lie, then at every 97th (64, 161, 258 and
        // so on), which keeps the number of decodes small for the picture data.
        for (size_t n = 0; n < file.size(); n += (n < 64 ? 1 : 97)) {
            std::vector<char> cut(file.begin(), file.begin() + static_cast<long>(n));
            EXPECT_FALSE(DecodeCursorIconFile(cut.data(), cut.size(), isCursor, &image, &x, &y))
                << "cut at " << n;
        }
    }
    // A registered cursor whose file does not read: no handle, and the reason.
    static const char kBroken[] = "\0\0\2\0\1\0 broken";
    // The size leaves out the zero that the compiler adds to the literal.
    static const RESOURCE_ENTRY kTable[] = {{RT_CURSOR, 150u, kBroken, sizeof kBroken - 1}};
    RegisterResources(kTable, 1);
    EXPECT_EQ(::LoadCursor(kInstance, MAKEINTRESOURCE(150)), nullptr);
    // ERROR_INVALID_DATA tells a resource that was found but cannot be decoded from a missing one,
    // which gives ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(::GetLastError(), ERROR_INVALID_DATA);
    // Takes the same table and count as the registration, so that id 150 is gone for the tests
    // that follow.
    UnregisterResources(kTable, 1);
}

// WM_SETCURSOR's default handling: the parent is asked first; then, over the client area, the
// class cursor.
class CursorParent : public CWnd
{
public:
    HCURSOR own = nullptr;  // set: the parent decides the cursor over its children

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        if (!own) return CWnd::OnSetCursor(pWnd, nHitTest, message);
        ::SetCursor(own);
        // TRUE ends the handling: the child that asked must leave the cursor as it is and not set
        // its class cursor.
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CursorParent, CWnd)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

TEST(ResourceScript, TheClassCursorFromTheResourcesShowsOverItsWindowsUnlessTheParentDecides)
{
    const HCURSOR hand = theTestApp().LoadCursor(101);
    WNDCLASS wc{};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = hand;
    wc.lpszClassName = "ResourceHandClass";
    ASSERT_NE(::RegisterClass(&wc), 0);

    CursorParent top;
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr));
    CWnd link;
    ASSERT_TRUE(
        link.Create("ResourceHandClass", nullptr, WS_CHILD | WS_VISIBLE, R(10, 10, 110, 60), &top, 1));
    QWidget* w = WidgetOf(link.m_hWnd);
    QTest::mouseMove(w, QPoint(5, 5));
    QTest::mouseMove(w, QPoint(6, 6));
    // The cursor is checked twice, as the Win32 state and on the Qt widget; the hot spot (5, 0)
    // identifies the hand cursor there.
    EXPECT_EQ(::GetCursor(), hand);
    EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(w->cursor().hotSpot(), QPoint(5, 0));

    // Setting the member changes nothing yet; the next mouse move brings the WM_SETCURSOR that
    // asks the parent.
    top.own = ::LoadCursor(nullptr, IDC_CROSS);
    QTest::mouseMove(w, QPoint(7, 7));
    EXPECT_EQ(::GetCursor(), top.own);
    EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
    top.DestroyWindow();
    PumpPending();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

TEST(ResourceScript, CommandStringsSplitIntoPromptAndTip)
{
    char buf[64];
    // 17 characters of prompt, a newline and 6 of tip make 24. Each Ö counts as one, so the text
    // arrives with one byte per character.
    EXPECT_EQ(::LoadString(nullptr, 100, buf, sizeof buf), 24);
    CString prompt, tip;
    // AfxExtractSubString splits at newlines by default: part 0 is the prompt, part 1 the tip.
    ASSERT_TRUE(AfxExtractSubString(prompt, buf, 0));
    ASSERT_TRUE(AfxExtractSubString(tip, buf, 1));
    EXPECT_STREQ(prompt, "Öffnet eine Datei");
    EXPECT_STREQ(tip, "Öffnen");

    CFrameWnd* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Rahmen"));
    // Filled beforehand, so that a call which leaves the string untouched would be noticed.
    CString message = "alt";
    frame->GetMessageString(100, message);
    EXPECT_STREQ(message, "Öffnet eine Datei");
    // A string without a newline is all prompt and comes back whole.
    frame->GetMessageString(101, message);
    EXPECT_STREQ(message, "ohne Tipp");
    // The message of id 101 must not remain: for id 102 the string is emptied.
    frame->GetMessageString(102, message);
    EXPECT_STREQ(message, "");
    // The pointer must not be used after this call, since the frame deletes itself.
    frame->DestroyWindow();
    PumpPending();
}

}  // namespace
