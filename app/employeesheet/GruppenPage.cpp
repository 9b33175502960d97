/*
 * Shows the employee groups as rows with check boxes and turns the checks into flags indexed by
 * group slot. The three extra fields go through DoDataExchange, while the flags are set in the
 * list by OnInitDialog and read back in OnOK.
 */
#include "app/employeesheet/GruppenPage.h"

#include "app/employeesheet/SheetSupport.h"
#include "controls/lists/NewListCtrl3.h"
#include "core/groups/Gruppen.h"
#include "core/settings/Settings.h"

namespace {

constexpr UINT kTemplate = 163;
constexpr int kList = 1015;
constexpr int kCaptions[] = {1066, 1067, 1068};
constexpr int kExtra1 = 1069, kExtra2 = 1070, kExtra3 = 1071;
constexpr UINT kColumnTitle = 29951;  // "Gruppen"

}  // namespace

CGruppenPage::CGruppenPage() : CBgPropertyPage(kTemplate)
{
    // The array has no initializer in the class, so it is cleared here.
    for (int& flag : m_nGruppen) flag = 0;
}

void CGruppenPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kExtra1, m_strZusatz1);
    DDX_Text(pDX, kExtra2, m_strZusatz2);
    DDX_Text(pDX, kExtra3, m_strZusatz3);
}

BOOL CGruppenPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    CGlobalDaten settings;
    for (int i = 0; i < 3; ++i) SetDlgItemText(kCaptions[i], GetZusatz(settings, i));

    if (auto* list = DlgItemObject<CNewListCtrl3>(this, kList)) {
        list->SetColumnCount(1);
        list->SetColumnById(0, kColumnTitle, LVCFMT_LEFT, kColText);
        list->EnableCheckBoxes(TRUE);
        GetMitarbeitergruppen()->FillListCtrl(*list);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            // The row's item data is the group slot, so flags follow the slot and not the row: a
            // checked row 0 with item data 4 stands for m_nGruppen[4]. Slots outside the array are
            // shown unchecked.
            const auto slot = static_cast<int>(list->GetItemData(row));
            list->SetCheck(row, slot >= 0 && slot < MA_GROUP_COUNT && m_nGruppen[slot] != 0);
        }
        list->AutoFitColumns(0);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CGruppenPage::OnOK()
{
    UpdateData(TRUE);
    auto* list = DlgItemObject<CNewListCtrl3>(this, kList);
    // Without the list the flags stay as they were given; they are cleared only once there are
    // rows to read them from.
    if (!list) return;
    for (int& flag : m_nGruppen) flag = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const auto slot = static_cast<int>(list->GetItemData(row));
        if (slot >= 0 && slot < MA_GROUP_COUNT) m_nGruppen[slot] = list->GetCheck(row) ? 1 : 0;
    }
}
