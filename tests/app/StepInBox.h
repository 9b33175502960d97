// The recording UI services with a wait in the message box: a step runs inside the next box, as
// the user's time in front of a real one, while posted messages are still handled.
#pragma once

#include "core/ui/UiServices.h"

#include <functional>
#include <utility>

struct StepInBoxServices : CRecordingUiServices
{
    std::function<void()> inside;
    int ShowMessageBox(const CString& text, UINT type) override
    {
        const int answer = CRecordingUiServices::ShowMessageBox(text, type);
        if (auto step = std::move(inside)) {
            inside = nullptr;
            step();
        }
        return answer;
    }
};
