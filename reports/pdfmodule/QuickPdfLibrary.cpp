/*
 * Loads the optional PDF module at run time and forwards calls to it through a table of function
 * pointers. LoadDll opens the module, looks up its exports and creates one instance, whose number
 * m_nInstance is then passed with each forwarded call. The table is used only when every export
 * was found. The forwarding methods check IsUsable first, so callers may use them without a loaded
 * module and get 0. Unload undoes the steps in reverse and also runs at the start of LoadDll and
 * in the destructor.
 */
#include "reports/pdfmodule/QuickPdfLibrary.h"

#include "platform/ui/module/RuntimeModule.h"

const char kQuickPdfModuleName[] = "QuickPDFDLL0723.dll";

// The module's call table, in the order the exports are looked up.
struct CQuickPdfLibrary::Entries
{
    // Returns the instance number that the other entries take as their first argument.
    int (*CreateLibrary)();
    int (*ReleaseLibrary)(int);
    int (*SetPageSize)(int, const char*);
    int (*SetMeasurementUnits)(int, int);
    int (*SetOrigin)(int, int);
    int (*AddStandardFont)(int, int);
    int (*NewPage)(int);
    int (*SaveToFile)(int, const char*);
    int (*SetTextColor)(int, double, double, double);
    int (*SetLineColor)(int, double, double, double);
    int (*SetFillColor)(int, double, double, double);
    int (*SetLineWidth)(int, double);
    int (*DrawLine)(int, double, double, double, double);
    int (*SelectFont)(int, int);
    int (*SetTextSize)(int, double);
    int (*DrawText)(int, double, double, const char*);
    double (*GetTextWidth)(int, const char*);
    int (*DrawBox)(int, double, double, double, double, int);
    int (*AddImageFromFile)(int, const char*, int);
    int (*SelectImage)(int, int);
    int (*DrawImage)(int, double, double, double, double);
};

namespace {

// F is deduced from the table's field, so the cast takes its signature from there and nothing
// compares it with the export. "NewPage" is looked up as "QuickPDFNewPage". error is only ever set
// here, not cleared, so one missing export still shows after the later lookups succeed.
template <typename F>
void Resolve(HMODULE module, const char* name, F& entry, BOOL& error)
{
    const CString full = CString("QuickPDF") + name;
    entry = reinterpret_cast<F>(::GetProcAddress(module, full));
    if (!entry) error = TRUE;
}

}  // namespace

CQuickPdfLibrary::~CQuickPdfLibrary()
{
    Unload();
}

// The order matters: the instance is released through the table, and that code lies in the module,
// so the table goes next and the module last. Clearing the members makes a second call do nothing.
void CQuickPdfLibrary::Unload()
{
    if (m_entries && m_nInstance > 0 && m_entries->ReleaseLibrary) m_entries->ReleaseLibrary(m_nInstance);
    m_nInstance = 0;
    delete m_entries;
    m_entries = nullptr;
    if (m_hModule) ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

BOOL CQuickPdfLibrary::LoadDll()
{
    Unload();
    // Cleared before the lookups, so a failure in an earlier attempt does not spoil this one.
    m_bError = FALSE;
    m_hModule = ::LoadLibrary(kQuickPdfModuleName);
    if (!m_hModule) return FALSE;
    // The braces start all the pointers as null.
    m_entries = new Entries{};
    Entries& e = *m_entries;
    Resolve(m_hModule, "CreateLibrary", e.CreateLibrary, m_bError);
    Resolve(m_hModule, "ReleaseLibrary", e.ReleaseLibrary, m_bError);
    Resolve(m_hModule, "SetPageSize", e.SetPageSize, m_bError);
    Resolve(m_hModule, "SetMeasurementUnits", e.SetMeasurementUnits, m_bError);
    Resolve(m_hModule, "SetOrigin", e.SetOrigin, m_bError);
    Resolve(m_hModule, "AddStandardFont", e.AddStandardFont, m_bError);
    Resolve(m_hModule, "NewPage", e.NewPage, m_bError);
    Resolve(m_hModule, "SaveToFile", e.SaveToFile, m_bError);
    Resolve(m_hModule, "SetTextColor", e.SetTextColor, m_bError);
    Resolve(m_hModule, "SetLineColor", e.SetLineColor, m_bError);
    Resolve(m_hModule, "SetFillColor", e.SetFillColor, m_bError);
    Resolve(m_hModule, "SetLineWidth", e.SetLineWidth, m_bError);
    Resolve(m_hModule, "DrawLine", e.DrawLine, m_bError);
    Resolve(m_hModule, "SelectFont", e.SelectFont, m_bError);
    Resolve(m_hModule, "SetTextSize", e.SetTextSize, m_bError);
    Resolve(m_hModule, "DrawText", e.DrawText, m_bError);
    Resolve(m_hModule, "GetTextWidth", e.GetTextWidth, m_bError);
    Resolve(m_hModule, "DrawBox", e.DrawBox, m_bError);
    Resolve(m_hModule, "AddImageFromFile", e.AddImageFromFile, m_bError);
    Resolve(m_hModule, "SelectImage", e.SelectImage, m_bError);
    Resolve(m_hModule, "DrawImage", e.DrawImage, m_bError);
    if (m_bError) {
        // Nothing of a module with a missing export is called, not even its release.
        delete m_entries;
        m_entries = nullptr;
        ::FreeLibrary(m_hModule);
        m_hModule = nullptr;
        return FALSE;
    }
    // With no instance created, the module and the table stay in place although FALSE is returned;
    // the next Unload frees them and skips the release, as m_nInstance is not above 0.
    m_nInstance = e.CreateLibrary();
    return m_nInstance > 0;
}

// Each call answers 0 when the library is not usable.
#define QUICKPDF_CALL(expr) return IsUsable() ? m_entries->expr : 0

// Inside the macro the name after m_entries-> is the table's function pointer, not this method, so
// the call does not recurse.
int CQuickPdfLibrary::SetPageSize(const char* name) { QUICKPDF_CALL(SetPageSize(m_nInstance, name)); }
int CQuickPdfLibrary::SetMeasurementUnits(int units) { QUICKPDF_CALL(SetMeasurementUnits(m_nInstance, units)); }
int CQuickPdfLibrary::SetOrigin(int origin) { QUICKPDF_CALL(SetOrigin(m_nInstance, origin)); }
int CQuickPdfLibrary::AddStandardFont(int font) { QUICKPDF_CALL(AddStandardFont(m_nInstance, font)); }
int CQuickPdfLibrary::NewPage() { QUICKPDF_CALL(NewPage(m_nInstance)); }
int CQuickPdfLibrary::SaveToFile(const char* utf8Path) { QUICKPDF_CALL(SaveToFile(m_nInstance, utf8Path)); }
int CQuickPdfLibrary::SetTextColor(double r, double g, double b) { QUICKPDF_CALL(SetTextColor(m_nInstance, r, g, b)); }
int CQuickPdfLibrary::SetLineColor(double r, double g, double b) { QUICKPDF_CALL(SetLineColor(m_nInstance, r, g, b)); }
int CQuickPdfLibrary::SetFillColor(double r, double g, double b) { QUICKPDF_CALL(SetFillColor(m_nInstance, r, g, b)); }
int CQuickPdfLibrary::SetLineWidth(double width) { QUICKPDF_CALL(SetLineWidth(m_nInstance, width)); }
int CQuickPdfLibrary::DrawLine(double x1, double y1, double x2, double y2)
{
    QUICKPDF_CALL(DrawLine(m_nInstance, x1, y1, x2, y2));
}
int CQuickPdfLibrary::SelectFont(int fontId) { QUICKPDF_CALL(SelectFont(m_nInstance, fontId)); }
int CQuickPdfLibrary::SetTextSize(double size) { QUICKPDF_CALL(SetTextSize(m_nInstance, size)); }
int CQuickPdfLibrary::DrawText(double x, double y, const char* text) { QUICKPDF_CALL(DrawText(m_nInstance, x, y, text)); }
// Here the macro's 0 becomes 0.0, so without the module a text measures as having no width.
double CQuickPdfLibrary::GetTextWidth(const char* text) { QUICKPDF_CALL(GetTextWidth(m_nInstance, text)); }
int CQuickPdfLibrary::DrawBox(double left, double top, double width, double height, int options)
{
    QUICKPDF_CALL(DrawBox(m_nInstance, left, top, width, height, options));
}
int CQuickPdfLibrary::AddImageFromFile(const char* utf8Path, int options)
{
    QUICKPDF_CALL(AddImageFromFile(m_nInstance, utf8Path, options));
}
int CQuickPdfLibrary::SelectImage(int imageId) { QUICKPDF_CALL(SelectImage(m_nInstance, imageId)); }
int CQuickPdfLibrary::DrawImage(double left, double top, double width, double height)
{
    QUICKPDF_CALL(DrawImage(m_nInstance, left, top, width, height));
}

#undef QUICKPDF_CALL
