// CLineStatCtrl::PrintChart, declared with the chart in the control library: the chart on one
// landscape page through the print job, the title above it and the legend below.
#include "controls/chart/LineStatCtrl.h"
#include "reports/printjob/PrintJob.h"

#include <memory>

BOOL CLineStatCtrl::PrintChart(CString title, int firstColumn)
{
    if (title.IsEmpty()) title = "Statistik";

    // A temporary copy in print mode; the chart on screen stays untouched.
    auto chart = std::make_unique<CLineStatCtrl>();
    chart->m_bPrintMode = TRUE;
    for (int i = 0; i < m_nSeriesCount; ++i) chart->AddSeries(m_series[i]);
    chart->m_nFirstColumn = firstColumn;

    CPrintJob job;
    if (!job.StartDoc(title, 1) || !job.NewPage()) return FALSE;
    CDC* pDC = job.GetPrinterDC();
    const int saved = pDC->SaveDC();

    // The layout is measured in the context's font; a printer context starts with a pixel-sized
    // system font, so the text of the page is measured in 10-point Arial.
    CFont measure;
    measure.CreatePointFont(100, "Arial", pDC);
    pDC->SelectObject(&measure);

    CRect area = CPrintJob::GetMarginRect(pDC, 10, 5, 10, 10);
    const int titleHeight = 3 * pDC->GetTextExtent(CString("aBq")).cy;
    area.bottom -= titleHeight;

    // The chart between the title's band and the legend's.
    chart->Paint(pDC, CRect(area.left, area.top + titleHeight, area.right, area.bottom));
    pDC->SelectObject(&measure);
    chart->m_picture.DeleteObject();
    chart->m_chartFont.DeleteObject();

    CFont titleFont, legendFont;
    titleFont.CreatePointFont(160, "Arial", pDC);
    legendFont.CreatePointFont(100, "Arial", pDC);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SelectObject(&titleFont);
    CRect titleRect(area.left, area.top, area.right, area.top + titleHeight);
    pDC->DrawText(title, &titleRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);

    pDC->SelectObject(&legendFont);
    const CSize box = pDC->GetTextExtent(CString("00"));
    int x = area.left + chart->m_nLabelColumnWidth;
    const int top = area.bottom + (titleHeight - box.cy) / 2;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    pDC->SelectObject(&black);
    for (int i = 0; i < chart->m_nSeriesCount; ++i) {
        const CStatSeries& s = chart->m_series[i];
        CBrush fill(s.m_color);
        CBrush* old = pDC->SelectObject(&fill);
        pDC->Rectangle(x, top, x + box.cx, top + box.cy);
        pDC->SelectObject(old);
        x += box.cx * 3 / 2;
        const int nameWidth = pDC->GetTextExtent(s.m_strName).cx;
        CRect name(x, top, x + nameWidth + 1, top + box.cy);
        pDC->DrawText(s.m_strName, &name, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_NOCLIP);
        x += nameWidth + 2 * box.cx;
    }

    pDC->RestoreDC(saved);
    if (job.EndDoc()) return TRUE;
    // A job the print server refused (or could not be sent) is lost: the user is told.
    ReportPrintFailure(IDS_PRINT_NOT_ENDED, job.GetFailure());
    return FALSE;
}
