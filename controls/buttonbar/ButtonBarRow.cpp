/*
 * Puts a CButtonBar in place of the dialog control and sets its frame mode from the context, or
 * returns the failure result when the take-over yields no bar.
 */
#include "controls/buttonbar/ButtonBarRow.h"

#include "controls/buttonbar/ButtonBar.h"
#include "controls/converter/ConverterTakeOver.h"

ConvertResult MakeButtonBar(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    ConvertResult failure;
    auto* bar = TakeOverDlgItem<CButtonBar>(hCtrl, ctx, failure);
    if (!bar) return failure;
    bar->m_bFrameMode = ctx.bMainView;
    // SetButtons would make one empty button out of an empty text, so then only the window text is
    // cleared.
    if (!text.IsEmpty())
        bar->SetButtons(text);
    else
        bar->SetWindowText("");
    return ConvertResult::kConverted;
}
