// The start password prompt and the employee search, run modally as a user runs them.
#include "app/password/KennwortDlg.h"
#include "app/search/SuchenDlg.h"

#include "controls/messagebox/MessageBox.h"
#include "controls/messagebox/MyMessageBoxDlg.h"
#include "core/files/Folders.h"
#include "core/records/Mitarbeiter.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/SettingsWayBack.h"
#include "core/store/VarBase.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_base/ChildWait.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kEdit = 1099;
constexpr int kList = 1015;

class ShellDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldBase = GetBaseFolder();
        m_oldRecordFile = g_VarBase.m_strPath;
        SetBaseFolder(m_tmp.Path().c_str());
        std::filesystem::create_directories(m_tmp.Path("daten"));
        g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
    }
    void TearDown() override
    {
        ExpectNoStepWaiting();
        SetBaseFolder(m_oldBase);
        g_VarBase.m_strPath = m_oldRecordFile;
    }
    // Once the program's message box is in front: keeps its text and answers it.
    void AnswerBoxLater()
    {
        LaterOn<CMyMessageBoxDlg>("the message box", [this](CMyMessageBoxDlg& box) {
            boxes.push_back(box.m_strText);
            PressKey(Qt::Key_Return);
        });
    }
    // Runs call, failing the test at once (and ending the dialogs) when any dialog comes in
    // front meanwhile: nothing would answer it.
    static BOOL NoDialogWhile(const char* what, const std::function<BOOL()>& call)
    {
        auto running = std::make_shared<bool>(true);
        const std::string name = what;
        QTimer::singleShot(0, [running, name] {
            if (!*running || !ActiveDialog()) return;
            ADD_FAILURE() << name << ": no dialog expected, but \"" << static_cast<const char*>(TextOf(ActiveDialog()))
                          << "\" came in front";
            EndOpenDialogs();
        });
        const BOOL result = call();
        *running = false;
        return result;
    }
    std::string Settings() const { return m_tmp.ReadFile("daten/data.ini"); }
    void Save(const std::string& text) const { m_tmp.WriteFile("daten/data.ini", text); }
    static void Type(HWND prompt, const char* text)
    {
        ::SetWindowText(::GetDlgItem(prompt, kEdit), text);
        ClickItem(prompt, IDOK);
    }
    DWORD AddEmployee(const char* last, const char* number, int salutation)
    {
        CMitarbeiter e;
        e.m_strFields[2] = last;
        e.m_strFields[0] = number;
        e.m_nSalutation = salutation;
        EXPECT_TRUE(e.Insert());
        return e.GetRecordId();
    }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CString m_oldBase, m_oldRecordFile;
    std::vector<CString> boxes;
};

TEST_F(ShellDialogs, PasswordPromptRightWrongAndCancel)
{
    EXPECT_TRUE(NoDialogWhile("the prompt without a password", [] { return AskPassword(nullptr); }));

    CGlobalDaten settings;
    ASSERT_TRUE(settings.SetStartPassword("Geheim"));
    // Wrong twice, then right in capitals: two messages, then through. A wrong entry's message
    // runs inside the click, so its answer is queued before the click.
    std::vector<int> focusAfterBox;
    std::vector<bool> promptInFront;
    LaterOn<CKennwortDlg>("the password prompt", [&](CKennwortDlg& prompt) {
        const HWND h = prompt.m_hWnd;
        for (const char* wrong : {"falsch", "geheim1"}) {
            AnswerBoxLater();
            Type(h, wrong);
            focusAfterBox.push_back(::GetDlgCtrlID(::GetFocus()));
            promptInFront.push_back(ActiveDialog() == h);
        }
        Type(h, "GEHEIM");
    });
    EXPECT_TRUE(AskPassword(nullptr));
    ASSERT_EQ(2u, boxes.size());
    for (const CString& text : boxes) EXPECT_GE(text.Find("Kennwort falsch"), 0) << text;
    EXPECT_EQ((std::vector<int>{kEdit, kEdit}), focusAfterBox);
    EXPECT_EQ((std::vector<bool>{true, true}), promptInFront);

    LaterOn<CKennwortDlg>("the password prompt", [](CKennwortDlg&) { PressKey(Qt::Key_Escape); });
    EXPECT_FALSE(AskPassword(nullptr));
    EXPECT_EQ(2u, boxes.size());                         // cancelling says nothing
    EXPECT_TRUE(settings.CheckStartPassword("geheim"));  // the stored password is unchanged
}

// A stored hash that cannot be checked says so rather than calling every entry wrong.
TEST_F(ShellDialogs, PasswordPromptTellsADamagedSetting)
{
    CGlobalDaten settings;
    settings.SetString("Option", "$argon2id$v=19$m=65536,t=1000,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaA");
    LaterOn<CKennwortDlg>("the password prompt", [&](CKennwortDlg& prompt) {
        const HWND h = prompt.m_hWnd;
        AnswerBoxLater();
        Type(h, "geheim");
        PressKey(Qt::Key_Escape);
    });
    EXPECT_FALSE(AskPassword(nullptr));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_GE(boxes[0].Find("Kennwort besch\xE4" "digt"), 0) << boxes[0];
}

// Shared settings damaged under a running station (beside records): the prompt checks against
// the password the station last read sound, so the lock opens only for it, whether the file was
// damaged before the prompt or while it is open. The damage is told once, naming the file, and
// the file is left as it is.
TEST_F(ShellDialogs, PasswordPromptKeepsTheLockOverDamagedSettings)
{
    Save("[GLOBAL]\r\nOption=\r\n");
    AddEmployee("Anna Berger", "7", MA_FRAU);
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("Geheim"));
    const std::string sound = Settings();
    const std::string path = m_tmp.Path("daten/data.ini");
    const std::pair<const char*, std::optional<std::string>> damaged[] = {
        {"keinen Abschnitt", "[GLOBALE]" + sound.substr(8)},
        {"Sie ist leer", std::string("\r\n")},
        {"abgeschnitten", std::string("[GLOBAL]\r\n")},
        {"Sie fehlt", std::nullopt},
        {"Zeile 2 ist weder", sound.substr(0, sound.find("Option=") + 4)},
    };
    const auto damage = [&](const std::optional<std::string>& bytes) {
        if (bytes)
            Save(*bytes);
        else
            std::filesystem::remove(path);
    };
    for (const bool whileOpen : {false, true}) {
        for (const auto& [reason, bytes] : damaged) {
            SCOPED_TRACE(std::string(reason) + (whileOpen ? ", while the prompt is open" : ""));
            Save(sound);
            ASSERT_TRUE(CGlobalDaten().HasStartPassword());
            boxes.clear();
            if (!whileOpen) damage(bytes);
            LaterOn<CKennwortDlg>("the password prompt", [&, bytes = bytes](CKennwortDlg& prompt) {
                if (whileOpen) damage(bytes);
                AnswerBoxLater();
                Type(prompt.m_hWnd, "irgendwas");
                Type(prompt.m_hWnd, "geheim");
                EndIfLeftOpen(prompt.m_hWnd, "the password prompt");
            });
            EXPECT_TRUE(AskPassword(nullptr));
            ASSERT_EQ(1u, boxes.size());
            EXPECT_GE(boxes[0].Find("Kennwort falsch"), 0) << boxes[0];
            CString told;
            if (!whileOpen) {
                ASSERT_TRUE(TakeSettingsRefusal(told));
                EXPECT_GE(told.Find(path.c_str()), 0) << told;
                EXPECT_GE(told.Find(reason), 0) << told;
                if (bytes && bytes->find("GLOBALE") != std::string::npos) {
                    // The report as the user sees it.
                    LaterOn<CMyMessageBoxDlg>("the report", [](CMyMessageBoxDlg& box) {
                        EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(QStringLiteral("damaged_settings.png"))));
                        PressKey(Qt::Key_Return);
                    });
                    ShowMessageBox(told, MB_ICONSTOP);
                }
            }
            EXPECT_EQ(bytes.value_or("(missing)"), std::filesystem::exists(path) ? Settings() : "(missing)");
            TakeSettingsRefusal(told);
        }
    }
}

// A damaged file this station never read sound gives no password to check against: the prompt
// says so, naming the file, and the lock stays.
TEST_F(ShellDialogs, PasswordPromptOnSettingsNeverReadSoundKeepsTheLock)
{
    SetBaseFolder(m_tmp.Path("nie").c_str());
    std::filesystem::create_directories(m_tmp.Path("nie/daten"));
    m_tmp.WriteFile("nie/daten/data.ini", "[GLOBALE]\r\nOption=$argon2id$v=19$m=65536,t=2,p=1$x$y\r\n");
    AnswerBoxLater();
    EXPECT_FALSE(AskPassword(nullptr));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_GE(boxes[0].Find(m_tmp.Path("nie/daten/data.ini").c_str()), 0) << boxes[0];
    EXPECT_GE(boxes[0].Find("die Sperre bleibt bestehen"), 0) << boxes[0];
}

// The lock goes by the password the station has, when the file, sound, says no password
// meanwhile (its key misspelt, its line gone); a password changed through the program counts.
TEST_F(ShellDialogs, TheLockKeepsItsPasswordWhenTheFileLosesIt)
{
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("Geheim"));
    const std::string sound = Settings();
    const size_t key = sound.find("Option=");
    ASSERT_NE(std::string::npos, key) << sound;
    std::string lost = sound;
    lost.erase(key, sound.find('\n', key) + 1 - key);
    for (const std::string& bytes : {sound.substr(0, key) + "Optoin" + sound.substr(key + 6), lost + "LastID=1\r\n"}) {
        SCOPED_TRACE(bytes);
        Save(bytes);
        boxes.clear();
        LaterOn<CKennwortDlg>("the password prompt", [&](CKennwortDlg& prompt) {
            AnswerBoxLater();
            Type(prompt.m_hWnd, "");
            Type(prompt.m_hWnd, "GEHEIM");
            EndIfLeftOpen(prompt.m_hWnd, "the password prompt");
        });
        EXPECT_TRUE(AskPassword(nullptr));
        EXPECT_EQ(1u, boxes.size()) << "the empty entry refused";
    }
    Save(sound);
    ASSERT_TRUE(CGlobalDaten().SetStartPassword(""));
    EXPECT_TRUE(NoDialogWhile("the prompt once the password was removed", [] { return AskPassword(nullptr); }));
}

// A password set or removed at another station (a second process on the folder) is the one the
// lock goes by: while the prompt is open, once the file later loses its key, and once removed.
TEST_F(ShellDialogs, APasswordReplacedAtAnotherStationNeverOpensTheLock)
{
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("alt"));
    // The other station is another user's: it notes its own lock in its own per-user settings.
    const std::string there = m_tmp.Path("there");
    const auto setThere = [&there](const char* password) {
        return InChildProcess([password, &there] {
            ::setenv("XDG_CONFIG_HOME", there.c_str(), 1);
            return CGlobalDaten().SetStartPassword(password) != FALSE;
        });
    };
    // The prompt refuses "alt" (its box answered), then opens for "neu".
    const auto oldRefusedNewTaken = [&](const char* when, const std::function<void()>& meanwhile) {
        boxes.clear();
        LaterOn<CKennwortDlg>("the password prompt", [&, when](CKennwortDlg& prompt) {
            meanwhile();
            AnswerBoxLater();
            Type(prompt.m_hWnd, "alt");
            ASSERT_EQ(1u, boxes.size()) << "\"alt\" opened the lock " << when;
            EXPECT_GE(boxes[0].Find("Kennwort falsch"), 0) << boxes[0];
            Type(prompt.m_hWnd, "neu");
            EndIfLeftOpen(prompt.m_hWnd, "the password prompt");
        });
        EXPECT_TRUE(AskPassword(nullptr)) << when;
    };
    oldRefusedNewTaken("while the prompt was open", [&] { ASSERT_TRUE(setThere("neu")); });

    std::string lost = Settings();
    lost.replace(lost.find("Option="), 6, "Optoin");
    Save(lost);
    oldRefusedNewTaken("once the file lost the key", [] {});

    ASSERT_TRUE(setThere(""));
    EXPECT_TRUE(NoDialogWhile("the prompt once another station removed the password",
                              [] { return AskPassword(nullptr); }));
    // What the station notes of its lock for a start on lost settings follows too.
    EXPECT_FALSE(StationLastRanLocked()) << "removed at another station";
    ASSERT_TRUE(setThere("wieder"));
    CGlobalDaten().GetString("Jahresurlaub", "");
    EXPECT_TRUE(StationLastRanLocked()) << "set at another station";
}

TEST_F(ShellDialogs, SearchEndsByItselfSaysWhenNothingIsFoundAndListsSeveral)
{
    const DWORD anna = AddEmployee("Anna Berger", "7", MA_FRAU);
    const DWORD bernd = AddEmployee("Bernd Bergmann", "12", MA_HERR);
    AddEmployee("Carla Sommer", "3", MA_FRAU);

    // One hit: the dialog never shows.
    bool shown = false;
    Later([&] {
        if (ActiveDialog()) {
            shown = true;
            PressKey(Qt::Key_Escape);
        }
    });
    g_strSearchText = "SOMMER";
    CSuchenDlg one;
    EXPECT_EQ(IDOK, one.DoModal());
    EXPECT_FALSE(shown);
    EXPECT_GT(one.m_nMitarbeiter, 0);
    PumpPending();

    g_strSearchText = "niemand";
    CSuchenDlg none;
    AnswerBoxLater();
    EXPECT_EQ(IDCANCEL, none.DoModal());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_GE(boxes[0].Find("kein Mitarbeiter"), 0);
    EXPECT_EQ(0, none.m_nMitarbeiter);

    // Several: in record order, the first selected; the user picks the second.
    g_strSearchText = "berg";
    CSuchenDlg several;
    std::vector<CString> rows;
    BOOL okEnabled = FALSE;
    Later([&] {
        HWND dlg = ActiveDialog();
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, kList)));
        ASSERT_NE(nullptr, list);
        for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i, 0));
        okEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDOK));
        EXPECT_EQ(0, list->GetNextItem(-1, LVNI_SELECTED));
        list->SetItemState(0, 0, LVIS_SELECTED);
        list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        ClickItem(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, several.DoModal());
    EXPECT_EQ((std::vector<CString>{"Berger, Anna (7)", "Bergmann, Bernd (12)"}), rows);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(static_cast<int>(bernd), several.m_nMitarbeiter);
    EXPECT_NE(anna, bernd);

    // An empty text: an empty list with OK disabled, Cancel the only way out.
    g_strSearchText = "";
    CSuchenDlg empty;
    Later([&] {
        okEnabled = ::IsWindowEnabled(::GetDlgItem(ActiveDialog(), IDOK));
        PressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(IDCANCEL, empty.DoModal());
    EXPECT_FALSE(okEnabled);
}

}  // namespace
