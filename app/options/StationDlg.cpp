/*
 * Lets the user choose how this station runs and carries the answer into two stores: the mode goes
 * into the settings under a key per station, the autostart choice becomes an entry in the
 * autostart folder. EditStationSettings fills the dialog from both, runs it and, after OK, writes
 * the mode before the entry. In the dialog the two mode boxes act as a pair, so a click on either
 * sets both flags. Terminal mode has to pass the password test at the click and again at OK.
 */
#include "app/options/StationDlg.h"

#include "app/options/OptionDialogs.h"
#include "app/options/OptionSupport.h"
#include "app/password/KennwortDlg.h"
#include "controls/panels/TextWnd.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/files/Folders.h"
#include "core/files/Shell.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Station.h"
#include "platform/base/StartupEntry.h"
#include "platform/base/System.h"
#include "platform/base/codepage.h"

#include <cstdlib>
#include <string>

namespace {

constexpr UINT kTemplate = 207;
constexpr int kAutostartCheck = 1105;
constexpr int kNormalCheck = 1102;
constexpr int kTerminalCheck = 1099;
constexpr int kStationPanel = 1004;
constexpr COLORREF kPanelColor = 0xFFDCC0;
constexpr UINT kIdsTerminalNeedsPassword = 29948;
constexpr const char* kRegistryPath = "HKEY_CURRENT_USER/Software/Tessavolmark/Velmorant/Velmorant";
constexpr const char* kDefaultName = "Velmorant";

}  // namespace

BEGIN_MESSAGE_MAP(CNetzwerkDlg, CNewDialog)
ON_BN_CLICKED(kNormalCheck, &CNetzwerkDlg::OnNormalmodus)
ON_BN_CLICKED(kTerminalCheck, &CNetzwerkDlg::OnTerminal)
END_MESSAGE_MAP()

CNetzwerkDlg::CNetzwerkDlg(CWnd* pParent) : CNewDialog(kTemplate, pParent) {}

void CNetzwerkDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    ExchangeCheck(pDX, kAutostartCheck, m_bAutostart);
    ExchangeCheck(pDX, kNormalCheck, m_bNormal);
    ExchangeCheck(pDX, kTerminalCheck, m_bTerminal);
}

// m_nMode must be set before DoModal, as both flags are derived from it here. A stored mode other
// than 0 or 1 ticks neither box, and OK without a click then gives 0.
BOOL CNetzwerkDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    m_bNormal = m_nMode == 0;
    m_bTerminal = m_nMode == 1;
    if (auto* panel = dynamic_cast<CTextWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kStationPanel)))) {
        panel->SetBackColor(kPanelColor);
        panel->SetText(GetStationName());
    } else if (CWnd* item = GetDlgItem(kStationPanel)) {
        item->SetWindowText(GetStationName());
    }
    UpdateData(FALSE);
    return TRUE;
}

void CNetzwerkDlg::OnNormalmodus()
{
    // Reads the controls first, so that an autostart tick just made survives the UpdateData(FALSE)
    // below.
    UpdateData(TRUE);
    m_bNormal = 1;
    m_bTerminal = 0;
    UpdateData(FALSE);
}

BOOL CNetzwerkDlg::HasTerminalPassword()
{
    if (CGlobalDaten().HasStartPassword()) return TRUE;
    if (ShowOptionMessageId(kIdsTerminalNeedsPassword, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return FALSE;
    RunBasicSettings(this);
    // Asks the settings again, since the sheet may have been left without setting a password.
    return CGlobalDaten().HasStartPassword();
}

void CNetzwerkDlg::OnTerminal()
{
    UpdateData(TRUE);
    // The flag comes from the password test and not from the box, so clicking a ticked terminal
    // box leaves it ticked while a password exists.
    m_bTerminal = HasTerminalPassword();
    m_bNormal = !m_bTerminal;
    UpdateData(FALSE);
}

void CNetzwerkDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // A mode kept from before, when the password was taken away since.
    if (m_bTerminal && !HasTerminalPassword()) {
        // The dialog stays open showing normal mode, and a further OK is needed to accept it.
        m_bTerminal = 0;
        m_bNormal = 1;
        UpdateData(FALSE);
        return;
    }
    m_nMode = m_bTerminal ? 1 : 0;
    EndDialog(IDOK);
}

void SetMode(CGlobalDaten& settings, LPCTSTR station, int mode)
{
    CString key;
    // Must match the key GetMode builds: station "PC1" gives "Mode_PC1".
    key.Format("Mode_%s", station);
    settings.SetInt(key, mode);
}

CString GetAutostartName()
{
    CString raw = GetRegistryString(kRegistryPath, "IconName");
    CString name;
    for (int i = 0; i < raw.GetLength(); ++i) {
        // Unsigned, because a plain char may be negative above 0x7F and umlauts would then fall
        // under the 0x20 test.
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) continue;
        name += static_cast<char>(c);
    }
    // Trimmed and tested only after the filtering, which can itself leave a bad name: "../"
    // becomes "..", and so the default.
    name.Trim();
    if (name.IsEmpty() || name == "." || name == "..") name = kDefaultName;
    return name;
}

CString GetRunningProgram()
{
    char path[4096] = {};
    const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
    // A full buffer means a truncated path, which counts as no path.
    if (length == 0 || length >= sizeof path) return CString();
    return CString(path, static_cast<int>(length));
}

namespace {

// The base folder as an absolute path without its closing separator.
CString AbsoluteBaseFolder()
{
    CString base = GetBaseFolder();
    // "data" started from "/home" becomes "/home/data"; if the current directory can't be read,
    // the path stays relative.
    if (!base.IsEmpty() && base[0] != '/') {
        char current[4096] = {};
        const DWORD n = GetCurrentDirectory(sizeof current, current);
        if (n > 0 && n < sizeof current) {
            CString joined = current;
            if (joined.Right(1) != "/") joined += '/';
            base = joined + base;
        }
    }
    // The length test keeps the root "/" whole, while "/srv/data//" becomes "/srv/data".
    while (base.GetLength() > 1 && (base.Right(1) == "/" || base.Right(1) == "\\"))
        base = base.Left(base.GetLength() - 1);
    return base;
}

}  // namespace

BOOL ApplyAutostart(BOOL bWanted, LPCTSTR program)
{
    const CString folder = GetAutostartFolder();
    // Without an autostart folder the result is FALSE even when no entry is wanted.
    if (folder.IsEmpty()) return FALSE;
    const CString name = GetAutostartName();
    const BOOL exists = AutostartEntryExists(folder, name);
    if (bWanted && !exists) {
        const CString started = program && *program ? CString(program) : GetRunningProgram();
        if (started.IsEmpty()) return FALSE;
        const CString base = AbsoluteBaseFolder();
        AutostartEnvironment environment{{"QUENDAL_DATEN", base}};
        // The per-user settings (and the autostart folder) lie under an absolute XDG_CONFIG_HOME.
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
            bool ok = true;
            const std::string local = codepage::Utf8ToCp1252(config, &ok);
            // A path that fails the conversion is left out, and the entry is written without this
            // variable.
            if (ok) environment.emplace_back("XDG_CONFIG_HOME", CString(local.c_str()));
        }
        return WriteAutostartEntry(folder, name, started, base, environment);
    }
    if (!bWanted && exists) return RemoveAutostartEntry(folder, name);
    return TRUE;
}

BOOL EditStationSettings(CWnd* parent)
{
    CGlobalDaten settings;
    const CString folder = GetAutostartFolder();
    CNetzwerkDlg dlg(parent);
    dlg.m_nMode = GetMode(settings, GetStationName());
    dlg.m_bAutostart = !folder.IsEmpty() && AutostartEntryExists(folder, GetAutostartName());
    if (dlg.DoModal() != IDOK) return FALSE;
    SetMode(settings, GetStationName(), dlg.m_nMode);
    // A shortcut that cannot be made or removed is not reported; the mode is stored regardless.
    ApplyAutostart(dlg.m_bAutostart);
    // The store reports nothing: what it holds now is read back.
    return TellUnsavedChange(settings, GetMode(settings, GetStationName()) == dlg.m_nMode);
}
