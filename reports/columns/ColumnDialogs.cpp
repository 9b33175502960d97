/*
 * Runs the dialogs that choose the columns of the report lists and their colours. The colour
 * dialogs only register their controls and arrays in their constructors; the shared base class
 * then fills the combos, exchanges the values and enables each combo by its column's flag. The
 * employee list's dialog works on its own, with a check list in place of combos.
 * EditTimeListColumns shows the whole round trip: settings into the dialog's arrays, the modal
 * run, and back into the settings only after OK.
 */
#include "reports/columns/ColumnDialogs.h"

#include "controls/combos/BitmapCombo.h"
#include "controls/panels/TextWnd.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/settings/Settings.h"

namespace {

constexpr COLORREF kHeadingBack = 0xD9E9ED;
constexpr UINT IDS_FIELD_TITLES = 1176;  // 1176-1190

// Null when the control does not exist, has no permanent CWnd object or is of another class, so
// callers skip it instead of using a wrong type.
template <class T>
T* ControlOf(CWnd* dialog, int id)
{
    CWnd* item = dialog->GetDlgItem(id);
    return item ? dynamic_cast<T*>(CWnd::FromHandlePermanent(item->m_hWnd)) : nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CColumnColorDlg, CNewDialog)

CColumnColorDlg::CColumnColorDlg(UINT nTemplate, CWnd* pParent) : CNewDialog(nTemplate, pParent) {}

// Stores pointers, not values: they point into the arrays of the derived dialog and stay valid as
// long as it lives. Columns have to be registered before the dialog opens, as the constructors do.
void CColumnColorDlg::AddColumn(int checkId, int comboId, int* color, int* visible)
{
    m_columns.push_back(Column{checkId, comboId, color, visible});
}

BOOL CColumnColorDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    for (const Column& column : m_columns) {
        auto* combo = ControlOf<CBitmapCombo>(this, column.comboId);
        if (!combo) continue;
        combo->ResetContent();
        combo->LoadImages(IDB_COLOR_CHIPS, 16);
        // The position in the combo is the value exchanged, so names and chips must follow the
        // order of the colour indexes.
        for (int i = 0; i < kColumnColorCount; ++i) {
            CLangString name;
            name.LoadString(IDS_COLOR_NAMES + i);
            combo->InsertItem(i, name, i, i);
        }
    }
    // Only after the combos are filled, because an index can't be selected in an empty combo.
    // EnableCombos then reads the flags.
    UpdateData(FALSE);
    EnableCombos();
    return TRUE;
}

// A column without a check box or flag exchanges its colour alone; its flag keeps the value the
// caller gave it.
void CColumnColorDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    for (const Column& column : m_columns) {
        DDX_CBIndex(pDX, column.comboId, *column.color);
        if (column.checkId && column.visible) DDX_NewCheckBox(pDX, column.checkId, *column.visible);
    }
}

BOOL CColumnColorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The library's check box changes its state when the button's own click reaches it, then
    // posts the click without a control handle: that one is the change to follow.
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && lParam == 0)
        for (const Column& column : m_columns)
            if (column.checkId && column.checkId == id) {
                // Brings the new check state into the flags that EnableCombos reads. It stores all
                // the controls, so the arrays already change before OK and are meaningful to the
                // caller only after IDOK.
                UpdateData(TRUE);
                EnableCombos();
                return TRUE;
            }
    return CNewDialog::OnCommand(wParam, lParam);
}

// Goes by the stored flags, not the check boxes, so it needs an UpdateData before it. Combos of
// columns without a check box are not touched.
void CColumnColorDlg::EnableCombos()
{
    for (const Column& column : m_columns)
        if (column.checkId && column.visible)
            if (CWnd* combo = GetDlgItem(column.comboId)) combo->EnableWindow(*column.visible != 0);
}

// The entries at one index describe one column. Columns 1 to 3 have 0 for the check box, so only
// their colour can be changed here.
CSpaltenJournalDlg::CSpaltenJournalDlg(CWnd* pParent) : CColumnColorDlg(IDD_SPALTEN_JOURNAL, pParent)
{
    static constexpr int kChecks[9] = {1082, 0, 0, 0, 1037, 1039, 1041, 1043, 1132};
    static constexpr int kCombos[9] = {1031, 1032, 1034, 1036, 1038, 1040, 1042, 1044, 1133};
    for (int i = 0; i < 9; ++i) AddColumn(kChecks[i], kCombos[i], &m_nColor[i], &m_bVisible[i]);
}

CSpaltenMonatDlg::CSpaltenMonatDlg(CWnd* pParent) : CColumnColorDlg(IDD_SPALTEN_MONAT, pParent)
{
    static constexpr int kChecks[8] = {0, 0, 1033, 1035, 1037, 1039, 1041, 1043};
    static constexpr int kCombos[8] = {1031, 1032, 1034, 1036, 1038, 1040, 1042, 1044};
    for (int i = 0; i < 8; ++i) AddColumn(kChecks[i], kCombos[i], &m_nColor[i], &m_bVisible[i]);
}

// Six time columns, the first two without a check box, followed by four absence colours on the
// combos 1043 to 1046 that have no flag at all.
CSpaltenDlg::CSpaltenDlg(CWnd* pParent) : CColumnColorDlg(IDD_SPALTEN, pParent)
{
    static constexpr int kChecks[6] = {0, 0, 1033, 1035, 1037, 1039};
    static constexpr int kCombos[6] = {1031, 1032, 1034, 1036, 1038, 1040};
    for (int i = 0; i < 6; ++i) AddColumn(kChecks[i], kCombos[i], &m_nTimeColor[i], &m_bTimeVisible[i]);
    for (int i = 0; i < 4; ++i) AddColumn(0, 1043 + i, &m_nAbsenceColor[i], nullptr);
}

BOOL CSpaltenDlg::OnInitDialog()
{
    CColumnColorDlg::OnInitDialog();
    for (int id : {1014, 1017})
        if (auto* heading = ControlOf<CTextWnd>(this, id)) {
            heading->SetBackColor(kHeadingBack);
            heading->Invalidate();
        }
    return TRUE;
}

IMPLEMENT_DYNAMIC(CListenSpaltenDlg, CNewDialog)

CListenSpaltenDlg::CListenSpaltenDlg(CWnd* pParent) : CNewDialog(IDD_LISTEN_SPALTEN, pParent) {}

BOOL CListenSpaltenDlg::OnInitDialog()
{
    // Attached before the base initialisation, so that the converter leaves the list alone.
    m_list.AttachDlgItem(1015, this);
    CNewDialog::OnInitDialog();
    m_list.SetColumnCount(1);
    m_list.SetColumn(0, TranslateText("Felder"), LVCFMT_LEFT, 0);
    m_list.EnableCheckBoxes(TRUE);
    m_list.ModifyStyle(WS_BORDER, 0);
    CGlobalDaten settings;
    for (int i = 0; i < kFieldCount; ++i) {
        CString title;
        // Fields 10 to 12 take their titles from the settings, field 11 from GetZusatz with index
        // 1. The others use the text 1176 + i, so field 13 is text 1189.
        if (i >= 10 && i <= 12) {
            title = GetZusatz(settings, i - 10);
        } else {
            CLangString text;
            text.LoadString(IDS_FIELD_TITLES + i);
            title = text;
        }
        const int row = m_list.AddItem(title, -1, i);
        m_list.SetCheck(row, m_bField[i] != 0);
    }
    m_list.AutoFitColumns(-1);
    return TRUE;
}

// Takes row i as field i, so the rows must stay in the order OnInitDialog added them. m_bField
// changes only here, and a failed UpdateData keeps the dialog open.
void CListenSpaltenDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    for (int i = 0; i < kFieldCount; ++i) m_bField[i] = m_list.GetCheck(i) ? 1 : 0;
    EndDialog(IDOK);
}

// Returns FALSE when the dialog is not confirmed, before any setting is written. TellUnsavedChange
// comes last, once all the new values are in the settings.
BOOL EditTimeListColumns(CWnd* parent)
{
    CGlobalDaten settings;
    CSpaltenDlg dlg(parent);
    for (int i = 0; i < 6; ++i) {
        dlg.m_bTimeVisible[i] = GetListenFeld(settings, i);
        dlg.m_nTimeColor[i] = GetListenColor(settings, i);
    }
    for (int i = 0; i < 4; ++i) dlg.m_nAbsenceColor[i] = GetListen2Color(settings, i);
    if (dlg.DoModal() != IDOK) return FALSE;
    for (int i = 0; i < 6; ++i) {
        SetListenFeld(settings, i, dlg.m_bTimeVisible[i]);
        SetListenColor(settings, i, dlg.m_nTimeColor[i]);
    }
    for (int i = 0; i < 4; ++i) SetListen2Color(settings, i, dlg.m_nAbsenceColor[i]);
    TellUnsavedChange(settings);
    return TRUE;
}
