/*
 * Routes message boxes, dialogs and progress to the installed table, or to a recording table when
 * none is installed. In the recording table a box, dialog or shell call takes the next scripted
 * answer, notes what was asked and what was answered, and then returns. Answers, calls and
 * progress flags share one mutex, which each helper locks for itself.
 */
#include "core/ui/UiServices.h"

#include "platform/base/Resources.h"

#include <atomic>
#include <utility>

namespace {
// Null stands for the recording table, which GetUiServices then supplies.
std::atomic<CUiServices*> g_installed{nullptr};
}  // namespace

bool CRecordingUiServices::PopAnswer(Answer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With an empty queue the answer is left untouched, so callers fill in their default before
    // the call. One queue serves all kinds of call, so answers must be queued in the order in
    // which the calls will come.
    if (m_answers.empty()) return false;
    answer = std::move(m_answers.front());
    m_answers.pop_front();
    return true;
}

void CRecordingUiServices::Record(UiCall call)
{
    // Takes the mutex itself; since std::mutex is not recursive, a caller must not hold it here.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

int CRecordingUiServices::MessageBox(const CString& text, const CString& caption, UINT type)
{
    Answer answer{IDOK, {}};
    PopAnswer(answer);
    UiCall call(UiCallKind::MessageBox);
    call.text = text;
    call.caption = caption;
    call.type = type;
    call.result = answer.result;
    Record(std::move(call));
    return static_cast<int>(answer.result);
}

int CRecordingUiServices::ShowMessageBox(const CString& text, UINT type)
{
    Answer answer{IDOK, {}};
    PopAnswer(answer);
    UiCall call(UiCallKind::ShowMessageBox);
    call.text = text;
    call.type = type;
    call.result = answer.result;
    Record(std::move(call));
    return static_cast<int>(answer.result);
}

int CUiServices::ShowChoiceBox(const CString& text, UINT type, const std::vector<CString>& buttons)
{
    // The number of captions picks the standard box whose buttons stand in for them; the captions
    // themselves are not shown.
    const UINT kind = buttons.size() >= 3 ? MB_YESNOCANCEL : buttons.size() == 2 ? MB_YESNO : MB_OK;
    // Clears the caller's button set but keeps the icon and default-button bits of type.
    switch (ShowMessageBox(text, (type & ~MB_TYPEMASK) | kind)) {
        case IDYES: case IDOK: return 1;
        case IDNO: return 2;
        // With three captions Cancel is the third button, hence 3; with fewer it means the box was
        // closed, hence 0.
        case IDCANCEL: return buttons.size() >= 3 ? 3 : 0;
        default: return 0;
    }
}

int CRecordingUiServices::ShowChoiceBox(const CString& text, UINT type, const std::vector<CString>& buttons)
{
    // Works out the default button's number as the answer for an empty queue: MB_DEFBUTTON2 gives
    // 2, and neither flag gives 1.
    const int def = (type & MB_DEFBUTTON3) ? 3 : (type & MB_DEFBUTTON2) ? 2 : 1;
    Answer answer{def, {}};
    PopAnswer(answer);
    UiCall call(UiCallKind::ShowMessageBox);
    call.text = text;
    call.type = type;
    // Captions Keep and Replace are recorded as "Keep|Replace".
    for (size_t i = 0; i < buttons.size(); ++i) call.caption += (i ? "|" : "") + buttons[i];
    call.result = answer.result;
    Record(std::move(call));
    return static_cast<int>(answer.result);
}

BOOL CRecordingUiServices::FileDialog(BOOL bOpen, const CString& filter, const CString& initialFolder,
                                      const CString& defaultExt, const CString& title, CString& path)
{
    Answer answer{FALSE, {}};
    PopAnswer(answer);
    UiCall call(UiCallKind::FileDialog);
    call.bOpen = bOpen;
    call.filter = filter;
    call.folder = initialFolder;
    call.defaultExt = defaultExt;
    call.caption = title;
    // Records the path as the caller gave it, so this must come before the chosen path overwrites
    // it below.
    call.path = path;
    call.result = answer.result;
    Record(std::move(call));
    // An answer of 0 counts as cancelled and leaves the caller's path as it was, even if the
    // queued answer carried one.
    if (!answer.result) return FALSE;
    path = answer.path;
    return TRUE;
}

BOOL CRecordingUiServices::ChooseFolder(const CString& title, CString& folder)
{
    Answer answer{FALSE, {}};
    PopAnswer(answer);
    UiCall call(UiCallKind::ChooseFolder);
    call.caption = title;
    // The initial folder is noted before the answer can replace it.
    call.path = folder;
    call.result = answer.result;
    Record(std::move(call));
    if (!answer.result) return FALSE;
    folder = answer.path;
    return TRUE;
}

BOOL CRecordingUiServices::ShellOpen(const CString& target)
{
    Answer answer{FALSE, {}};
    PopAnswer(answer);
    UiCall call(UiCallKind::ShellOpen);
    call.text = target;
    call.result = answer.result;
    Record(std::move(call));
    // The record keeps the queued number; the caller gets plain TRUE or FALSE.
    return answer.result ? TRUE : FALSE;
}

BOOL CRecordingUiServices::BeginProgress(int total, BOOL bSmooth)
{
    BOOL result;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Test and set happen under one lock, so of two threads starting at once only one gets
        // TRUE. The block ends before Record, which locks the same mutex. No scripted answer is
        // used up.
        result = m_bProgressAvailable && !m_bProgressRunning;
        if (result) m_bProgressRunning = TRUE;
    }
    UiCall call(UiCallKind::BeginProgress);
    call.total = total;
    call.bSmooth = bSmooth;
    call.result = result;
    Record(std::move(call));
    return result;
}

void CRecordingUiServices::StepProgress(int step)
{
    // Recorded whether or not progress is running.
    UiCall call(UiCallKind::StepProgress);
    call.step = step;
    Record(std::move(call));
}

void CRecordingUiServices::EndProgress()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Lets the next BeginProgress succeed again, provided progress is available.
        m_bProgressRunning = FALSE;
    }
    Record(UiCall(UiCallKind::EndProgress));
}

void CRecordingUiServices::QueueAnswer(INT_PTR result, const CString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(Answer{result, path});
}

std::vector<UiCall> CRecordingUiServices::GetCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made under the lock, so the caller can read it while further calls are recorded.
    return m_calls;
}

std::vector<UiCall> CRecordingUiServices::TakeCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Handing over and emptying happen under one lock; GetCalls followed by ClearCalls could lose
    // a call recorded between the two.
    return std::exchange(m_calls, {});
}

void CRecordingUiServices::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

void CRecordingUiServices::SetProgressAvailable(BOOL bAvailable)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bProgressAvailable = bAvailable;
    // Also ends a running progress, so that making it available again does not start out as busy.
    if (!bAvailable) m_bProgressRunning = FALSE;
}

void CRecordingUiServices::Reset()
{
    // Clears this table's own state only; an installed table stays installed.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_answers.clear();
    m_bProgressAvailable = FALSE;
    m_bProgressRunning = FALSE;
}

CRecordingUiServices& GetRecordingUiServices()
{
    static CRecordingUiServices table;
    return table;
}

CUiServices& GetUiServices()
{
    CUiServices* installed = g_installed.load();
    return installed ? *installed : GetRecordingUiServices();
}

CUiServices* SetUiServices(CUiServices* pServices)
{
    CUiServices* previous = g_installed.exchange(pServices);
    // Gives the recording table instead of null, so the result can be used directly or passed back
    // later to restore the former table.
    return previous ? previous : &GetRecordingUiServices();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    return GetUiServices().MessageBox(CString(lpszText), CString(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT /*nIDHelp*/)
{
    // The id is resolved to its text here, so the table receives text for both overloads.
    return GetUiServices().MessageBox(CString(FindResourceString(nIDPrompt)), CString(), nType);
}
