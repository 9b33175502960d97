/*
 * Turns a dialog's list view into a CNewListCtrl3 during conversion, and fills such a list with
 * the named groups.
 */
#include "controls/lists/ListRows.h"

#include "controls/converter/ConverterTakeOver.h"
#include "controls/lists/NewListCtrl3.h"
#include "controls/look/LookTables.h"
#include "core/groups/Gruppen.h"

namespace {
void SetListFooter(CWnd* pList, CColumnWnd* pStrip)
{
    static_cast<CNewListCtrl2*>(pList)->SetFooter(pStrip);
}
}  // namespace

ConvertResult MakeListView(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    SetControlBorder(CWnd::FromHandle(hCtrl), WS_BORDER, 0);
    ConvertResult failure;
    auto* list = TakeOverDlgItem<CNewListCtrl3>(hCtrl, ctx, failure);
    // A failed takeover has put its reason in failure, and nothing is set up or offered for a
    // footer.
    if (!list) return failure;
    // What AttachDlgItem adds to a list it subclasses.
    list->ModifyStyle(0, LVS_SHOWSELALWAYS);
    list->AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    list->SetSmallImages(GetThemeBitmapId(3), 16);
    list->m_bOwnerDrawnContextMenu = ctx.bMainView ? 1 : 0;
    OfferListForFooter(ctx, list, &SetListFooter);
    return ConvertResult::kConverted;
}

void CGruppen::FillListCtrl(CNewListCtrl3& list)
{
    list.DeleteAllRows();
    for (int slot = 0; slot < GRUPPEN_SLOT_COUNT; ++slot) {
        if (m_strName[slot].IsEmpty()) continue;
        const int row = list.AddItem(m_strName[slot], m_nSymbol[slot]);
        // Empty slots are skipped, so row and slot numbers drift apart: with only slots 0 and 2
        // named, row 1 carries 2. The item data is the way back to the slot.
        if (row >= 0) list.SetItemData(row, static_cast<DWORD_PTR>(slot));
    }
}
