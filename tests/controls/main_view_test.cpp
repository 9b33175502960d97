// The main view base: proportional scaling of its controls, what it does differently from a
// dialog, and how it behaves inside its host.
#include "controls/converter/DialogConverter.h"
#include "controls/look/LookTables.h"
#include "controls/mainview/MainChildDlg.h"
#include "core/lang/LanguageTable.h"
#include "core/text/Look.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/platform_ui/TestWindows.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Leaves nID as LAYOUT_ENTRY constructs it. ScaleLayoutRect is tested without an id, and a test
// that writes an entry into a view sets nID itself.
LAYOUT_ENTRY Entry(int l, int t, int r, int b, bool combo = false, bool picture = false)
{
    LAYOUT_ENTRY e;
    e.rect = {l, t, r, b};
    e.bCombo = combo;
    e.bPicture = picture;
    return e;
}

// Left and top, then width and height, are each multiplied by the new size and divided by the
// recorded one. For 10, 10, 110, 30 in a view of 200x100 that becomes 400x200, left is 10 * 400 /
// 200 = 20 and the width 100 * 2 = 200, so right is 220; the height of 20 becomes 40, so bottom is
// 60.
TEST(LayoutScaling, ControlsFollowTheRatioOfTheRecordedSize)
{
    struct Case
    {
        const char* what;
        LAYOUT_ENTRY view, control;
        int cx, cy;
        CRect expected;
    };
    const LAYOUT_ENTRY view = Entry(0, 0, 200, 100);
    // The combo keeps its height of 20, so its bottom is 20 + 20 = 40 instead of 60. The picture
    // keeps both extents: 20 + 100 = 120 and 20 + 20 = 40. In the truncation case 10 * 200 / 300
    // gives 6 for the edge and 6 for the width, so right is 12, where scaling the right edge of 20
    // directly would give 13.
    const Case cases[] = {
        {"twice the size", view, Entry(10, 10, 110, 30), 400, 200, CRect(20, 20, 220, 60)},
        {"half the size", view, Entry(10, 10, 110, 30), 100, 50, CRect(5, 5, 55, 15)},
        {"only wider", view, Entry(10, 10, 110, 30), 400, 100, CRect(20, 10, 220, 30)},
        {"a combo keeps its height", view, Entry(10, 10, 110, 30, true), 400, 200, CRect(20, 20, 220, 40)},
        {"a picture only moves", view, Entry(10, 10, 110, 30, false, true), 400, 200, CRect(20, 20, 120, 40)},
        // Width and height are scaled themselves, not taken from the scaled right and bottom.
        {"truncated toward zero", Entry(0, 0, 300, 300), Entry(10, 10, 20, 20), 200, 200,
         CRect(6, 6, 12, 12)},
        {"at the origin", view, Entry(0, 0, 200, 100), 333, 77, CRect(0, 0, 333, 77)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRect out;
        // A refusal ends the test here, because out would hold no result worth comparing.
        ASSERT_TRUE(ScaleLayoutRect(c.view, c.control, c.cx, c.cy, out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(LayoutScaling, NoSizeNowOrRecordedMovesNothing)
{
    struct Case
    {
        LAYOUT_ENTRY view;
        int cx, cy;
    };
    // Four different values, so that a write to a single coordinate already shows in the
    // comparison.
    const CRect untouched(1, 2, 3, 4);
    // The first three cases have no usable size now: no width, no height, both negative. The last
    // two have a recorded width or height of 0, which would be the divisor.
    for (const Case& c : {Case{Entry(0, 0, 200, 100), 0, 100}, Case{Entry(0, 0, 200, 100), 200, 0},
                          Case{Entry(0, 0, 200, 100), -5, -5}, Case{Entry(0, 0, 0, 100), 200, 100},
                          Case{Entry(0, 0, 200, 0), 200, 100}}) {
        CRect out = untouched;
        EXPECT_FALSE(ScaleLayoutRect(c.view, Entry(10, 10, 20, 20), c.cx, c.cy, out)) << c.cx << "x" << c.cy;
        EXPECT_EQ(out, untouched);
    }
}

// A top-level window that hosts views as its children, as the child frame does.
class ViewHost : public ::testing::Test
{
protected:
    // The look tables are shared by the whole process, so they are reset before a test as well as
    // after it. If creating the host fails here, the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        ResetLookTables();
        ASSERT_TRUE(host.CreateIndirect(DialogModel({}, 400, 300), nullptr));
    }
    void TearDown() override
    {
        // The view has to go before the host: DestroyView works on the view's own window, and
        // destroying the host takes its child windows along. DestroyView also ends the C++ object,
        // so a test that has destroyed its view itself must have set this pointer to null.
        if (view) view->DestroyView();
        host.DestroyWindow();
        ResetLookTables();
    }
    static DIALOG_TEMPLATE_MODEL ChildModel(std::vector<DIALOG_ITEM_MODEL> items, short cx = 200,
                                            short cy = 100)
    {
        DIALOG_TEMPLATE_MODEL t = DialogModel(std::move(items), cx, cy);
        // Replaces the whole style instead of adding to it, so that no top-level style from
        // DialogModel is left beside WS_CHILD.
        t.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
        return t;
    }
    template <class View = CMainChildDlg>
    View* Make(std::vector<DIALOG_ITEM_MODEL> items, short cx = 200, short cy = 100)
    {
        // Made on the heap because DestroyView deletes the object. The fixture keeps one pointer,
        // so a test that makes several views in turn has to destroy each one before the next.
        auto* v = new View;
        // A model in memory has no resource id, so the id is given by hand. It must be there
        // before the window is created, since the first layout entry is recorded under it.
        v->m_nTemplateId = 300;
        view = v;
        // ASSERT_TRUE would return without a value and so cannot be used in a function that
        // returns the view. A failed creation is noted and the test goes on.
        EXPECT_TRUE(v->CreateIndirect(ChildModel(std::move(items), cx, cy), &host));
        return v;
    }
    // The control's box in client coordinates of the view, the same coordinates the layout entries
    // use. An id of 0 is allowed and finds the control that was given no id.
    CRect Rect(int id) const
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(view->m_hWnd, id), &r);
        view->ScreenToClient(&r);
        return r;
    }
    CSize Client() const
    {
        CRect c;
        view->GetClientRect(&c);
        return c.Size();
    }
    // Sets the window size, while the tests pass multiples of the client size. That fits because
    // ChildModel gives the view neither border nor caption, so both sizes are equal.
    void Resize(int cx, int cy) { view->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE); }
    CDialog host;
    CMainChildDlg* view = nullptr;
};

constexpr int kText = 10, kCombo = 11, kPicture = 12;

TEST_F(ViewHost, ControlsScaleFromTheRecordedLayout)
{
    // Five controls, one of them with the id 0. That one gets no entry, so the table holds the
    // view and four controls: 1 + 4 = 5.
    Make({Item("Static", "Text", kText, SS_LEFT, 5, 5, 50, 10),
          Item("ComboBox", "", kCombo, CBS_DROPDOWNLIST | WS_VSCROLL, 5, 20, 60, 50),
          Item("Static", "", kPicture, SS_BITMAP, 80, 5, 20, 20),
          Item("Static", "ohne Id", 0, SS_LEFT, 5, 40, 30, 8),
          Item("Static", "", kHeaderPlaceholderId, SS_LEFT, 100, 40, 60, 30)});
    const CSize size = Client();
    // The view itself, then every child with an id, in window order.
    ASSERT_EQ(view->m_nLayoutCount, 5);
    EXPECT_EQ(view->m_layout[0].nID, 300u);
    EXPECT_EQ(CRect(view->m_layout[0].rect), CRect(CPoint(0, 0), size));
    const UINT order[] = {kText, kCombo, kPicture, kHeaderPlaceholderId};
    // Entry 0 belongs to the view, which is why the first control is found at 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(view->FindLayoutEntry(order[i]), i + 1);
    // Looking for 0 must find nothing, although a control with that id exists in the window.
    EXPECT_EQ(view->FindLayoutEntry(0), -1);
    LAYOUT_ENTRY e;
    ASSERT_TRUE(view->GetLayoutEntry(kCombo, e));
    // The two flags decide how ScaleLayoutRect treats an entry, so each control is checked for the
    // flag it needs and for the absence of the other.
    EXPECT_TRUE(e.bCombo && !e.bPicture);
    ASSERT_TRUE(view->GetLayoutEntry(kPicture, e));
    EXPECT_TRUE(e.bPicture && !e.bCombo);
    ASSERT_TRUE(view->GetLayoutEntry(kText, e));
    EXPECT_TRUE(!e.bPicture && !e.bCombo);

    // Measured at the recorded size, before any resizing; all later expectations are multiples of
    // these boxes.
    const CRect text = Rect(kText), combo = Rect(kCombo), picture = Rect(kPicture), loose = Rect(0),
                header = view->m_headerRect;
    ASSERT_FALSE(header.IsRectEmpty());
    // Each size is a ratio of the recorded one, never of the size before.
    for (int k : {2, 3}) {
        SCOPED_TRACE(k);
        // Whole multiples keep the integer division exact: left * (size.cx * k) / size.cx is left
        // * k. Were the second round reckoned from the first, it would scale by 3/2 and the
        // expected boxes would not come out.
        Resize(size.cx * k, size.cy * k);
        EXPECT_EQ(Rect(kText), CRect(text.left * k, text.top * k, text.left * k + text.Width() * k,
                                     text.top * k + text.Height() * k));
        EXPECT_EQ(Rect(kCombo),
                  CRect(CPoint(combo.left * k, combo.top * k), CSize(combo.Width() * k, combo.Height())));
        EXPECT_EQ(Rect(kPicture), CRect(CPoint(picture.left * k, picture.top * k), picture.Size()));
        EXPECT_EQ(Rect(0), loose);
        // The header box follows its placeholder, which stays hidden.
        EXPECT_EQ(view->m_headerRect, CRect(CPoint(header.left * k, header.top * k),
                                            CSize(header.Width() * k, header.Height() * k)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(view->m_hWnd, kHeaderPlaceholderId)));
    }
    // A minimised frame gives the view no size: everything stays where it was.
    const CRect before = Rect(kText);
    Resize(0, 0);
    EXPECT_EQ(Rect(kText), before);
    // Going back to the recorded size must give the recorded box to the pixel. Rounding cannot add
    // up over several resizes, because each one starts from the table.
    Resize(size.cx, size.cy);
    EXPECT_EQ(Rect(kText), text);
}

TEST_F(ViewHost, ChildrenBeyondTheTableAreNotRecordedAndNeverMove)
{
    std::vector<DIALOG_ITEM_MODEL> items;
    // Rows of twenty, 10 units apart. Id 199 stands at 190, 90 and id 200 at 0, 100, both inside
    // the 220x120 of the view.
    for (int id = 1; id <= 205; ++id)
        items.push_back(Item("Static", "x", id, SS_LEFT, short(id % 20 * 10), short(id / 20 * 10), 8, 8));
    Make(std::move(items), 220, 120);
    EXPECT_EQ(view->m_nLayoutCount, kMaxLayoutEntries);
    // With the view in entry 0, the ids 1 to 199 fill the entries 1 to 199 and the table is full
    // at 200. Id 200 is the first one without a place.
    EXPECT_EQ(view->FindLayoutEntry(199), 199);
    EXPECT_EQ(view->FindLayoutEntry(200), -1);
    const CRect last = Rect(199), beyond = Rect(200);
    const CSize size = Client();
    Resize(size.cx * 2, size.cy * 2);
    EXPECT_EQ(Rect(199).TopLeft(), CPoint(last.left * 2, last.top * 2));
    // A control without an entry keeps its pixel position while its neighbours move away from it.
    EXPECT_EQ(Rect(200), beyond);
}

TEST_F(ViewHost, ControlGoneSinceRecordingIsSkipped)
{
    Make({Item("Static", "a", kText, SS_LEFT, 5, 5, 50, 10),
          Item("Static", "b", kCombo, SS_LEFT, 5, 20, 50, 10)});
    const CRect kept = Rect(kCombo);
    ::DestroyWindow(::GetDlgItem(view->m_hWnd, kText));
    const CSize size = Client();
    Resize(size.cx * 2, size.cy);
    // The remaining control comes after the destroyed one in the table. That it still moves shows
    // that the missing window is passed over and does not end the loop.
    EXPECT_EQ(Rect(kCombo).left, kept.left * 2);
}

TEST_F(ViewHost, LayoutEntriesAreReadAndWrittenById)
{
    Make({Item("Static", "a", kText, SS_LEFT, 5, 5, 50, 10)});
    LAYOUT_ENTRY e = Entry(1, 2, 3, 4);
    EXPECT_FALSE(view->GetLayoutEntry(99, e));
    EXPECT_FALSE(view->SetLayoutEntry(99, e));
    // Entries are looked up by the id they carry, so the new entry has to carry the id of the one
    // it replaces.
    e.nID = kText;
    ASSERT_TRUE(view->SetLayoutEntry(kText, e));
    LAYOUT_ENTRY read;
    ASSERT_TRUE(view->GetLayoutEntry(kText, read));
    EXPECT_EQ(CRect(read.rect), CRect(1, 2, 3, 4));
    // The changed entry is where the control goes from now on.
    const CSize size = Client();
    // The written box 1, 2, 3, 4 is doubled to 2, 4, 6, 8. Where the control really stood before
    // plays no part.
    Resize(size.cx * 2, size.cy * 2);
    EXPECT_EQ(Rect(kText), CRect(2, 4, 6, 8));
}

// What a main view does differently from a dialog ------------------------------------------------

constexpr COLORREF kBox0 = RGB(10, 200, 30), kText1 = RGB(1, 2, 3), kFrame2 = RGB(0, 0, 190),
                   kBack3 = RGB(200, 90, 40), kBack53 = RGB(250, 240, 10);

TEST_F(ViewHost, ColoursComeFromTheViewEntriesOfTheLookTable)
{
    SetThemeColor(0, kBox0);
    SetThemeColor(1, kText1);
    SetThemeColor(2, kFrame2);
    SetThemeColor(3, kBack3);
    // Constructing the object is enough, as the colours are there without a window. The table
    // therefore has to be filled before this line.
    CMainChildDlg before53;
    EXPECT_EQ(before53.m_boxColor, kBox0);
    EXPECT_EQ(before53.m_textColor, kText1);
    EXPECT_EQ(before53.m_frameColor, kFrame2);
    EXPECT_EQ(before53.m_backColor, kBack3);  // entry 53 reads entry 3 until it is set
    EXPECT_TRUE(before53.m_bMainView);
    // From here on entry 53 takes the place of entry 3 for the background, although entry 3 still
    // holds its colour. A new object is built to pick that up.
    SetThemeColor(53, kBack53);
    EXPECT_EQ(CMainChildDlg().m_backColor, kBack53);
}

TEST_F(ViewHost, BackgroundIsAFlatBoxWithItsLeftEdge)
{
    SetThemeColor(0, kBox0);
    SetThemeColor(2, kFrame2);
    // The level and the two flags below are global, so they are put back at the end. The body has
    // no ASSERT, which would return before that.
    const int savedLevel = VisualStyleLevel();
    VisualStyleLevel(2);
    struct Case
    {
        BOOL classic, edgeLine;
        COLORREF left, top, inside;
    };
    // With the classic look off, the edge line alone decides whether the left column has the frame
    // colour, and the top row stays box colour. The classic look frames left and top even with the
    // edge line off.
    for (const Case& c : {Case{FALSE, TRUE, kFrame2, kBox0, kBox0}, Case{FALSE, FALSE, kBox0, kBox0, kBox0},
                          Case{TRUE, FALSE, kFrame2, kFrame2, kBox0}}) {
        SCOPED_TRACE(c.classic * 10 + c.edgeLine);
        g_bClassicLook = c.classic;
        g_bViewEdgeLine = c.edgeLine;
        // The flags are set before the view is made, so that creation and painting both see them.
        Make({});
        const QImage image = Render(view->m_hWnd);
        // QRgb keeps red in the high byte and COLORREF in the low one, so the pixel is taken apart
        // and put together again before it is compared.
        auto px = [&](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return RGB(qRed(p), qGreen(p), qBlue(p));
        };
        EXPECT_EQ(px(0, 30), c.left);
        EXPECT_EQ(px(30, 0), c.top);
        EXPECT_EQ(px(30, 30), c.inside);
        view->DestroyView();
        // The view of this round is gone; null keeps TearDown from destroying it a second time if
        // this was the last round.
        view = nullptr;
    }
    g_bClassicLook = FALSE;
    g_bViewEdgeLine = TRUE;
    VisualStyleLevel(savedLevel);
}

// Global because the converter is given a plain function, which has no object to keep its finding
// in.
bool g_convertedInMainView = false;

// Notes what the context says about the dialog being converted and reports the control as left
// alone, so that the list box stays as the template made it.
ConvertResult NoteMainView(HWND, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    g_convertedInMainView = ctx.bMainView != FALSE;
    return ConvertResult::kLeftAlone;
}

TEST_F(ViewHost, NeitherWidensTranslatedControlsNorHidesItselfFromTheConverter)
{
    const QString path = QDir::temp().filePath(QStringLiteral("quendal_view_lang.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first field is the German text that is looked up, and the fields after it are the
        // other languages. Language 2 reads the field at index 2, counted from 0: "A much longer
        // text".
        f.write("item=Kurz#kort#A much longer text#court#x#x#x\n");
    }
    ASSERT_TRUE(GetLanguageTable().Load(path.toLocal8Bit().constData()));
    QFile::remove(path);
    CurrentLanguage(2);
    // Kept so that the program's own factory can be put back for the tests that follow.
    const ConvertFactory listFactory = GetConverterFactory(ConverterRow::kBitmapList);
    RegisterConverterFactory(ConverterRow::kBitmapList, NoteMainView);
    const std::vector<DIALOG_ITEM_MODEL> items = {
        Item("Static", "Kurz", kText, SS_LEFT, 0, 0, 20, 8),
        Item("ListBox", "", kCombo, LBS_OWNERDRAWFIXED, 0, 20, 50, 40)};
    struct Case
    {
        bool mainView;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.mainView);
        // Starts at the opposite of what is expected, so the check also fails if the factory is
        // not called at all.
        g_convertedInMainView = !c.mainView;
        // The unique_ptr owns the dialog here, so the window is ended with DestroyWindow.
        // DestroyView would delete the object as well, and it would then be deleted twice.
        std::unique_ptr<CNewDialog> dlg(c.mainView ? new CMainChildDlg : new CNewDialog);
        ASSERT_TRUE(dlg->CreateIndirect(ChildModel(items), &host));
        // The template's width of 20 dialog units in pixels. A main view keeps it for the longer
        // text, whereas the plain dialog must end up with a different width.
        CRect unit(0, 0, 20, 8);
        dlg->MapDialogRect(&unit);
        CRect r;
        ::GetWindowRect(::GetDlgItem(dlg->m_hWnd, kText), &r);
        CString text;
        dlg->GetDlgItemText(kText, text);
        EXPECT_EQ(text, "A much longer text");
        EXPECT_EQ(r.Width() == unit.Width(), c.mainView);
        EXPECT_EQ(g_convertedInMainView, c.mainView);
        dlg->DestroyWindow();
    }
    RegisterConverterFactory(ConverterRow::kBitmapList, listFactory);
    CurrentLanguage(0);
    GetLanguageTable().Clear();
}

// Living in the host --------------------------------------------------------------------------------

TEST_F(ViewHost, EnterAndEscNeverCloseAView)
{
    // The edit takes the keys, and the OK and cancel buttons give Enter and Esc something to
    // answer with.
    const std::vector<DIALOG_ITEM_MODEL> items = {
        Item("Edit", "", 20, WS_TABSTOP | WS_BORDER, 5, 5, 60, 12),
        Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 25, 40, 14),
        Item("Button", "Abbrechen", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 50, 25, 40, 14)};
    // The host must be visible, since a child of a hidden window counts as hidden too and the
    // check at the end would prove nothing.
    host.ShowWindow(SW_SHOW);
    host.SetActiveWindow();
    struct Case
    {
        bool mainView;
        Qt::Key key;
    };
    // A plain dialog in the same place hides on either key: the keys do reach it.
    for (const Case& c : {Case{false, Qt::Key_Return}, Case{false, Qt::Key_Escape},
                          Case{true, Qt::Key_Return}, Case{true, Qt::Key_Escape}}) {
        SCOPED_TRACE(c.mainView * 10 + (c.key == Qt::Key_Escape));
        std::unique_ptr<CNewDialog> dlg(c.mainView ? new CMainChildDlg : new CNewDialog);
        ASSERT_TRUE(dlg->CreateIndirect(ChildModel(items), &host));
        const HWND edit = ::GetDlgItem(dlg->m_hWnd, 20);
        ::SetFocus(edit);
        // The focus may arrive only after messages have been handled, and the key is meant to come
        // from the focused edit.
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == edit; }));
        QTest::keyClick(WidgetOf(edit), c.key);
        PumpPending();
        EXPECT_EQ(::IsWindowVisible(dlg->m_hWnd) != FALSE, c.mainView);
        dlg->DestroyWindow();
    }
}

TEST_F(ViewHost, NotInTheActiveWindowWhileItsModalDialogRuns)
{
    host.ShowWindow(SW_SHOW);
    host.SetActiveWindow();
    Make({});
    ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == host.m_hWnd; }));
    EXPECT_TRUE(view->IsInActiveWindow());
    CDialog modal;
    ASSERT_TRUE(modal.InitModalIndirect(DialogModel({}, 100, 50), view));
    // Neither TRUE nor FALSE, so the check fails if the timer did not run.
    int during = -1;
    // Queued before DoModal, which blocks, and run by its message loop. EndDialog is called
    // whether or not the wait succeeded, because DoModal returns only after it.
    QTimer::singleShot(0, [&] {
        PumpUntil([&] { return ::GetActiveWindow() == modal.m_hWnd; });
        during = view->IsInActiveWindow();
        modal.EndDialog(IDOK);
    });
    modal.DoModal();
    EXPECT_EQ(during, FALSE);
    // Activation comes back to the host through messages, so it is waited for before the view is
    // asked again.
    ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == host.m_hWnd; }));
    EXPECT_TRUE(view->IsInActiveWindow());
}

TEST_F(ViewHost, EleventhToolbarMenuIsRefused)
{
    CMainChildDlg v;
    for (UINT i = 0; i < kMaxToolbarMenus; ++i) EXPECT_TRUE(v.AddToolbarMenu(40100 + i, 500 + i));
    // One more than kMaxToolbarMenus. The loop below checks that the refused pair has not
    // overwritten an earlier one and that the pairs stay in the order they were added.
    EXPECT_FALSE(v.AddToolbarMenu(40200, 600));
    for (int i = 0; i < kMaxToolbarMenus; ++i) {
        EXPECT_EQ(v.m_dropDownCommands[i], 40100u + i);
        EXPECT_EQ(v.m_dropDownMenus[i], 500u + i);
    }
}

constexpr UINT kCloseCommand = 0x7001, kAppCommand = 0x7002, kGated = 21, kFree = 22;

// A view with a command that makes the frame replace it, and an update handler.
class CTestView : public CMainChildDlg
{
public:
    // Points to a flag outside the object, because a deleted view can no longer be asked. It stays
    // null in tests that do not follow the view's end.
    bool* pGone = nullptr;
    ~CTestView() override
    {
        if (pGone) *pGone = true;
    }

protected:
    // Deletes the object whose handler is running, so neither this handler nor its callers may use
    // a member afterwards.
    afx_msg void OnCloseView() { DestroyView(); }
    afx_msg void OnUpdateGated(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CMainChildDlg)
ON_COMMAND(kCloseCommand, &CTestView::OnCloseView)
ON_UPDATE_COMMAND_UI(kGated, &CTestView::OnUpdateGated)
END_MESSAGE_MAP()

TEST_F(ViewHost, CommandsReachOnlyTheViewsOwnMap)
{
    bool appHeard = false;
    // The hook refers to a local variable and must be cleared before the test ends.
    theTestApp().onCommand = [&](UINT) { appHeard = true; };
    CTestView* v = Make<CTestView>({});
    bool gone = false;
    v->pGone = &gone;
    // The view's map has no entry for this command. It is reported as unhandled and is not passed
    // on to the application.
    EXPECT_FALSE(v->RouteCommand(kAppCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(appHeard);
    // A handler that has the view destroyed: nothing of it is touched afterwards.
    const HWND h = v->m_hWnd;
    EXPECT_TRUE(v->RouteCommand(kCloseCommand, CN_COMMAND, nullptr, nullptr));
    // The handler has deleted the view, so TearDown must not find the old pointer.
    view = nullptr;
    EXPECT_TRUE(gone);
    EXPECT_FALSE(::IsWindow(h));
    theTestApp().onCommand = nullptr;
}

TEST_F(ViewHost, UpdateControlsLeavesControlsWithoutHandlerAlone)
{
    Make<CTestView>({Item("Button", "Gesperrt", kGated, BS_PUSHBUTTON, 5, 5, 40, 14),
                     Item("Button", "Frei", kFree, BS_PUSHBUTTON, 5, 25, 40, 14)});
    // kGated has an update handler that disables it. kFree has none and must stay enabled; MFC's
    // own UpdateDialogControls can be told to disable such buttons, and that must not happen here.
    view->UpdateControls();
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, kGated)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, kFree)));
}

TEST_F(ViewHost, CreateFromTheResourcesAndDestroy)
{
    auto* v = new CMainChildDlg;
    // The failed creation leaves the object usable: the same view is created from template 210
    // below. It is not put into the fixture's pointer, so the test ends it itself.
    EXPECT_FALSE(v->Create(9999, 77, &host));
    // Without its window the view is not destroyed and stays the caller's.
    EXPECT_FALSE(v->DestroyView());
    ASSERT_TRUE(v->Create(210, 77, &host));
    EXPECT_EQ(v->m_nTemplateId, 210u);
    EXPECT_EQ(v->m_nMenuId, 77u);
    EXPECT_EQ(v->m_layout[0].nID, 210u);
    // More than the view's own entry, so controls of the template were recorded too.
    EXPECT_GT(v->m_nLayoutCount, 1);
    const HWND h = v->m_hWnd;
    EXPECT_TRUE(v->DestroyView());
    EXPECT_FALSE(::IsWindow(h));
}

}  // namespace
