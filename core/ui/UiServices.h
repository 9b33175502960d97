// The table of UI services: every call of the core to something the user sees or picks goes
// through it, so the core never knows windows. The application installs the real table at
// start-up; until then the default table records each call and answers from a queue, so that
// tests read what would have been shown and script what the user picks.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinUser.h"
#include "platform/base/types.h"

#include <deque>
#include <mutex>
#include <vector>

class CUiServices
{
public:
    virtual ~CUiServices() = default;

    // The system's standard message box; an empty caption stands for the application's title.
    // Returns IDOK, IDCANCEL, IDYES, IDNO, ...
    virtual int MessageBox(const CString& text, const CString& caption, UINT type) = 0;
    // The program's own message box with mark-up text; returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int ShowMessageBox(const CString& text, UINT type) = 0;
    // The same box with one to three buttons captioned by the caller (empty captions are not
    // shown); type gives the image and, with MB_DEFBUTTON2 or MB_DEFBUTTON3, the default button.
    // Answers the number of the button pressed (1-3), 0 when the box was closed without one.
    // By default the box of ShowMessageBox with Yes, No and Cancel stands for the three.
    virtual int ShowChoiceBox(const CString& text, UINT type, const std::vector<CString>& buttons);
    // The open (bOpen) or save dialog. filter in the class library's form ("Text (*.txt)|*.txt||"),
    // initialFolder may be empty; path holds the initial file name and receives the chosen full
    // path. FALSE when cancelled (path unchanged).
    virtual BOOL FileDialog(BOOL bOpen, const CString& filter, const CString& initialFolder,
                            const CString& defaultExt, const CString& title, CString& path) = 0;
    // A folder choice: folder holds the initial folder and receives the chosen one.
    virtual BOOL ChooseFolder(const CString& title, CString& folder) = 0;
    // The shell's "open" of a file or address.
    virtual BOOL ShellOpen(const CString& target) = 0;
    // The progress bar of the status bar.
    virtual BOOL BeginProgress(int total, BOOL bSmooth) = 0;
    virtual void StepProgress(int step) = 0;
    virtual void EndProgress() = 0;
};

enum class UiCallKind {
    MessageBox,
    ShowMessageBox,
    FileDialog,
    ChooseFolder,
    ShellOpen,
    BeginProgress,
    StepProgress,
    EndProgress,
};

// One recorded call; fields that the kind does not use stay empty or 0.
struct UiCall
{
    explicit UiCall(UiCallKind k) : kind(k) {}

    UiCallKind kind;
    CString text;     // message text; the shell's target
    CString caption;  // caption or dialog title
    UINT type = 0;    // MB_ flags
    BOOL bOpen = FALSE;
    CString filter;
    CString folder;  // initial folder
    CString defaultExt;
    CString path;   // file dialog or folder choice: the path given in
    int total = 0;  // BeginProgress
    BOOL bSmooth = FALSE;
    int step = 0;        // StepProgress
    INT_PTR result = 0;  // what was answered
};

// The default table: records every call and answers message boxes, dialogs, folder choices and
// the shell's "open" from a queue of scripted answers, in order. With the queue empty a box
// answers IDOK and the others FALSE. BeginProgress answers FALSE (no status bar) unless progress
// is made available, and then follows the status bar's rule: FALSE while one runs.
class CRecordingUiServices : public CUiServices
{
public:
    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    int ShowMessageBox(const CString& text, UINT type) override;
    // Recorded as a ShowMessageBox call with the captions joined by "|" as its caption; with no
    // answer queued it answers the default button.
    int ShowChoiceBox(const CString& text, UINT type, const std::vector<CString>& buttons) override;
    BOOL FileDialog(BOOL bOpen, const CString& filter, const CString& initialFolder,
                    const CString& defaultExt, const CString& title, CString& path) override;
    BOOL ChooseFolder(const CString& title, CString& folder) override;
    BOOL ShellOpen(const CString& target) override;
    BOOL BeginProgress(int total, BOOL bSmooth) override;
    void StepProgress(int step) override;
    void EndProgress() override;

    // The next answer: a button id for a box, TRUE/FALSE for the others; path is what a file
    // dialog or folder choice gives back when the answer is TRUE.
    void QueueAnswer(INT_PTR result, const CString& path = CString());
    std::vector<UiCall> GetCalls() const;
    // The calls so far, which are then forgotten.
    std::vector<UiCall> TakeCalls();
    void ClearCalls();
    void SetProgressAvailable(BOOL bAvailable);
    // Forgets calls and answers and makes progress unavailable again.
    void Reset();

private:
    struct Answer
    {
        INT_PTR result;
        CString path;
    };
    bool PopAnswer(Answer& answer);
    void Record(UiCall call);

    mutable std::mutex m_mutex;
    std::vector<UiCall> m_calls;
    std::deque<Answer> m_answers;
    BOOL m_bProgressAvailable = FALSE;
    BOOL m_bProgressRunning = FALSE;
};

// The installed table (the recording default until another is installed).
CUiServices& GetUiServices();
// Installs a table (null: the default again) and returns the one installed before. The table
// must live until it is replaced.
CUiServices* SetUiServices(CUiServices* pServices);
// The recording default table.
CRecordingUiServices& GetRecordingUiServices();

// The class library's message box, through the table (caption: the application's title).
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with the string-table text of an id (an empty text when the id has none).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
