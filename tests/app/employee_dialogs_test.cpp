// The employee view's small dialogs run modally as a user works them: the output choice and the
// field chooser with the card it sets up.
#include "app/employees/EmployeeDialogs.h"
#include "app/employees/EmployeeIds.h"
#include "app/employees/MitarbeiterDlg.h"
#include "app/shell/QuendalApp.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/ui/UiServices.h"
#include "tests/controls/ModalSteps.h"
#include "tests/controls/TemplateTextFit.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include <functional>
#include <string>

namespace {

class EmployeeDialogs : public DataFolderTest
{
protected:
    void TearDown() override
    {
        EndOpenDialogs();
        ExpectNoStepWaiting();
        DataFolderTest::TearDown();
    }
};

// A click on the first letters of a link label.
void ClickLink(HWND dlg, int id)
{
    HWND h = ::GetDlgItem(dlg, id);
    ClickAt(h, QPoint(12, WidgetOf(h)->height() / 2));
}

TEST_F(EmployeeDialogs, TheOutputChoiceAnswersTheListOrCancel)
{
    struct Case
    {
        const char* what;
        BOOL csv;
        std::function<void(HWND)> act;
        int choice;
    } cases[] = {
        {"time list", FALSE, [](HWND h) { ClickLink(h, IDC_OUTPUT_TIMES); }, 0},
        {"absence list", TRUE, [](HWND h) { ClickLink(h, IDC_OUTPUT_ABSENCES); }, 1},
        {"Enter alone", FALSE, [](HWND h) { ::SendMessage(h, WM_COMMAND, IDOK, 0); }, 0},
        {"Abbrechen", TRUE, [](HWND h) { ClickItem(h, IDCANCEL); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool printPicture = false, csvPicture = false;
        std::string headline;
        Later([&] {
            HWND h = ActiveDialog();
            printPicture = ::IsWindowVisible(::GetDlgItem(h, IDC_OUTPUT_PRINT_PICTURE)) != FALSE;
            csvPicture = ::IsWindowVisible(::GetDlgItem(h, IDC_OUTPUT_CSV_PICTURE)) != FALSE;
            headline = std::string(ItemText(h, IDC_EMP_HEADLINE));
            // Painted first, as the user sees it before clicking: the links' places come from the paint.
            const QImage picture = Render(h);
            if (c.csv) picture.save(QDir::current().filePath(QStringLiteral("output_choice.png")));
            c.act(h);
        });
        EXPECT_EQ(c.choice, RunOutputChoice(c.csv, nullptr));
        EXPECT_EQ(!c.csv, printPicture);
        EXPECT_EQ(c.csv != FALSE, csvPicture);
        if (c.csv) {
            EXPECT_NE(std::string::npos, headline.find("CSV-Export")) << headline;
        }
    }
    // The CSV headline is a text of the language file like the rest of the dialog.
    const int oldLanguage = CurrentLanguage();
    ASSERT_TRUE(GetLanguageTable().Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    CurrentLanguage(2);
    std::string headline;
    Later([&] {
        headline = std::string(ItemText(ActiveDialog(), IDC_EMP_HEADLINE));
        ClickItem(ActiveDialog(), IDCANCEL);
    });
    EXPECT_EQ(-1, RunOutputChoice(TRUE, nullptr));
    CurrentLanguage(oldLanguage);
    GetLanguageTable().Clear();
    EXPECT_EQ("<big><b>CSV export<line>", headline);
}

TEST_F(EmployeeDialogs, TheFieldChooserShowsWholeCaptionsAndItsChoiceSetsUpTheCard)
{
    CGlobalDaten settings;
    SetZusatz(settings, 0, "Ein sehr langer Zusatzname:");
    int kinds[11] = {11, 2, 3, 4, 5, 0, 6, 7, 8, 10, 15};
    SetFields(settings, kinds);
    CUiServices* old = SetUiServices(nullptr);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Rahmen"));
    auto* view = new CMitarbeiterDlg;
    ASSERT_TRUE(view->Create(view->m_nTemplateId, view->m_nMenuId, frame));
    // The card cuts a caption to 20 characters and ends it with one colon.
    EXPECT_EQ(CString("Ein sehr langer Zusa:"), view->m_wndFieldCard.m_strLabels[0]);
    EXPECT_EQ(CString("Name:"), view->m_wndFieldCard.m_strLabels[1]);

    CString offered;
    Later([&] {
        HWND h = ActiveDialog();
        auto* first = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(h, IDC_FIELD_FIRST)));
        EXPECT_EQ(11, first->GetCurSel());
        EXPECT_EQ(16, first->GetCount());
        first->GetLBText(11, offered);
        first->SetCurSel(14);
        Render(h).save(QDir::current().filePath(QStringLiteral("field_chooser.png")));
        ClickItem(h, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_EMP_FIELDS);
    EXPECT_EQ(CString("Ein sehr langer Zusatzname"), offered);
    EXPECT_EQ(CString("Memo:"), view->m_wndFieldCard.m_strLabels[0]);
    int stored[11] = {};
    GetFields(settings, stored);
    EXPECT_EQ(14, stored[0]);

    // Cancel changes nothing.
    Later([&] { ClickItem(ActiveDialog(), IDCANCEL); });
    view->SendMessage(WM_COMMAND, ID_EMP_FIELDS);
    GetFields(settings, stored);
    EXPECT_EQ(14, stored[0]);
    frame->DestroyWindow();
    SetUiServices(old == &GetRecordingUiServices() ? nullptr : old);
    g_nCurrentMitarbeiter = 0;
}

// The dialogs of the employee view, the import and the column dialogs show their texts whole in
// every language of the language file.
TEST(EmployeeDialogTexts, FitTheirControlsInEveryLanguage)
{
    CLanguageTable table;
    ASSERT_TRUE(table.Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    for (const std::string& fault :
         TranslatedTemplateTextsThatDoNotFit(table, {167u, 200u, 215u, 154u, 174u, 202u, 197u}))
        ADD_FAILURE() << fault;
}

}  // namespace
