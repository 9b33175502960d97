#include "app/options/OptionDlg.h"

#include "app/cardreader/PortDialogs.h"
#include "app/options/CheckinOptionDlg.h"
#include "app/options/OptionDialogs.h"
#include "controls/messagebox/MessageBox.h"
#include "core/backup/Backup.h"
#include "core/groups/Gruppen.h"

namespace {

constexpr UINT kTemplate = 140;
constexpr UINT kMenu = 147;
constexpr UINT kToolbar = 149;
constexpr UINT kToolbarBitmap = 148;
constexpr UINT kNavigationMenu = 138;
constexpr UINT kPanelIcons = 147;
constexpr int kPanel = 1014;

struct PanelEntry
{
    UINT text;
    int icon;
    UINT command;
};

// Even positions go to the left column, odd ones to the right.
constexpr PanelEntry kEntries[] = {
    {148, 4, ID_OPTIONS_BASIC},    {154, 9, ID_OPTIONS_EMPLOYEE_GROUPS}, {175, 13, ID_OPTIONS_CARD_READER},
    {204, 14, ID_OPTIONS_CHECKIN}, {208, 15, ID_OPTIONS_STATION},        {243, 16, ID_OPTIONS_HOLIDAYS},
    {218, 0, ID_OPTIONS_BACKUP},   {219, 1, ID_OPTIONS_RESTORE},         {254, 17, ID_OPTIONS_LANGUAGE},
};

}  // namespace

IMPLEMENT_DYNAMIC(COptionDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(COptionDlg, CMainChildDlg)
ON_COMMAND(ID_OPTIONS_BASIC, &COptionDlg::OnGrundeinstellungen)
ON_COMMAND(ID_OPTIONS_EMPLOYEE_GROUPS, &COptionDlg::OnMitarbeitergruppen)
ON_COMMAND(ID_OPTIONS_WORK_GROUPS, &COptionDlg::OnArbeitsgruppen)
ON_COMMAND(ID_OPTIONS_CARD_READER, &COptionDlg::OnMagnetkarten)
ON_COMMAND(ID_OPTIONS_CHECKIN, &COptionDlg::OnCheckinOptionen)
ON_COMMAND(ID_OPTIONS_STATION, &COptionDlg::OnLokaleEinstellungen)
ON_COMMAND(ID_OPTIONS_HOLIDAYS, &COptionDlg::OnFeiertage)
ON_COMMAND(ID_OPTIONS_BACKUP, &COptionDlg::OnDatenSichern)
ON_COMMAND(ID_OPTIONS_RESTORE, &COptionDlg::OnDatenWiederherstellen)
ON_COMMAND(ID_OPTIONS_LANGUAGE, &COptionDlg::OnSpracheWaehlen)
END_MESSAGE_MAP()

COptionDlg::COptionDlg()
{
    m_nTemplateId = kTemplate;
    m_nMenuId = kMenu;
    m_nToolbarId = kToolbar;
    m_nToolbarBitmapId = kToolbarBitmap;
    m_nNavigationMenuId = kNavigationMenu;
}

COptionDlg::~COptionDlg() = default;

BOOL COptionDlg::OnInitDialog()
{
    // Taken over before the base initialisation, so that the converter leaves the panel alone.
    m_optionCtrl.SubclassDlgItem(kPanel, this);
    CMainChildDlg::OnInitDialog();
    m_optionCtrl.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
    m_optionCtrl.m_nBitmapId = kPanelIcons;
    for (const PanelEntry& e : kEntries) m_optionCtrl.AddEntryById(e.text, e.icon, static_cast<int>(e.command));
    return TRUE;
}

void COptionDlg::OnGrundeinstellungen()
{
    RunBasicSettings(this);
}

void COptionDlg::OnMitarbeitergruppen()
{
    EditGroupList(*GetMitarbeitergruppen(), this);
}

void COptionDlg::OnArbeitsgruppen()
{
    EditGroupList(*GetArbeitsgruppen(), this);
}

void COptionDlg::OnMagnetkarten()
{
    ChooseCardReaderPort(this);
}

void COptionDlg::OnCheckinOptionen()
{
    EditCheckinOptions(this);
}

void COptionDlg::OnLokaleEinstellungen()
{
    EditStationSettings(this);
}

void COptionDlg::OnFeiertage()
{
    EditFeiertage(this);
}

void COptionDlg::OnDatenSichern()
{
    BackupDataFolder();
}

void COptionDlg::OnDatenWiederherstellen()
{
    // The restored files are read only at the next start: the program ends through its
    // ordinary exit, after the message has been confirmed. The main window routes the command
    // to the application; a view on its own hands commands to nobody.
    if (!RestoreDataFolder()) return;
    CWnd* target = AfxGetMainWnd();
    if (!target) target = this;
    target->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
}

void COptionDlg::OnSpracheWaehlen()
{
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_FRAME_LANGUAGE, 0);
}
