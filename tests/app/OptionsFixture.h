// A data folder, the recording UI services and helpers for driving the options' dialogs.
#pragma once

#include "controls/widgets/NewCheckBox.h"
#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <QDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs each test on a data folder with the recording UI services in force, and puts the previous
// services back afterwards.
class OptionsTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_oldServices = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
    }
    void TearDown() override
    {
        // Dialogs are closed and their pending messages handled before the check for waiting
        // steps. The recorder is emptied before the old services return, and the data folder goes
        // last.
        EndOpenDialogs();
        PumpPending();
        ExpectNoStepWaiting();
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        DataFolderTest::TearDown();
    }
    // The message boxes shown since the last call, by their first mark-up line.
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        // Taking the calls also removes those of other kinds, which are dropped here.
        for (const UiCall& call : GetRecordingUiServices().TakeCalls())
            if (call.kind == UiCallKind::ShowMessageBox || call.kind == UiCallKind::MessageBox)
                texts.push_back(std::string(call.text));
        return texts;
    }
    static std::string Text(UINT id)
    {
        CLangString text;
        text.LoadString(id);
        return std::string(text);
    }
    // Types into a field and leaves it.
    static void Type(HWND dlg, int id, LPCTSTR text)
    {
        // Setting the text moves no focus, so the message that the field was left is sent by hand.
        HWND edit = ::GetDlgItem(dlg, id);
        ::SetWindowText(edit, text);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    }
    // A check box's state, converted or plain.
    static bool Checked(HWND dlg, int id)
    {
        HWND h = ::GetDlgItem(dlg, id);
        // A converted box keeps its state in its own object; a plain one has to be asked by
        // message.
        if (auto* box = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(h))) return box->m_nState == 1;
        return ::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Clicks the box when its state is not the one asked for.
    static void SetChecked(HWND dlg, int id, bool on)
    {
        // A click toggles, so clicking a box already in the wanted state would undo it.
        if (Checked(dlg, id) != on) ClickItem(dlg, id);
        PumpPending();
    }
    static void SavePng(HWND h, const char* name)
    {
        EXPECT_TRUE(Render(h).save(QDir::current().filePath(QString::fromLatin1(name))));
    }
    // Reads a value from data.ini as text, from the first line with that key in whatever section.
    // An empty value gives an empty string, a key not found "<missing>".
    std::string Setting(const char* key) const
    {
        const std::string ini = ReadData("data.ini");
        const std::string line = std::string("\n") + key + "=";
        // The line break in front keeps a key from matching the end of a longer one, and the one
        // added to the file lets its first line match.
        const size_t at = ("\n" + ini).find(line);
        if (at == std::string::npos) return "<missing>";
        // Takes off the added line break again: for "A=5" and key A, at is 0 and the pattern has 3
        // characters, so the value starts at 2.
        const size_t start = at + line.size() - 1;
        const size_t end = ini.find_first_of("\r\n", start);
        return ini.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    CUiServices* m_oldServices = nullptr;
};
