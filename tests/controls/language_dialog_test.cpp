// The language dialog and ChooseLanguage: the languages offered with their values and flags, the
// date items on a fixed day, what is written back on OK and that cancel changes nothing.
#include "controls/combos/BitmapCombo.h"
#include "controls/language/LanguageIds.h"
#include "controls/language/MySpracheDlg.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/ui/UiServices.h"
#include "platform/base/Registry.h"
#include "platform/base/Time.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

void Press(HWND dlg, int id)
{
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dlg, id)));
}

class LanguageDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldStore = AfxGetProfileStore();
        AfxGetProfileStore().SetRegistryKey("Tessavolmark");
        AfxGetProfileStore().SetProfileName("Velmorant");
        AfxGetProfileStore().SetAppName("Velmorant");
        m_oldLanguage = CurrentLanguage();
        m_oldDateFormat = GetDateFormatIndex();
        for (int i = 0; i < kLanguageCount; ++i) m_oldAvailable[i] = GetLanguageTable().IsAvailable(i);
        SetTestClock(2026, 12, 14, 9, 30, 0);
        m_tmp.WriteFile("lang.ini", "item=Abbrechen#Annuleren#Cancel#Annuler#Cancelar#Annulla#Anuluj\r\n");
    }
    void TearDown() override
    {
        ClearTestClock();
        CurrentLanguage(m_oldLanguage);
        SetDateFormatIndex(m_oldDateFormat);
        for (int i = 0; i < kLanguageCount; ++i) GetLanguageTable().SetAvailable(i, m_oldAvailable[i]);
        GetLanguageTable().Clear();
        AfxGetProfileStore() = m_oldStore;
    }
    // German, Dutch and English, as the table offers them before the program adds more.
    static void OfferFirstThree()
    {
        for (int i = 0; i < kLanguageCount; ++i) GetLanguageTable().SetAvailable(i, i < 3);
    }
    static int Stored(const char* entry)
    {
        return static_cast<int>(AfxGetProfileStore().GetProfileInt("Velmorant", entry, -100));
    }
    static void Store(int language, int dateFormat)
    {
        AfxGetProfileStore().WriteProfileInt("Velmorant", "Language", language);
        AfxGetProfileStore().WriteProfileInt("Velmorant", "DateFormat", dateFormat);
        CurrentLanguage(language);
        SetDateFormatIndex(dateFormat);
    }
    // Runs ChooseLanguage; step acts on the running dialog.
    BOOL Choose(std::function<void(HWND)> step)
    {
        QTimer::singleShot(0, [step] {
            HWND h = ::GetFocus();
            while (h && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
            step(h);
        });
        return ChooseLanguage(m_tmp.Path("lang.ini").c_str(), nullptr);
    }
    // Chooses English and the last format, then presses the button.
    BOOL ChooseEnglishAndLastFormat(int button)
    {
        return Choose([button](HWND dlg) {
            ::SendDlgItemMessage(dlg, IDC_LANGUAGE_COMBO, CB_SETCURSEL, 2, 0);
            ::SendDlgItemMessage(dlg, IDC_DATE_FORMAT_COMBO, CB_SETCURSEL, 5, 0);
            Press(dlg, button);
        });
    }

    ScopedEnv m_env;
    TempFolder m_tmp;
    CRegistryStore m_oldStore;
    int m_oldLanguage = 0;
    int m_oldDateFormat = 0;
    BOOL m_oldAvailable[kLanguageCount] = {};
};

CString ItemText(HWND combo, int i)
{
    char buffer[256] = {};
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

TEST_F(LanguageDialog, OffersOnlyAvailableLanguagesWithTheirValuesAndFlags)
{
    CMySpracheDlg dlg;
    for (int i = 0; i < kLanguageCount; ++i) dlg.m_bAvailable[i] = i == 1 || i == 2;
    dlg.m_nLanguage = 4;  // stored, but not offered
    dlg.m_nDateFormat = 3;
    ASSERT_TRUE(dlg.Create(IDD_LANGUAGE));
    CBitmapCombo& languages = dlg.m_comboLanguage;
    ASSERT_EQ(languages.GetCount(), 3);
    const char* names[] = {"Deutsch", "Nederlands", "English"};
    for (int i = 0; i < 3; ++i) {
        CString text;
        languages.GetLBText(i, text);
        EXPECT_EQ(text, names[i]);
        EXPECT_EQ(languages.GetItemValue(i), i);
        EXPECT_EQ(languages.GetItemImageIndex(i), i);
    }
    EXPECT_EQ(languages.m_imageList.GetImageCount(), 7);
    EXPECT_EQ(languages.GetCurSel(), -1) << "an unavailable language selects nothing";

    const HWND formats = ::GetDlgItem(dlg.m_hWnd, IDC_DATE_FORMAT_COMBO);
    ASSERT_EQ(::SendMessage(formats, CB_GETCOUNT, 0, 0), 6);
    const char* expected[] = {"14.12.2026 (dd.mm.yyyy)", "14-12-2026 (dd-mm-yyyy)",
                              "14/12/2026 (dd/mm/yyyy)", "12/14/2026 (mm/dd/yyyy)",
                              "12-14-2026 (mm-dd-yyyy)", "2026-12-14 (yyyy-mm-dd)"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ItemText(formats, i), expected[i]) << i;
    EXPECT_EQ(::SendMessage(formats, CB_GETCURSEL, 0, 0), 3);

    // OK with no language chosen gives German; a format is kept when none is chosen.
    ::SendMessage(formats, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nLanguage, 0);
    EXPECT_EQ(dlg.m_nDateFormat, 3);

    // Its picture, with English and the first format chosen, is kept in the build folder.
    languages.SetCurSel(2);
    ::SendMessage(formats, CB_SETCURSEL, 0, 0);
    dlg.ShowWindow(SW_SHOW);
    const QImage image = Render(dlg.m_hWnd);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("language.png"))));
    dlg.DestroyWindow();
}

TEST_F(LanguageDialog, OkStoresAndAppliesTheChoice)
{
    OfferFirstThree();
    Store(0, 0);
    AfxSetUiLanguage("de");
    const QString germanCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_TRUE(ChooseEnglishAndLastFormat(IDOK));
    // The toolkit's own dialogs follow at once.
    EXPECT_STREQ("en", AfxGetUiLanguage());
    EXPECT_EQ(QStringLiteral("Cancel"), QCoreApplication::translate("QPlatformTheme", "Cancel"))
        << "German before: " << germanCancel.toStdString();
    AfxSetUiLanguage("de");
    EXPECT_EQ(Stored("Language"), 2);
    EXPECT_EQ(Stored("DateFormat"), 5);
    EXPECT_EQ(CurrentLanguage(), 2);
    EXPECT_EQ(GetDateFormatIndex(), 5);
    EXPECT_EQ(GetLanguageTable().Translate("Abbrechen", CurrentLanguage()), "Cancel")
        << "the table was reloaded";
}

TEST_F(LanguageDialog, CancelChangesNothing)
{
    OfferFirstThree();
    Store(1, 2);
    EXPECT_FALSE(ChooseEnglishAndLastFormat(IDCANCEL));
    EXPECT_EQ(Stored("Language"), 1);
    EXPECT_EQ(Stored("DateFormat"), 2);
    EXPECT_EQ(CurrentLanguage(), 1);
    EXPECT_EQ(GetDateFormatIndex(), 2);
}

// A language whose file cannot be read is not stored: German stays, the format is taken, and
// the box names the file that is missing.
TEST_F(LanguageDialog, ALanguageWithoutItsFileIsNotStored)
{
    OfferFirstThree();
    Store(0, 0);
    ::unlink(m_tmp.Path("lang.ini").c_str());
    GetRecordingUiServices().ClearCalls();
    EXPECT_TRUE(ChooseEnglishAndLastFormat(IDOK));
    EXPECT_EQ(Stored("Language"), 0);
    EXPECT_EQ(CurrentLanguage(), 0);
    EXPECT_EQ(Stored("DateFormat"), 5);
    std::vector<CString> shown;
    for (const UiCall& call : GetRecordingUiServices().TakeCalls())
        if (call.kind == UiCallKind::ShowMessageBox) shown.push_back(call.text);
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(shown[0].Find("lang.ini"), 0) << shown[0].GetString();
}

// A stored language that is not offered is never written back, nor is a format of "none".
TEST_F(LanguageDialog, OnlyAvailableLanguagesAreWrittenBack)
{
    OfferFirstThree();
    Store(5, 9);  // Italian and a format the list does not have
    std::vector<int> offered;
    const BOOL ok = Choose([&](HWND dlg) {
        const HWND combo = ::GetDlgItem(dlg, IDC_LANGUAGE_COMBO);
        for (int i = 0; i < ::SendMessage(combo, CB_GETCOUNT, 0, 0); ++i)
            offered.push_back(
                static_cast<int>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) >> 8);
        Press(dlg, IDOK);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(offered, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Stored("Language"), 0);
    EXPECT_EQ(CurrentLanguage(), 0);
    EXPECT_EQ(Stored("DateFormat"), 9) << "no chosen format keeps the one there was";
}

// Only the languages the file has texts for are offered: a file with English, French and Spanish
// columns offers no Dutch, though the table marks it available; the file is looked at each time.
TEST_F(LanguageDialog, OffersOnlyTheLanguagesTheFileHas)
{
    for (int i = 0; i < kLanguageCount; ++i) GetLanguageTable().SetAvailable(i, i <= 4);  // as at start-up
    Store(0, 0);
    auto offered = [&] {
        std::vector<int> values;
        EXPECT_TRUE(Choose([&](HWND dlg) {
            const HWND combo = ::GetDlgItem(dlg, IDC_LANGUAGE_COMBO);
            for (int i = 0; i < ::SendMessage(combo, CB_GETCOUNT, 0, 0); ++i)
                values.push_back(
                    static_cast<int>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) >> 8);
            Press(dlg, IDOK);
        }));
        return values;
    };
    m_tmp.WriteFile("lang.ini", "item=Abbrechen##Cancel#Annuler#Cancelar\r\nitem=Datum##Date##Fecha\r\n");
    EXPECT_EQ(offered(), (std::vector<int>{0, 2, 3, 4}));
    m_tmp.WriteFile("lang.ini", "item=Abbrechen#Annuleren#Cancel\r\n");
    EXPECT_EQ(offered(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
