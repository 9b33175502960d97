#include "reports/exchange/ImportDlg.h"

#include "core/files/Shell.h"
#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"
#include "platform/base/ProfileFile.h"
#include "platform/base/SafeFile.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <sys/stat.h>

namespace {

constexpr UINT IDS_NO_EMPLOYEE_INTRO = 225;
constexpr UINT IDS_DEFAULT_NOTE_TEXT = 226;
constexpr UINT IDS_IMPORTED = 227;
constexpr UINT IDS_NOTHING_IMPORTED = 228;
constexpr UINT IDS_FORMAT_UNKNOWN = 224;
constexpr UINT IDS_UNREADABLE_LINES = 30420;
constexpr UINT IDS_IMPORT_STOPPED = 30421;
constexpr UINT IDS_IMPORT_BUSY = 30461;
constexpr UINT IDS_IMPORT_ENCODING = 30462;
constexpr UINT IDS_NO_LINE_READ = 30475;
constexpr UINT IDS_REFUSED_LINES_FILE = 30476;
constexpr UINT IDS_CLASHING_LINES = 29885;  // "%d Zeile(n) ... überschneiden ...:"
constexpr UINT IDS_CLASH_WITH_ENTRY = 29886;
constexpr UINT IDS_CLASH_WITH_LINE = 29887;
constexpr UINT IDS_CLASH_WITH_STAY = 29888;
constexpr UINT IDS_MORE_CLASHES = 29889;

constexpr int kIntro = 1125;
constexpr int kEmployeeLabel = 1124;
constexpr int kEmployeePanel = 1004;
constexpr int kAssignHeading = 1071;
constexpr int kCardLabel = 1123;
constexpr int kCombos[kImportColumns] = {1113, 1114, 1115, 1116, 1030, 1021, 1032};
constexpr int kLabels[kImportColumns] = {1117, 1118, 1119, 1120, 1121, 1122, 1123};
constexpr COLORREF kPanelColor = 0xFFDCC0;

void Inform(const CString& text)
{
    GetUiServices().ShowMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

BEGIN_MESSAGE_MAP(CImportDlg, CNewDialog)
    ON_BN_CLICKED(IDC_IMPORT_BROWSE, &CImportDlg::OnBrowse)
    ON_BN_CLICKED(IDC_IMPORT_READ, &CImportDlg::OnReadFields)
    ON_BN_CLICKED(IDC_IMPORT_START, &CImportDlg::OnStartImport)
    ON_BN_CLICKED(IDC_IMPORT_RESET, &CImportDlg::OnReset)
    ON_EN_CHANGE(IDC_IMPORT_FILE, &CImportDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(1113, &CImportDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(1114, &CImportDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(1115, &CImportDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(1116, &CImportDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(1030, &CImportDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(1021, &CImportDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(1032, &CImportDlg::OnFieldChanged)
END_MESSAGE_MAP()

CImportDlg::CImportDlg(CWnd* pParent) : CNewDialog(IDD_IMPORT, pParent)
{
    CLangString note;
    note.LoadString(IDS_DEFAULT_NOTE_TEXT);
    m_strDefaultNote = note;
}

BOOL CImportDlg::OnInitDialog()
{
    m_wndMitarbeiter.SubclassDlgItem(kEmployeePanel, this);
    CNewDialog::OnInitDialog();
    m_wndMitarbeiter.SetBackColor(kPanelColor);
    m_wndMitarbeiter.SetText(m_strMitarbeiter);
    if (m_nMitarbeiterId == 0) {
        if (CWnd* w = GetDlgItem(kEmployeeLabel)) w->ShowWindow(SW_HIDE);
        m_wndMitarbeiter.ShowWindow(SW_HIDE);
        CLangString intro;
        intro.LoadString(IDS_NO_EMPLOYEE_INTRO);
        SetDlgItemText(kIntro, intro);
    }
    UpdateControls();
    UpdateData(FALSE);
    if (!m_strFile.IsEmpty()) PostMessage(WM_COMMAND, IDC_IMPORT_READ);
    return TRUE;
}

void CImportDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_IMPORT_FILE, m_strFile);
    // Combo boxes without field names hold no choice to take: the assignment stays as it is until
    // the fields are read (the stored one then shows again).
    if (pDX->m_bSaveAndValidate && m_arrFieldNames.empty()) return;
    for (int i = 0; i < kImportColumns; ++i) {
        // A stored number beyond the current names shows no choice.
        if (!pDX->m_bSaveAndValidate && m_nColumns[i] >= static_cast<int>(m_arrFieldNames.size())) {
            int none = -1;
            DDX_CBIndex(pDX, kCombos[i], none);
            continue;
        }
        DDX_CBIndex(pDX, kCombos[i], m_nColumns[i]);
    }
}

void CImportDlg::UpdateControls()
{
    if (CWnd* w = GetDlgItem(IDC_IMPORT_READ)) w->EnableWindow(!m_strFile.IsEmpty());
    const BOOL fields = !m_arrFieldNames.empty();
    const int show = fields ? SW_SHOW : SW_HIDE;
    auto showItem = [this](int id, int how) {
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(how);
    };
    showItem(kAssignHeading, show);
    showItem(IDC_IMPORT_START, show);
    showItem(IDC_IMPORT_RESET, show);
    for (int i = 0; i < 6; ++i) {
        showItem(kLabels[i], show);
        showItem(kCombos[i], show);
    }
    const int card = fields && m_nMitarbeiterId == 0 ? SW_SHOW : SW_HIDE;
    showItem(kCardLabel, card);
    showItem(kCombos[6], card);
    const BOOL assigned = m_nColumns[0] >= 0 && m_nColumns[1] >= 0 && m_nColumns[2] >= 0 && m_nColumns[3] >= 0;
    if (CWnd* w = GetDlgItem(IDC_IMPORT_START))
        w->EnableWindow(assigned && (m_nMitarbeiterId != 0 || m_nColumns[6] >= 0));
}

void CImportDlg::FillFieldCombos()
{
    for (int id : kCombos) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        if (!combo) continue;
        combo->ResetContent();
        for (const CString& name : m_arrFieldNames) combo->AddString(name);
    }
}

void CImportDlg::OnBrowse()
{
    UpdateData(TRUE);
    CString name = "*.txt", path;
    if (!ShowOpenFileDialog("Text-Export (*.txt)|*.txt||", nullptr, name, path)) return;
    m_strFile = path;
    UpdateData(FALSE);
    UpdateControls();
    if (!m_strFile.IsEmpty()) PostMessage(WM_COMMAND, IDC_IMPORT_READ);
}

void CImportDlg::OnReadFields()
{
    UpdateData(TRUE);
    m_arrFieldNames.clear();
    FillFieldCombos();
    std::vector<CString> names;
    CString separator;
    BOOL quoted = m_bQuoted;
    if (!ReadImportHeader(m_strFile, names, separator, quoted)) {
        UpdateControls();
        return;
    }
    if (separator.IsEmpty() || names.size() < 3) {
        UpdateControls();
        CLangString text;
        text.LoadString(IDS_FORMAT_UNKNOWN);
        Inform(text);
        return;
    }
    m_strSeparator = separator;
    m_bQuoted = quoted;
    m_arrFieldNames = names;
    FillFieldCombos();
    UpdateData(FALSE);
    UpdateControls();
}

void CImportDlg::OnFieldChanged()
{
    UpdateData(TRUE);
    UpdateControls();
}

void CImportDlg::OnReset()
{
    UpdateData(TRUE);
    for (int& column : m_nColumns) column = -1;
    UpdateData(FALSE);
    UpdateControls();
}

void CImportDlg::OnStartImport()
{
    UpdateData(TRUE);
    ImportSettings settings;
    settings.employeeId = m_nMitarbeiterId;
    for (int i = 0; i < kImportColumns; ++i) settings.columns[i] = m_nColumns[i];
    settings.defaultNote = m_strDefaultNote;
    settings.separator = m_strSeparator;
    settings.quoted = m_bQuoted;
    if (!RunTimeImport(m_strFile, settings, m_result) || m_result.lines <= 0) {
        EndDialog(IDCANCEL);
        return;
    }
    m_dateEarliest = m_result.earliest;
    ReportResult();
    EndDialog(IDOK);
}

namespace {

// The length of the line numbers a box names in full (about ten lines of it, so that what
// follows them shows without scrolling); a longer list is written beside the file.
constexpr int kBoxNumbersLength = 800;

// Whether a regular file of size bytes is a list of refused lines as the import writes it: one
// number a line.
bool IsRefusedLinesList(const CString& file, off_t size)
{
    CString bytes;
    if (size <= 0 || size > (1 << 24) || ReadWholeFile(file, bytes) != READ_FILE_OK) return false;
    bool digit = false;
    for (int i = 0; i < bytes.GetLength(); ++i) {
        if (bytes[i] >= '0' && bytes[i] <= '9') {
            digit = true;
        } else if (digit && bytes[i] == '\r' && i + 1 < bytes.GetLength() && bytes[i + 1] == '\n') {
            digit = false;
            ++i;
        } else {
            return false;
        }
    }
    return !digit;
}

// Writes the list beside the import file as a new regular file of its own, or over a list an
// earlier import wrote there: never through a link and never over another file, for which the
// next free name is taken ("<file>.nicht-gelesen-2.txt"). FALSE when none can be written.
BOOL WriteRefusedLinesList(const CString& importFile, const CString& list, CString& listFile)
{
    CString suffix = TranslateText(kRefusedLinesSuffix), ext;
    const int dot = suffix.ReverseFind('.');
    if (dot > 0) {
        ext = suffix.Mid(dot);
        suffix = suffix.Left(dot);
    }
    for (int n = 1; n <= 100; ++n) {
        CString number;
        if (n > 1) number.Format("-%d", n);
        listFile = importFile + suffix + number + ext;
        const std::string osPath = ProfilePathFromName(listFile);
        struct stat st;
        SafeTarget target = SafeTarget::NewName;
        listFile = CString(codepage::Utf8ToCp1252(osPath));
        if (::lstat(osPath.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || !IsRefusedLinesList(listFile, st.st_size)) continue;
            target = SafeTarget::ReplaceName;
        }
        CSafeFileWriter writer;
        if (writer.BeginOsPath(osPath, target) &&
            writer.Write(list.GetString(), static_cast<size_t>(list.GetLength())) && writer.Commit())
            return TRUE;
        if (GetLastError() != ERROR_FILE_EXISTS) return FALSE;  // taken since: the next name
    }
    return FALSE;
}

// The refused lines' numbers for the box: all of them, or those that fit and the file beside the
// import file that lists all (one number a line), with where it is. When no such file can be
// written there, all of them.
CString RefusedLinesText(const CString& importFile, const std::vector<int>& lines, CString& where)
{
    where.Empty();
    CString numbers = FormatLineNumbers(lines);
    if (numbers.GetLength() <= kBoxNumbersLength) return numbers;
    CString list;
    for (int line : lines) {
        CString n;
        n.Format("%d\r\n", line);
        list += n;
    }
    CString listFile;
    if (!WriteRefusedLinesList(importFile, list, listFile)) return numbers;
    const int cut = numbers.Left(kBoxNumbersLength).ReverseFind(',');
    numbers = numbers.Left(cut > 0 ? cut : kBoxNumbersLength) + ", ...";
    CLangString text;
    text.Format(IDS_REFUSED_LINES_FILE, listFile.GetString());
    where = text;
    return numbers;
}

// The lines shown with their reasons in the box; the count of the others follows them.
constexpr size_t kBoxClashes = 10;

// The lines refused for a clash, each with the time it shares.
CString ClashingLinesText(const std::vector<ImportClash>& clashes)
{
    CLangString text;
    text.Format(IDS_CLASHING_LINES, static_cast<int>(clashes.size()));
    for (size_t i = 0; i < clashes.size() && i < kBoxClashes; ++i) {
        const ImportClash& c = clashes[i];
        CLangString reason;
        if (c.otherLine > 0)
            reason.Format(IDS_CLASH_WITH_LINE, c.line, c.otherLine);
        else if (c.clash.kind == TimeClash::OPEN_STAY)
            reason.Format(IDS_CLASH_WITH_STAY, c.line,
                          (c.clash.span.dateFrom.Format() + " " + c.clash.span.timeFrom.Format()).GetString());
        else
            reason.Format(IDS_CLASH_WITH_ENTRY, c.line, NameClashEntry(c.clash).GetString());
        text += "<br>" + reason;
    }
    if (clashes.size() > kBoxClashes) {
        CLangString more;
        more.Format(IDS_MORE_CLASHES, static_cast<int>(clashes.size() - kBoxClashes));
        text += "<br>" + more;
    }
    return text;
}

}  // namespace

void CImportDlg::ReportResult()
{
    // The encoding was guessed when the file has no byte-order mark: the user sees which one.
    const char* encoding = m_result.encoding == ImportEncoding::Utf8      ? "UTF-8"
                           : m_result.encoding == ImportEncoding::Cp1252 ? "Windows-1252 (ANSI)"
                                                                         : "UTF-16";
    CLangString read;
    read.Format(IDS_IMPORT_ENCODING, encoding);
    CString where, numbers;
    if (m_result.unreadable > 0) numbers = RefusedLinesText(m_strFile, m_result.unreadableLines, where);
    auto withWhere = [&where](const CString& text) { return where.IsEmpty() ? text : text + "<br>" + where; };

    // Not one line read (the fields assigned wrongly, say): that first, in one box, with the lines.
    if (m_result.read == 0 && m_result.unreadable > 0) {
        CLangString text;
        text.Format(IDS_NO_LINE_READ, m_result.unreadable, numbers.GetString());
        Inform(withWhere(text) + "<br>" + read);
        return;
    }
    CLangString text;
    if (m_result.lockTimeout)
        text.LoadString(IDS_IMPORT_BUSY);
    else if (m_result.insertFailed)
        text.Format(IDS_IMPORT_STOPPED, m_result.stored);
    else if (m_result.stored > 0)
        text.Format(IDS_IMPORTED, m_result.stored);
    else
        text.LoadString(IDS_NOTHING_IMPORTED);
    Inform(text + "<br>" + read);
    if (m_result.unreadable > 0) {
        CLangString lines;
        lines.Format(IDS_UNREADABLE_LINES, m_result.unreadable, numbers.GetString());
        Inform(withWhere(lines));
    }
    if (!m_result.clashes.empty()) Inform(ClashingLinesText(m_result.clashes));
}
