/*
 * Gives the pages shared helpers for rereading fields, moving the focus and showing translated
 * messages.
 */
#include "app/employeesheet/SheetSupport.h"

#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"

void RefocusControl(CWnd* dialog, HWND focus)
{
    if (focus && ::IsWindow(focus)) dialog->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
}

void RereadFields(CWnd* dialog)
{
    // Noted before the read, because a failing UpdateData can move the focus to the field it
    // rejects.
    const HWND focus = ::GetFocus();
    if (dialog->UpdateData(TRUE)) dialog->UpdateData(FALSE);
    RefocusControl(dialog, focus);
}

int ShowTextId(UINT textId, UINT type)
{
    CLangString text;
    text.LoadString(textId);
    return GetUiServices().ShowMessageBox(text, type);
}
