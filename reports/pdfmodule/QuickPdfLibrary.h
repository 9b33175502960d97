// CQuickPdfLibrary: the import object of the optional outside PDF module "QuickPDFDLL0723.dll".
// On this platform the module is a shared object of that name, looked for only in the program's
// own folder (never the base or data folder, which other stations can write). Every export
// named "QuickPDF<Name>" takes the library instance id first; numbers pass as doubles, texts as
// zero-terminated strings. docs/reports.md lists the call table.
#pragma once

#include "platform/base/afx.h"
#include "platform/ui/defs/WinDef.h"

extern const char kQuickPdfModuleName[];  // "QuickPDFDLL0723.dll"

class CQuickPdfLibrary
{
public:
    CQuickPdfLibrary() = default;
    // Releases the instance and frees the module.
    ~CQuickPdfLibrary();
    CQuickPdfLibrary(const CQuickPdfLibrary&) = delete;
    CQuickPdfLibrary& operator=(const CQuickPdfLibrary&) = delete;

    // Loads the module and every export, and creates the instance; FALSE when the module is not
    // in the program's folder or lacks an export (which sets the error flag).
    BOOL LoadDll();
    BOOL IsUsable() const { return m_hModule && !m_bError && m_nInstance > 0; }

    int SetPageSize(const char* name);
    int SetMeasurementUnits(int units);
    int SetOrigin(int origin);
    int AddStandardFont(int font);
    int NewPage();
    int SaveToFile(const char* utf8Path);
    int SetTextColor(double r, double g, double b);
    int SetLineColor(double r, double g, double b);
    int SetFillColor(double r, double g, double b);
    int SetLineWidth(double width);
    int DrawLine(double x1, double y1, double x2, double y2);
    int SelectFont(int fontId);
    int SetTextSize(double size);
    int DrawText(double x, double y, const char* text);
    double GetTextWidth(const char* text);
    int DrawBox(double left, double top, double width, double height, int options);
    int AddImageFromFile(const char* utf8Path, int options);
    int SelectImage(int imageId);
    int DrawImage(double left, double top, double width, double height);

    struct Entries;

private:
    void Unload();

    HMODULE m_hModule = nullptr;
    int m_nInstance = 0;
    BOOL m_bError = FALSE;
    Entries* m_entries = nullptr;
};
