// What the converter's row factories of the control families share: the take-over of a dialog
// item by a new self-deleting control object.
#pragma once

#include "controls/converter/DialogConverter.h"
#include "platform/ui/afxwin.h"

#include <new>

// Subclasses the dialog item hCtrl with a new control of type T whose m_bAutoDelete is set; on
// failure nullptr, and failure tells why: kOutOfMemory, or kLeftAlone when the window could not
// be subclassed (the object is gone again).
template <class T>
T* TakeOverDlgItem(HWND hCtrl, CONVERT_CONTEXT& ctx, ConvertResult& failure)
{
    T* ctrl = new (std::nothrow) T;
    failure = ConvertResult::kOutOfMemory;
    if (!ctrl) return nullptr;
    ctrl->m_bAutoDelete = TRUE;
    if (!ctrl->SubclassDlgItem(::GetDlgCtrlID(hCtrl), ctx.pDialog)) {
        ctrl->m_bAutoDelete = FALSE;
        delete ctrl;
        failure = ConvertResult::kLeftAlone;
        return nullptr;
    }
    return ctrl;
}
