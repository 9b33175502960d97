/*
 * Checks the layer through which code shows message boxes, file dialogs and progress without a
 * real user interface. GetUiServices returns the installed table, by default a shared recorder
 * that logs calls and answers them from a queue. A test queues answers first, makes its calls,
 * then takes the log and compares it entry by entry. SetUiServices swaps the table and returns the
 * previous one; null brings the recorder back.
 */
#include "core/ui/UiServices.h"
#include "platform/base/Resources.h"

#include <gtest/gtest.h>

namespace {

// The recorder is one object shared by the tests, so calls and answers left in it would show up in
// the next one. It is reset before and after, and TearDown also removes a table that a test may
// have left installed.
class UiServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { GetRecordingUiServices().Reset(); }
    void TearDown() override
    {
        SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
    }
};

}  // namespace

TEST_F(UiServicesTest, DefaultRecordsEachCallAndAnswersFromTheQueue)
{
    CRecordingUiServices& rec = GetRecordingUiServices();
    EXPECT_EQ(&rec, &GetUiServices());
    // Answers are used up in the order they were queued, whatever the kind of call: the message
    // box takes IDNO, the file dialog takes TRUE and the path.
    rec.QueueAnswer(IDNO);
    rec.QueueAnswer(TRUE, "/data/export.csv");

    EXPECT_EQ(IDNO, GetUiServices().ShowMessageBox("<strong>Frage</strong><br>Löschen?",
                                                   MB_YESNO | MB_ICONQUESTION));
    // The path goes in as the suggested name and comes out as the chosen one. The log keeps the
    // name that went in, as the check of calls[1].path shows.
    CString path = "mitarbeiter.csv";
    EXPECT_TRUE(GetUiServices().FileDialog(FALSE, "CSV (*.csv)|*.csv||", "/data", "csv", "Speichern", path));
    EXPECT_EQ("/data/export.csv", path);
    // The queue is empty: boxes say OK, dialogs and the shell are cancelled.
    EXPECT_EQ(IDOK, AfxMessageBox("Der folgende Fehler ist aufgetreten:", MB_ICONEXCLAMATION));
    // A cancelled dialog must leave the caller's path untouched, which the start values here and
    // below prove.
    CString folder = "/start";
    EXPECT_FALSE(GetUiServices().ChooseFolder("Ordner", folder));
    EXPECT_EQ("/start", folder);
    path = "x";
    EXPECT_FALSE(GetUiServices().FileDialog(TRUE, "", "", "", "", path));
    EXPECT_EQ("x", path);
    EXPECT_FALSE(GetUiServices().ShellOpen("https://example.org/handbuch"));

    // TakeCalls hands over the log and empties it. The size is an ASSERT because the lines after
    // it index into the vector.
    const std::vector<UiCall> calls = rec.TakeCalls();
    ASSERT_EQ(6u, calls.size());
    EXPECT_EQ(UiCallKind::ShowMessageBox, calls[0].kind);
    EXPECT_EQ("<strong>Frage</strong><br>Löschen?", calls[0].text);
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, calls[0].type);
    EXPECT_EQ(IDNO, calls[0].result);
    EXPECT_EQ(UiCallKind::FileDialog, calls[1].kind);
    EXPECT_FALSE(calls[1].bOpen);
    EXPECT_EQ("CSV (*.csv)|*.csv||", calls[1].filter);
    EXPECT_EQ("/data", calls[1].folder);
    EXPECT_EQ("csv", calls[1].defaultExt);
    EXPECT_EQ("Speichern", calls[1].caption);
    EXPECT_EQ("mitarbeiter.csv", calls[1].path);
    // AfxMessageBox arrives as MessageBox, a kind of its own beside the ShowMessageBox of the
    // first call.
    EXPECT_EQ(UiCallKind::MessageBox, calls[2].kind);
    EXPECT_EQ("Der folgende Fehler ist aufgetreten:", calls[2].text);
    EXPECT_EQ("", calls[2].caption);  // the application's title
    EXPECT_EQ(MB_ICONEXCLAMATION, calls[2].type);
    EXPECT_EQ(UiCallKind::ChooseFolder, calls[3].kind);
    EXPECT_EQ(UiCallKind::FileDialog, calls[4].kind);
    EXPECT_TRUE(calls[4].bOpen);
    EXPECT_EQ(UiCallKind::ShellOpen, calls[5].kind);
    EXPECT_EQ("https://example.org/handbuch", calls[5].text);
    EXPECT_TRUE(rec.GetCalls().empty());
}

TEST_F(UiServicesTest, ProgressWithAndWithoutAStatusBar)
{
    CRecordingUiServices& rec = GetRecordingUiServices();
    // Progress is answered from the recorder's state, not from the queue: it needs a status bar
    // and no other progress running. Refused calls are logged too, which makes six entries.
    EXPECT_FALSE(GetUiServices().BeginProgress(100, TRUE));  // headless: no status bar
    rec.SetProgressAvailable(TRUE);
    EXPECT_TRUE(GetUiServices().BeginProgress(100, FALSE));
    EXPECT_FALSE(GetUiServices().BeginProgress(50, FALSE));  // one runs already
    GetUiServices().StepProgress(40);
    GetUiServices().EndProgress();
    // Works again because EndProgress has freed the bar.
    EXPECT_TRUE(GetUiServices().BeginProgress(10, TRUE));
    const auto calls = rec.TakeCalls();
    ASSERT_EQ(6u, calls.size());
    EXPECT_EQ(UiCallKind::BeginProgress, calls[1].kind);
    EXPECT_EQ(100, calls[1].total);
    EXPECT_EQ(TRUE, calls[1].result);
    EXPECT_EQ(FALSE, calls[2].result);
    EXPECT_EQ(UiCallKind::StepProgress, calls[3].kind);
    EXPECT_EQ(40, calls[3].step);
    EXPECT_EQ(UiCallKind::EndProgress, calls[4].kind);
}

TEST_F(UiServicesTest, AnInstalledTableReceivesTheCalls)
{
    // Overrides a single method and inherits the rest. Its own queue is empty, so the base answers
    // IDOK, which is turned into IDRETRY; that value can come from this override alone and not
    // from the default recorder.
    struct Table : CRecordingUiServices
    {
        int MessageBox(const CString& text, const CString& caption, UINT type) override
        {
            last = text;
            return CRecordingUiServices::MessageBox(text, caption, type) == IDOK ? IDRETRY : IDABORT;
        }
        CString last;
    } table;
    CUiServices* previous = SetUiServices(&table);
    EXPECT_EQ(&GetRecordingUiServices(), previous);
    EXPECT_EQ(IDRETRY, AfxMessageBox("Festplatte voll", MB_RETRYCANCEL));
    EXPECT_EQ("Festplatte voll", table.last);
    EXPECT_TRUE(GetRecordingUiServices().GetCalls().empty());  // the default saw nothing
    // The table is a local object, so it has to be uninstalled before it goes out of scope.
    EXPECT_EQ(&table, SetUiServices(nullptr));
    EXPECT_EQ(&GetRecordingUiServices(), &GetUiServices());
}

TEST_F(UiServicesTest, AfxMessageBoxOfAStringIdShowsItsText)
{
    static const char text[] = "Datei nicht gefunden";
    // The length leaves out the terminating zero that sizeof counts.
    static const RESOURCE_ENTRY entries[] = {{RT_STRING, 64001, text, sizeof text - 1}};
    RegisterResources(entries, 1);
    GetRecordingUiServices().QueueAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(64001, MB_OKCANCEL), IDCANCEL);
    // An id without a registered text still shows a box and is logged with an empty text. The
    // queued IDCANCEL is used up by then, so the answer is the default IDOK.
    EXPECT_EQ(AfxMessageBox(64002), IDOK);  // no text: an empty box
    // Takes the string out again, so that the id has no text in later tests.
    UnregisterResources(entries, 1);
    const std::vector<UiCall> calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Datei nicht gefunden");
    EXPECT_EQ(calls[0].type, MB_OKCANCEL);
    EXPECT_EQ(calls[1].text, "");
}
