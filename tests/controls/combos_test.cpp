// Picture combos and the completing combo box: packed item data, the drawing of "<n>", "<tab>" and
// "<b>", the letter type-ahead, the images, completion with Backspace and the edit limit, the value
// exchange and the groups' fill.
#include "controls/combos/AutoComboBox.h"
#include "controls/combos/BitmapCombo.h"
#include "controls/ddx/ValueExchange.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/language/LanguageIds.h"
#include "core/groups/Gruppen.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/platform_ui/GdiCanvas.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPictureId = 40;
constexpr int kPlainListId = 41;
constexpr int kAutoId = 42;
constexpr DWORD kOwnerDrawList =
    CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;

// A dialog with a picture combo (made by the converter), a plain drop-down list and a drop-down
// combo; it counts the selection changes its picture combo reports and exchanges its value.
class ComboDialog : public CNewDialog
{
public:
    int selChanges = 0;
    int value = 0;
    BOOL exchangeByOtherName = FALSE;  // DDX_BitmapComboValue instead of DDX_BitmapCombo

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CNewDialog::DoDataExchange(pDX);
        if (!m_bInitialised) return;
        if (exchangeByOtherName)
            DDX_BitmapComboValue(pDX, kPictureId, value);
        else
            DDX_BitmapCombo(pDX, kPictureId, value);
    }
    afx_msg void OnSelChange() { ++selChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ComboDialog, CNewDialog)
ON_CBN_SELCHANGE(kPictureId, &ComboDialog::OnSelChange)
END_MESSAGE_MAP()

class Combos : public testing::Test
{
protected:
    void SetUp() override
    {
        dlg = std::make_unique<ComboDialog>();
        ASSERT_TRUE(dlg->CreateIndirect(DialogModel({
            Item("ComboBox", "", kPictureId, kOwnerDrawList, 10, 10, 120, 100),
            Item("ComboBox", "", kPlainListId, CBS_DROPDOWNLIST | WS_TABSTOP, 10, 30, 120, 100),
            Item("ComboBox", "", kAutoId, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP, 10, 50, 120, 100),
        })));
        combo = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg->m_hWnd, kPictureId)));
        ASSERT_NE(combo, nullptr);
    }
    void TearDown() override
    {
        if (dlg->m_hWnd) dlg->DestroyWindow();
        PumpPending();
    }
    void Fill(const std::vector<const char*>& texts)
    {
        combo->ResetContent();
        for (size_t i = 0; i < texts.size(); ++i) combo->AddItem(texts[i], 0, static_cast<int>(i));
    }
    int Exchange(BOOL save, int value)
    {
        dlg->value = value;
        dlg->UpdateData(save);
        return dlg->value;
    }

    std::unique_ptr<ComboDialog> dlg;
    CBitmapCombo* combo = nullptr;
};

TEST_F(Combos, TheConverterMakesPictureCombosOfOwnerDrawCombosOnly)
{
    EXPECT_TRUE(combo->m_bAutoDelete);
    EXPECT_NE(combo->m_imageList.GetSafeHandle(), nullptr);
    EXPECT_EQ(combo->GetItemHeight(0), 18);
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg->m_hWnd, kPlainListId)), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg->m_hWnd, kAutoId)), nullptr);

    // A dialog that turns combo conversion off keeps its owner-draw combo as it is.
    CNewDialog other;
    other.m_bConvertCombos = FALSE;
    ASSERT_TRUE(
        other.CreateIndirect(DialogModel({Item("ComboBox", "", kPictureId, kOwnerDrawList, 0, 0, 90, 80)})));
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(other.m_hWnd, kPictureId)), nullptr);
    other.DestroyWindow();
}

TEST_F(Combos, ItemDataPacksImageAndSignedValue)
{
    EXPECT_EQ(combo->AddItem("Minus", 3, -2), 0);
    EXPECT_EQ(combo->GetItemValue(0), -2);
    EXPECT_EQ(combo->GetItemImageIndex(0), 3);
    EXPECT_EQ(combo->InsertItem(0, "Vorn", 300, 0x7FFFFF), 0);  // the image keeps its low 8 bits
    EXPECT_EQ(combo->GetItemValue(0), 0x7FFFFF);
    EXPECT_EQ(combo->GetItemImageIndex(0), 300 & 0xFF);
    EXPECT_EQ(combo->GetItemValue(1), -2);
    for (int bad : {-1, 2, 50}) {
        EXPECT_EQ(combo->GetItemValue(bad), -1) << bad;
        EXPECT_EQ(combo->GetItemImageIndex(bad), -1) << bad;
    }
}

// What one item draws into an item rectangle of 200 x 18.
struct Drawing
{
    CRect ink;                   // columns of the text colour
    int dark = 0;                // pixels of the text colour
    COLORREF box = 0, area = 0;  // at (5, 1) and at (60, 1)
    std::vector<std::string> rows;
};

// The text area (from 18 with images, else from 8) holds only its fill and the text's pixels.
Drawing Draw(CBitmapCombo& c, int index, UINT state = 0)
{
    GdiCanvas canvas(200, 18, RGB(1, 2, 3));
    DRAWITEMSTRUCT dis{ODT_COMBOBOX,
                       static_cast<UINT>(kPictureId),
                       static_cast<UINT>(index),
                       ODA_DRAWENTIRE,
                       state,
                       c.m_hWnd,
                       canvas.dc.m_hDC,
                       {0, 0, 200, 18},
                       c.GetItemData(index)};
    c.DrawItem(&dis);
    Drawing d;
    d.box = canvas.At(5, 1);
    d.area = canvas.At(60, 1);
    d.ink = CRect(200, 0, 0, 18);
    const int from = c.m_imageList.GetSafeHandle() ? 18 : 8;
    for (int y = 0; y < 18; ++y)
        for (int x = from; x < 200; ++x)
            if (canvas.At(x, y) != d.area) {
                ++d.dark;
                d.ink.left = std::min<LONG>(d.ink.left, x);
                d.ink.right = std::max<LONG>(d.ink.right, x + 1);
            }
    d.rows = canvas.Rows();
    return d;
}

TEST_F(Combos, MarkupIndentsByEightPixelsAndDrawsBold)
{
    combo->DeleteImages();
    Fill({"Gruppe", "Grup<n>pe<n>", "<tab>Gruppe", "<b>Gruppe", "<tab><b>Gruppe", "<b><tab>Gruppe",
          "<TAB><B>Gruppe", "<N>Gruppe"});
    const Drawing plain = Draw(*combo, 0);
    ASSERT_GT(plain.dark, 0);
    EXPECT_GE(plain.ink.left, 8);
    EXPECT_LE(plain.ink.left, 10);

    EXPECT_EQ(Draw(*combo, 1).rows, plain.rows) << "every <n> draws as nothing";
    const Drawing indented = Draw(*combo, 2);
    EXPECT_EQ(indented.ink.left, plain.ink.left + 8);
    EXPECT_EQ(indented.dark, plain.dark);

    const Drawing bold = Draw(*combo, 3);
    EXPECT_EQ(bold.ink.left, plain.ink.left);
    EXPECT_GT(bold.dark, plain.dark);
    EXPECT_GT(bold.ink.Width(), plain.ink.Width());

    const Drawing both = Draw(*combo, 4);
    EXPECT_EQ(both.ink.left, plain.ink.left + 8);
    EXPECT_EQ(both.dark, bold.dark);

    // "<tab>" after "<b>" is no longer leading: it stays in the (bold) text.
    const Drawing shown = Draw(*combo, 5);
    EXPECT_LE(shown.ink.left, plain.ink.left + 1);
    EXPECT_GT(shown.ink.Width(), bold.ink.Width() + 10);

    EXPECT_EQ(Draw(*combo, 6).rows, both.rows) << "the leading tags are matched without case";
    EXPECT_GT(Draw(*combo, 7).ink.Width(), plain.ink.Width() + 10) << "<N> is no <n>";
}

TEST_F(Combos, ImagesMoveTheTextAndSelectionColoursOnlyTheTextArea)
{
    ASSERT_TRUE(combo->LoadImages(IDB_LANGUAGE_FLAGS, 16));
    Fill({"Gruppe"});
    const Drawing withImage = Draw(*combo, 0);
    combo->DeleteImages();
    const Drawing without = Draw(*combo, 0);
    EXPECT_EQ(withImage.ink.left, without.ink.left + 10);
    EXPECT_EQ(without.box, ::GetSysColor(COLOR_WINDOW));

    const Drawing selected = Draw(*combo, 0, ODS_SELECTED);
    EXPECT_EQ(selected.box, ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(selected.area, ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(selected.dark, without.dark);

    combo->EnableWindow(FALSE);
    const Drawing disabled = Draw(*combo, 0, ODS_SELECTED | ODS_DISABLED);
    EXPECT_EQ(disabled.box, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(disabled.area, ::GetSysColor(COLOR_BTNFACE)) << "no selection colours when disabled";
    EXPECT_GT(disabled.dark, 0);
    EXPECT_EQ(disabled.ink, without.ink);
}

TEST_F(Combos, LoadImagesReplacesTheListAndSetsTheItemHeight)
{
    combo->SetItemHeight(0, 13);
    EXPECT_FALSE(combo->LoadImages(9999, 16));
    EXPECT_EQ(combo->GetItemHeight(0), 13) << "a bitmap that does not load changes nothing";
    const int before = combo->m_imageList.GetImageCount();
    EXPECT_GT(before, 0);

    ASSERT_TRUE(combo->LoadImages(IDB_LANGUAGE_FLAGS, 256));
    EXPECT_EQ(combo->GetItemHeight(0), 18);
    EXPECT_EQ(combo->m_imageList.GetImageCount(), 7);
    ASSERT_TRUE(combo->LoadImages(IDB_LANGUAGE_FLAGS, 16));
    EXPECT_EQ(combo->m_imageList.GetImageCount(), 7) << "replaced, not appended";
}

// The focus shows in the closed field whether or not an item is chosen: an empty combo (no items,
// or none chosen yet, as the time entry's employee combo opens) is a stop that is seen.
TEST_F(Combos, TheFocusShowsInTheFieldAlsoWithNothingChosen)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> items;
        int chosen;
    } const cases[] = {
        {"no items", {}, -1},
        {"items, none chosen", {"Aufbau", "Buchhaltung"}, -1},
        {"an item chosen", {"Aufbau", "Buchhaltung"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.items);
        combo->SetCurSel(c.chosen);
        ::SetFocus(::GetDlgItem(dlg->m_hWnd, kPlainListId));
        const QImage unfocused = Render(combo->m_hWnd);
        ::SetFocus(combo->m_hWnd);
        const QImage focused = Render(combo->m_hWnd);
        // Inside the field, away from the frame the style draws and the arrow.
        const int arrow = ::GetSystemMetrics(SM_CXVSCROLL);
        int changed = 0;
        for (int y = 3; y < focused.height() - 3; ++y)
            for (int x = 3; x < focused.width() - 3 - arrow; ++x)
                if (focused.pixel(x, y) != unfocused.pixel(x, y)) ++changed;
        EXPECT_GT(changed, 20);
        if (c.chosen < 0 && !c.items.empty())
            EXPECT_TRUE(focused.save(QDir::current().filePath(QStringLiteral("combo_focus_nothing_chosen.png"))));
    }
}

// The letter keys: the next item after the selection, wrapping, whose text without its tags
// begins with the letter; chosen as code chooses, so the owner hears nothing.
TEST_F(Combos, LettersChooseTheNextItemBeginningWithThemAndTellTheOwner)
{
    struct Case
    {
        int from;
        char key;
        int to;
    };
    const Case cases[] = {
        {1, 'B', 2},   // Buchhaltung -> Büro
        {2, 'B', 1},   // wraps to Buchhaltung
        {0, 'A', 0},   // the only A is the selection itself
        {3, 'Z', 3},   // no match: unchanged
        {-1, 'A', 0},  // nothing selected: from the top
        {-1, 'D', 4},  // "<tab><n>Dienst"
        {0, 'C', 3},   // "<b>Chef"
    };
    Fill({"Aufbau", "Buchhaltung", "B\xFCro", "<b>Chef", "<tab><n>Dienst", "1. Quartal"});
    for (const Case& c : cases) {
        combo->SetCurSel(c.from);
        dlg->selChanges = 0;
        combo->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(c.key), 1);
        EXPECT_EQ(combo->GetCurSel(), c.to) << c.from << " " << c.key;
        // The owner hears a letter that finds an item, as it hears the arrow keys.
        EXPECT_EQ(dlg->selChanges, c.to != c.from ? 1 : 0) << c.from << " " << c.key;
    }

    // Real keys: a letter moves once (its character does not search again); a digit takes the
    // plain combo's way, which searches by the character. Both tell the owner once.
    combo->SetCurSel(1);
    ::SetFocus(combo->m_hWnd);
    dlg->selChanges = 0;
    QTest::keyClick(WidgetOf(combo->m_hWnd), Qt::Key_B);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(dlg->selChanges, 1);
    QTest::keyClick(WidgetOf(combo->m_hWnd), Qt::Key_1);
    EXPECT_EQ(combo->GetCurSel(), 5);
    EXPECT_EQ(dlg->selChanges, 2);
}

TEST_F(Combos, ValueExchangeBothWays)
{
    combo->AddItem("Aufbau", 1, 5);
    combo->AddItem("Minus", 3, -2);
    combo->AddItem("Null", 0, 0);
    for (BOOL other : {FALSE, TRUE}) {
        SCOPED_TRACE(other ? "DDX_BitmapComboValue" : "DDX_BitmapCombo");
        dlg->exchangeByOtherName = other;
        struct Case
        {
            int value;
            int selection;
            int saved;
        };
        const Case cases[] = {{5, 0, 5}, {-2, 1, -2}, {0, 2, 0}, {77, -1, 0}};
        for (const Case& c : cases) {
            Exchange(FALSE, c.value);
            EXPECT_EQ(combo->GetCurSel(), c.selection) << c.value;
            EXPECT_EQ(Exchange(TRUE, 1234), c.saved) << c.value;
        }
    }
}

TEST_F(Combos, GroupsFillOnlyTheirUsedSlotsWithTheSlotAsValue)
{
    combo->AddItem("alt", 0, 99);
    CGruppen groups;
    groups.m_strName[0] = "Standardgruppe";
    groups.m_nSymbol[0] = 6;
    groups.m_strName[2] = "Lager";
    groups.m_nSymbol[2] = 9;
    groups.m_strName[99] = "Letzte";
    groups.m_nSymbol[99] = 1;
    groups.FillComboBox(*combo);
    ASSERT_EQ(combo->GetCount(), 3);
    const struct
    {
        const char* name;
        int image, slot;
    } expected[] = {{"Standardgruppe", 6, 0}, {"Lager", 9, 2}, {"Letzte", 1, 99}};
    for (int i = 0; i < 3; ++i) {
        CString text;
        combo->GetLBText(i, text);
        EXPECT_EQ(text, expected[i].name);
        EXPECT_EQ(combo->GetItemImageIndex(i), expected[i].image);
        EXPECT_EQ(combo->GetItemValue(i), expected[i].slot);
    }
    // The chosen item maps back to its slot.
    combo->SetCurSel(1);
    EXPECT_EQ(Exchange(TRUE, -1), 2);
}

class AutoCombo : public Combos
{
protected:
    void SetUp() override
    {
        Combos::SetUp();
        ASSERT_TRUE(autoCombo.SubclassDlgItem(kAutoId, dlg.get()));
        autoCombo.AddString("Montag");
        autoCombo.AddString("Mittwoch");
        edit = ::GetDlgItem(autoCombo.m_hWnd, 1001);
        ASSERT_NE(edit, nullptr);
        ::SetFocus(edit);
    }
    void TearDown() override
    {
        if (autoCombo.m_hWnd) autoCombo.UnsubclassWindow();
        Combos::TearDown();
    }
    CString EditText() const
    {
        CString t;
        autoCombo.GetWindowText(t);
        return t;
    }
    std::pair<int, int> Selection() const
    {
        const DWORD sel = autoCombo.GetEditSel();
        return {LOWORD(sel), HIWORD(sel)};
    }

    CAutoComboBox autoCombo;
    HWND edit = nullptr;
};

TEST_F(AutoCombo, TypingCompletesAndDeletingDoesNot)
{
    QTest::keyClicks(WidgetOf(edit), QStringLiteral("Mi"));
    EXPECT_EQ(EditText(), "Mittwoch");
    EXPECT_EQ(Selection(), std::make_pair(2, 8));

    QTest::keyClick(WidgetOf(edit), Qt::Key_Backspace);  // takes the selected rest away
    EXPECT_EQ(EditText(), "Mi");
    QTest::keyClick(WidgetOf(edit), Qt::Key_Backspace);
    EXPECT_EQ(EditText(), "M");

    QTest::keyClicks(WidgetOf(edit), QStringLiteral("o"));
    EXPECT_EQ(EditText(), "Montag");
    EXPECT_EQ(Selection(), std::make_pair(2, 6));
    QTest::keyClicks(WidgetOf(edit), QStringLiteral("x"));  // no item begins so: the text stays as typed
    EXPECT_EQ(EditText(), "Mox");
}

TEST_F(AutoCombo, TheEditTakesAtMost2000CharactersOnceItIsDrawn)
{
    Render(dlg->m_hWnd);
    EXPECT_EQ(::SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 2000);
    EXPECT_TRUE(::GetWindowLong(edit, GWL_STYLE) & ES_AUTOHSCROLL);
    const std::string full(2000, 'a');
    ::SetWindowText(edit, full.c_str());
    ::SendMessage(edit, EM_SETSEL, 2000, 2000);
    QTest::keyClicks(WidgetOf(edit), QStringLiteral("bc"));
    EXPECT_EQ(::GetWindowTextLength(edit), 2000);
}

}  // namespace
