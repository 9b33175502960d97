/*
 * Turns dialog controls into the spare widgets. The simple factories share one path:
 * TakeOverDlgItem puts a widget object on the control, then colours, style and text are set; when
 * it returns null, the factory passes on the failure value. MakePictureList does the take-over by
 * hand because it must set the row height before the list asks for it. Both list factories change
 * the control's border before taking it over.
 */
#include "controls/spare/SpareRows.h"

#include "controls/converter/ConverterTakeOver.h"
#include "controls/look/LookTables.h"
#include "controls/spare/BitmapList.h"
#include "controls/spare/LineCtrl.h"
#include "controls/spare/LinkButtonCtrl.h"
#include "controls/spare/NewHeadlineCtrl.h"
#include "controls/spare/NewJpgListCtrl.h"

namespace {

constexpr COLORREF kGrayLineColor = 0xDCDCDC;
// Leaves 4 pixels above and below the 32-pixel picture box.
constexpr int kPictureRowHeight = CNewJpgListCtrl::kPictureBox + 8;

// Null means the take-over failed, and the caller returns failure. Otherwise the line has the
// dialog's background and its own default line colour, which MakeGrayLine then replaces.
CLineCtrl* LineOf(HWND hCtrl, CONVERT_CONTEXT& ctx, ConvertResult& failure)
{
    auto* line = TakeOverDlgItem<CLineCtrl>(hCtrl, ctx, failure);
    if (!line) return nullptr;
    line->m_backColor = ctx.backColor;
    line->SetWindowText("");
    return line;
}

ConvertResult Headline(HWND hCtrl, const CString& text, CONVERT_CONTEXT& ctx, int style)
{
    ConvertResult failure;
    auto* headline = TakeOverDlgItem<CNewHeadlineCtrl>(hCtrl, ctx, failure);
    if (!headline) return failure;
    headline->m_nStyle = style;
    headline->m_backColor = ctx.backColor;
    headline->m_textColor = ctx.textColor;
    // Sending the text through the window makes the widget split it into title and subtitle at its
    // next paint.
    headline->SetWindowText(text);
    return ConvertResult::kConverted;
}

}  // namespace

ConvertResult MakeLine(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    ConvertResult failure;
    return LineOf(hCtrl, ctx, failure) ? ConvertResult::kConverted : failure;
}

ConvertResult MakeGrayLine(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    ConvertResult failure;
    CLineCtrl* line = LineOf(hCtrl, ctx, failure);
    if (!line) return failure;
    // Set after LineOf, because the constructor has already put the theme's line colour there.
    line->m_lineColor = kGrayLineColor;
    return ConvertResult::kConverted;
}

ConvertResult MakeHeadlineLarge(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    return Headline(hCtrl, text, ctx, 1);
}

ConvertResult MakeHeadline(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    return Headline(hCtrl, text, ctx, 0);
}

ConvertResult MakeLinkButton(HWND hCtrl, DWORD, const CString& text, CONVERT_CONTEXT& ctx)
{
    ConvertResult failure;
    auto* links = TakeOverDlgItem<CLinkButtonCtrl>(hCtrl, ctx, failure);
    if (!links) return failure;
    // The text holds the entries separated by "|"; setting it also drops any layout made before.
    links->SetWindowText(text);
    return ConvertResult::kConverted;
}

ConvertResult MakeBitmapList(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    SetControlBorder(CWnd::FromHandle(hCtrl), WS_BORDER, 0);
    ConvertResult failure;
    auto* list = TakeOverDlgItem<CBitmapList>(hCtrl, ctx, failure);
    if (!list) return failure;
    list->LoadImages(GetThemeBitmapId(3));
    return ConvertResult::kConverted;
}

ConvertResult MakePictureList(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    SetControlBorder(CWnd::FromHandle(hCtrl), WS_BORDER, 0);
    auto* list = new (std::nothrow) CNewJpgListCtrl;
    // The nothrow form gives null instead of throwing, so lack of memory becomes a result code.
    if (!list) return ConvertResult::kOutOfMemory;
    list->m_bAutoDelete = TRUE;
    list->m_bOwnerDrawnContextMenu = ctx.bMainView ? 1 : 0;
    // Must be set before the SetFont call below, since MeasureItem reads it when the list asks for
    // its row height.
    list->m_nRowHeight = kPictureRowHeight;
    if (!list->AttachDlgItem(static_cast<UINT>(::GetDlgCtrlID(hCtrl)), ctx.pDialog)) {
        // No window took the object over, so it is still owned here; self-deletion is turned off
        // and the object deleted by hand.
        list->m_bAutoDelete = FALSE;
        delete list;
        return ConvertResult::kLeftAlone;
    }
    // The list asks for its row height again when it is given its font.
    list->SetFont(list->GetFont(), FALSE);
    // The cast relies on getting back the very list offered here, which is a CNewJpgListCtrl.
    OfferListForFooter(ctx, list, [](CWnd* pList, CColumnWnd* pStrip) {
        static_cast<CNewJpgListCtrl*>(pList)->SetFooter(pStrip);
    });
    return ConvertResult::kConverted;
}
