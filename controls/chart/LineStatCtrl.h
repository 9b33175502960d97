// CLineStatCtrl: the statistics chart, an owner-drawn button showing up to 10 series of up to
// 100 values over labelled columns (lines, stacked areas, bars, bars with a target line) on a
// scale of 11 grid lines. On screen the whole chart is drawn once into a picture as wide as all
// columns, and painting copies the visible part beside a fixed column of value labels, so
// scrolling only copies. CStatSeries is one series, filled by the caller and handed over by copy.
#pragma once

#include "controls/widgets/WidgetSupport.h"
#include "core/values/Date.h"

inline constexpr int kStatColumns = 100;
inline constexpr int kStatMaxSeries = 10;

// Drawing types, read from the first series; any other value draws as bars.
enum StatChartType {
    kStatLines = 0,
    kStatStackedAreas = 1,
    kStatBars = 2,
    kStatBarsWithTarget = 3,
};

class CStatSeries
{
public:
    // 100 empty labels and an empty name, then Reset.
    CStatSeries() { Reset(); }

    // Values, count, colour, type, marked column and target back to their start; labels and name stay.
    void Reset();
    // Ignored outside 0-99; the count grows to column + 1 when the column lies at or beyond it.
    void SetValue(int column, int value);
    // As the integer form, and the series no longer counts as integer values.
    void SetValue(int column, double value);
    // 0.0 outside 0 ... count - 1.
    double GetValue(int column) const;
    // Clamped to 0-99.
    void SetCount(int count);
    int GetCount() const { return m_nCount; }
    // Empty outside 0-99.
    CString GetLabel(int column) const;
    void SetLabel(int column, LPCTSTR text);
    COLORREF GetColor() const { return m_color; }
    int GetType() const { return m_nType; }
    int GetMarkedColumn() const { return m_nMarkedColumn; }
    void SetMarkedColumn(int column) { m_nMarkedColumn = column; }
    CString GetName() const { return m_strName; }
    // Labels of 100 months from start: the month's first three letters, with "'yy" on the first
    // column and every January; the current month becomes the marked column. The count stays.
    void SetMonthLabels(CDate start);

    BOOL m_bIntegerValues = TRUE;
    int m_nCount = 0;
    double m_values[kStatColumns] = {};
    COLORREF m_color = 0;
    CString m_labels[kStatColumns];
    int m_nType = kStatLines;
    int m_nMarkedColumn = -1;
    CString m_strName;
    double m_dTarget = 0.0;
    COLORREF m_targetColor = RGB(0xC0, 0, 0);
};

class CLineStatCtrl : public CSelfDeleting<CButton>
{
public:
    CLineStatCtrl();
    ~CLineStatCtrl() override;

    // Subclasses the dialog item and gives it a horizontal scroll bar.
    BOOL AttachDlgItem(UINT id, CWnd* pParent);
    // Ignored when 10 series are in use; no repaint (the caller invalidates).
    void AddSeries(const CStatSeries& series);
    void RemoveAllSeries();
    void RemoveSeries(int index);
    // First column = column - 2, kept within the first series' columns.
    void ScrollToColumn(int column, BOOL bRedraw);
    // Prints the chart on one landscape page through the print job, with the title above and the
    // legend of the series' names below; an empty title prints "Statistik". FALSE when the
    // printer is not chosen or the document or page cannot start. Defined in the reports
    // library (reports/chartprint/), which a program calling it links.
    BOOL PrintChart(CString title, int firstColumn);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Draws the chart into rect of pDC: from the picture on screen, straight in print mode.
    void Paint(CDC* pDC, const CRect& rect);
    void CalcScale();
    void CalcLayout(CDC* pDC, const CRect& rect);
    CPoint ValueToPoint(int column, double value) const;
    // The rectangle of a line or area chart's value label and its DT_ alignment.
    CRect GetValueLabelRect(CDC* pDC, int column, UINT* pAlign) const;
    void UpdateScrollBar();
    int GetChartType() const { return m_series[0].m_nType; }
    // The x of a column in chart coordinates.
    int ColumnX(int column) const { return m_rcPlot.left + column * m_nColumnWidth; }

    int m_nFirstColumn = 0;
    BOOL m_bLayoutValid = FALSE;
    CBitmap m_picture;
    CFont m_chartFont;
    COLORREF m_backColor = RGB(255, 255, 255);
    int m_nLabelColumnWidth = 0;
    int m_nLabelHeight = 0;
    int m_nColumnWidth = 0;
    int m_nRowHeight = 0;
    int m_nBarWidth = 0;
    CRect m_rcContent;
    CRect m_rcPlot;
    int m_nScaleStep = 10;
    int m_nScaleBase = 0;
    int m_nScrollMax = 0;
    BOOL m_bPrintMode = FALSE;
    CStatSeries m_series[kStatMaxSeries];
    int m_nSeriesCount = 0;

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DrawChart(CDC* pDC, const CRect& rect);
    void PrintDraw(CDC* pDC, const CRect& rect);
    // The grid, the axis, the column labels and the series, on pDC in chart coordinates; shift
    // moves everything left and, in print mode, what falls left of the plot is left out.
    void DrawContent(CDC* pDC, int shift);
    void DrawLines(CDC* pDC, int shift);
    void DrawAreas(CDC* pDC, int shift);
    void DrawBars(CDC* pDC, int shift);
    // The yellow ring around the column's value label.
    void DrawMarkedEllipse(CDC* pDC, int column, int shift);
    void EnsureFont(CDC* pDC);
    void RedrawPlot();
    // The total of all series in a column.
    double ColumnTotal(int column) const;
};

// "%d" of a value truncated toward zero, saturating at +-999,999,999 (NaN: 0).
int TruncateChartValue(double value);
