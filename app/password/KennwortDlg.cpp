#include "app/password/KennwortDlg.h"

#include "controls/messagebox/MessageBox.h"
#include "core/settings/GlobalDaten.h"

namespace {

constexpr UINT kTemplate = 210;
constexpr int kEdit = 1099;
constexpr UINT kWrongPasswordText = 209;
constexpr UINT kDamagedPasswordText = 29983;

// The start password lives in the shared settings: a damaged file that this station never read
// sound gives no password to check against, and the lock stays. Says what is wrong, naming the
// file. (A station that read it sound checks against what it read last.)
BOOL SettingsGiveThePassword(CGlobalDaten& settings)
{
    const CString path = settings.GetFileName();
    const ProfileCheck check = CheckSharedSettingsFile(path);
    if (check.problem == ProfileProblem::None || settings.HasReadSoundSettings()) return TRUE;
    ShowMessageBox(SharedSettingsProblemText(path, check, SettingsUse::Password), MB_ICONSTOP);
    return FALSE;
}

}  // namespace

CKennwortDlg::CKennwortDlg(CWnd* pParent) : CNewDialog(kTemplate, pParent) {}

void CKennwortDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kEdit, m_strKennwort);
}

void CKennwortDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CGlobalDaten settings;
    // The password as it stands now: one replaced at another station while the prompt was open
    // opens nothing (over a damaged file, the last one read sound).
    if (settings.HasReadSoundSettings()) m_strStored = settings.GetLockPassword();
    if (settings.CheckStartPasswordAgainst(m_strStored, m_strKennwort)) {
        EndDialog(IDOK);
        return;
    }
    ShowMessageBoxId(CGlobalDaten::IsStoredPasswordDamaged(m_strStored) ? kDamagedPasswordText : kWrongPasswordText, 0);
    if (CWnd* edit = GetDlgItem(kEdit)) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit->m_hWnd), TRUE);
}

BOOL AskPassword(CWnd* pParent)
{
    CGlobalDaten settings;
    const CString stored = settings.GetLockPassword();
    if (!SettingsGiveThePassword(settings)) return FALSE;
    if (stored.IsEmpty()) return TRUE;
    CKennwortDlg dlg(pParent);
    dlg.m_strStored = stored;
    return dlg.DoModal() == IDOK;
}

int GetMode(CGlobalDaten& settings, LPCTSTR station)
{
    CString key;
    key.Format("Mode_%s", station);
    return settings.GetInt(key, 0);
}
