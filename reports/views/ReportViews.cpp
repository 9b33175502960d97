/*
 * Helpers shared by several report views for the group choice, the period steps, list output and
 * the look of lists and footers. They hold no state of their own and work on the view, list or
 * period passed in, on the settings and on a few globals. Commands for the main window are posted,
 * so whatever their handlers read has to be in place beforehand.
 */
#include "reports/views/ReportViews.h"

#include "controls/colorlist/NewListCtrl4.h"
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/combos/BitmapCombo.h"
#include "controls/look/ListColumnColors.h"
#include "core/files/Shell.h"
#include "core/groups/Gruppen.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/ui/UiServices.h"
#include "core/values/Period.h"
#include "reports/listprint/ListPrint.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/progress/OutputProgress.h"

#include <algorithm>

namespace {

constexpr int kAllGroupsImage = 6;

}  // namespace

BOOL IsInViewGroup(const CMitarbeiter& employee, int group)
{
    if (group == kAllGroups) return TRUE;
    // The range is tested before the flag is read, so a stray group number never indexes outside
    // m_bGroups.
    return group >= 0 && group < MA_GROUP_COUNT && employee.m_bGroups[group];
}

CString ViewGroupName(int group)
{
    return group == kAllGroups ? CString() : GetMitarbeitergruppen()->GetName(group);
}

void FillViewGroupCombo(CWnd* view, int comboId)
{
    CWnd* item = view->GetDlgItem(comboId);
    // FromHandlePermanent yields only an object that is really attached to the control. If the
    // dialog item is missing or is no CBitmapCombo, the cast gives null and nothing is filled.
    auto* combo = item ? dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(item->m_hWnd)) : nullptr;
    if (!combo) return;
    GetMitarbeitergruppen()->FillComboBox(*combo);
    CLangString all;
    all.LoadString(IDS_ALL_GROUPS);
    combo->InsertItem(0, all, kAllGroupsImage, kAllGroups);
}

void StepViewPeriod(CPeriod& period, int delta)
{
    // Only the months are compared, not the years. A period from January 2022 to December 2023 is
    // therefore also in year mode; stepping forward counts from its end year and gives the whole
    // of 2024.
    const BOOL yearMode = period.m_start.Month() == 1 && period.m_end.Month() == 12;
    CDate start = period.m_start;
    if (start.IsEmpty()) start.SetToday();
    // The first exists in every month, so a step cannot land on a missing day. A period from 15
    // March to 20 April stepped forward becomes 1 to 30 April. With a delta of 0 the period is
    // just widened to the full month, or year, of its start.
    start.SetDay(1);
    const int endYear = period.m_end.IsEmpty() ? start.GetYear() : period.m_end.GetYear();
    if (delta > 0) {
        if (yearMode)
            start = CDate(1, 1, endYear - 1);
        else
            start.Subtract(0, 1, 0);  // AddMonths only carries upwards: January back is December
    } else if (delta < 0) {
        if (yearMode)
            start = CDate(1, 1, endYear + 1);
        else
            start.AddMonths(1, 0);
    }
    if (start.IsEmpty()) return;  // beyond the calendar's years: the period stays
    period.m_start = start;
    CDate end = start;
    if (yearMode)
        end = CDate(31, 12, start.GetYear());
    else
        end.SetDay(31);
    period.SetEnd(end);
}

void SetPeriodToMonth(CPeriod& period, const CDate& date)
{
    if (date.IsEmpty()) return;
    CDate start = date;
    start.SetDay(1);
    period.m_start = start;
    CDate end = date;
    // Relies on SetDay holding 31 to the last day of a shorter month.
    end.SetDay(31);
    period.SetEnd(end);
}

void PrintListToPreview(CNewListCtrl3& list, const CString& title)
{
    CGlobalDaten settings;
    int left = 10, top = 10, right = 10, bottom = 10;
    GetDruckenRand(settings, left, top, right, bottom);
    // Both documents are emptied and the minimum font size is set before anything is recorded into
    // them.
    ResetPageDocuments(TRUE);
    g_nMinPrintFontSize = settings.GetInt("MinFontsize", 6);
    // A list of 50 rows makes 150 steps: 50 for reading the cells and 50 for each document. Both
    // recordings share the cells read once below.
    COutputProgress progress(3 * list.GetItemCount());  // the cells read once, the rows of both documents
    const CListPrintCells cells(list);
    list.PrintToDocument(&g_PageDocument, cells, title, left, top, right, bottom, TRUE, TRUE, -1, FALSE);
    list.PrintToDocument(&g_LandscapeDocument, cells, title, left, top, right, bottom, TRUE, TRUE, -1, TRUE);
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_MAIN_PREVIEW);
}

void ExportListCsv(CNewListCtrl3& list, LPCTSTR initialName)
{
    CString name = initialName, path;
    if (!ShowSaveFileDialog("CSV-Datei|*.csv||", nullptr, nullptr, name, path)) return;
    list.ExportCsv(path);
}

void SetListColumnColor(CNewListCtrl4& list, int position, int colorIndex)
{
    // Columns beyond the coloured positions are skipped silently and keep their background, which
    // also keeps the index inside the array.
    if (position < 0 || position >= CNewListCtrl4::kColoredColumns) return;
    list.m_columnBackColors[position] = ListColumnColor(colorIndex);
}

void SetViewColumnWidths(CNewListCtrl2& list, int stretchColumn, int* chars)
{
    // The width setter's padding holds the header's margins; the title itself needs its chars.
    const int charWidth = std::max(1, list.GetStringWidth("0000") / 4);
    for (int k = 0; k < list.GetColumnCount(); ++k) {
        const int title = list.GetStringWidth(list.GetColumnTitle(k));
        // Rounds up to whole characters: a title 50 pixels wide at 7 pixels a character needs (50
        // + 6) / 7 = 8. The results overwrite chars, which must hold an entry for every column of
        // the list. The character width is at least 1, so the division is always defined.
        chars[k] = std::max(chars[k], (title + charWidth - 1) / charWidth);
    }
    list.SetColumnWidthChars(stretchColumn, chars);
}

void SetupReportList(CNewListCtrl3& list, CWnd* view, UINT contextMenu)
{
    list.SetSmallImages(IDB_LIST_PICTURES, 24);
    list.ModifyStyle(WS_BORDER, 0);
    list.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    list.EnableGridLines();
    list.SetContextMenu(contextMenu, view);
    list.m_bOwnerDrawnContextMenu = TRUE;
}

CColumnWnd* AttachViewFooter(CWnd* view, CNewListCtrl2& list)
{
    CWnd* item = view->GetDlgItem(IDC_VIEW_FOOTER);
    auto* footer = item ? dynamic_cast<CColumnWnd*>(CWnd::FromHandlePermanent(item->m_hWnd)) : nullptr;
    if (!footer) return nullptr;
    // Attached first: attaching turns the separators on for a list with grid lines.
    list.SetFooter(footer);
    footer->SetColors(0xFFFFFF, 0x000000);
    footer->SetFooterStyle();
    footer->SetSeparators(FALSE);
    return footer;
}

int SelectedListRow(CNewListCtrl2& list)
{
    int row = -1;
    // The search starts from -1 so that row 0 is included. The window test lets update handlers
    // ask before the list has been created.
    return list.m_hWnd ? list.GetNextSelectedItem(&row) : -1;
}

void ShowEmployeeInMainView(int id)
{
    if (id == 0) return;
    // Set before the command is posted, because the main window handles it later and takes the
    // employee from this global.
    g_nCurrentMitarbeiter = id;
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_MAIN_SHOW_EMPLOYEE);
}

BOOL AskDeletion(UINT textId)
{
    CLangString text;
    text.LoadString(textId);
    return GetUiServices().ShowMessageBox(text, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

void ReportStoreFailure(UINT textId)
{
    CLangString text;
    text.LoadString(textId);
    GetUiServices().ShowMessageBox(text, MB_OK | MB_ICONWARNING);
}
