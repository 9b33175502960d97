// The UI services of a test that names the message boxes it expects. A box it did not expect
// fails the test at once with the box's text and ends the open dialogs, so that the loop of a
// dialog that stays open after it returns instead of waiting for ever. Every call goes on to
// the recording table, whose calls and answers the test reads and queues as before.
#pragma once

#include "core/ui/UiServices.h"
#include "tests/controls/ModalSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ExpectedBoxes : public CUiServices
{
public:
    // Boxes whose text holds fragment are expected from now on; without one, any box is.
    void Expect(const char* fragment = "") { m_expected.emplace_back(fragment); }
    void Clear() { m_expected.clear(); }

    int MessageBox(const CString& text, const CString& caption, UINT type) override
    {
        Check(text);
        return Recording().MessageBox(text, caption, type);
    }
    int ShowMessageBox(const CString& text, UINT type) override
    {
        Check(text);
        return Recording().ShowMessageBox(text, type);
    }
    int ShowChoiceBox(const CString& text, UINT type, const std::vector<CString>& buttons) override
    {
        Check(text);
        return Recording().ShowChoiceBox(text, type, buttons);
    }
    BOOL FileDialog(BOOL bOpen, const CString& filter, const CString& initialFolder, const CString& defaultExt,
                    const CString& title, CString& path) override
    {
        return Recording().FileDialog(bOpen, filter, initialFolder, defaultExt, title, path);
    }
    BOOL ChooseFolder(const CString& title, CString& folder) override { return Recording().ChooseFolder(title, folder); }
    BOOL ShellOpen(const CString& target) override { return Recording().ShellOpen(target); }
    BOOL BeginProgress(int total, BOOL bSmooth) override { return Recording().BeginProgress(total, bSmooth); }
    void StepProgress(int step) override { Recording().StepProgress(step); }
    void EndProgress() override { Recording().EndProgress(); }

private:
    static CRecordingUiServices& Recording() { return GetRecordingUiServices(); }
    void Check(const CString& text)
    {
        const std::string shown(text.GetString());
        for (const std::string& fragment : m_expected)
            if (shown.find(fragment) != std::string::npos) return;
        ADD_FAILURE() << "a message box the test did not expect: " << shown;
        EndOpenDialogs();
    }

    std::vector<std::string> m_expected;
};
