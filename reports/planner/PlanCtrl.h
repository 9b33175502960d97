// CPlanCtrl: the year planner's grid, an owner-drawn button with one row per employee and one
// column per day of the twelve months of a year, non-working weekdays, public holidays and
// company days off shaded, each absence a coloured bar in its employee's row. The whole year's
// grid for the visible rows is drawn into one picture, so that horizontal scrolling and panning
// only copy pixels. The geometry is kept in pure functions over PlanMetrics, which the control
// and the tests share.
#pragma once

#include "controls/widgets/WidgetSupport.h"
#include "core/text/StringValueList.h"
#include "core/values/Date.h"
#include "reports/planner/TextStamps.h"

#include <vector>

class CPageDocument;

// One bar: an absence of an employee.
class CPlanItem
{
public:
    DWORD m_nAbsenceId = 0;
    DWORD m_nEmployeeId = 0;
    CDate m_dateFrom;
    CDate m_dateTo;
    CString m_strText;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_fillColor = RGB(255, 255, 255);
    CRect m_rcDrawn;  // in grid-picture coordinates; empty when not drawn
};

enum PlanDayKind { kPlanWorkDay = 0, kPlanFreeWeekday = 1, kPlanHoliday = 2 };
enum PlanHitKind { kPlanHitNone = 0, kPlanHitBar = 1, kPlanHitName = 2, kPlanHitDay = 3 };

inline constexpr COLORREF kPlanBackColor = RGB(255, 255, 255);
inline constexpr COLORREF kPlanNameBackColor = RGB(250, 250, 250);
inline constexpr COLORREF kPlanHolidayColor = RGB(255, 247, 247);
inline constexpr COLORREF kPlanFreeWeekdayColor = RGB(247, 247, 247);
inline constexpr COLORREF kPlanLightLineColor = RGB(230, 230, 230);
inline constexpr COLORREF kPlanDarkLineColor = RGB(180, 190, 230);
inline constexpr COLORREF kPlanSelectionColor = RGB(236, 110, 0);
inline constexpr COLORREF kPlanBarBorderColor = RGB(200, 200, 200);
inline constexpr COLORREF kPlanVacationColor = RGB(160, 200, 245);
inline constexpr COLORREF kPlanOtherAbsenceColor = RGB(245, 245, 170);

// The grid's layout from the size of "0" in the text font and the client size.
struct PlanMetrics
{
    int charWidth = 1;
    int rowHeight = 4;
    int nameWidth = 25;
    int dayWidth = 2;
    int clientWidth = 0;
    int clientHeight = 0;
    int monthWidths[12] = {};
    int gridWidth = 0;

    // Widths of the months before month (1-12).
    int MonthLeft(int month) const;
    int VisibleGridWidth() const { return clientWidth - nameWidth; }
    // Rows a bar may be drawn in: client height / row height, less 1.
    int VisibleRowCount() const { return clientHeight / rowHeight - 1; }
};
PlanMetrics MakePlanMetrics(int charWidth, int charHeight, int clientWidth, int clientHeight, int year);

// TRUE when the range from .. to touches the year; an empty or reversed range touches nothing.
BOOL PlanRangeTouchesYear(const CDate& from, const CDate& to, int year);
// The bar's rectangle in grid-picture coordinates in visible row shownRow (row index less the
// vertical position); FALSE when it is not drawn (out of the rows in view, outside the year).
BOOL PlanBarRect(const PlanMetrics& m, int year, const CDate& from, const CDate& to, int shownRow, CRect& rect);

struct PlanHit
{
    int kind = kPlanHitNone;
    int bar = -1;      // kind 1
    int nameRow = -1;  // kind 2
    int dayRow = -1;   // kind 3
    CDate date;        // kind 3
};
// Bar before name row before day cell; the header rows never hit. barRects are the bars' drawn
// rectangles in list order (empty ones never hit).
PlanHit PlanHitTest(const PlanMetrics& m, int year, const std::vector<CRect>& barRects, int rowCount, int vpos,
                    int hpos, CPoint pt);

struct PlanScrollRanges
{
    int maxH = 0;
    int maxV = 0;
};
PlanScrollRanges MakePlanScrollRanges(const PlanMetrics& m, int rowCount);
// The horizontal position after the mouse moved from lastX to x while panning, kept within 0 .. maxH.
int PlanDragPosition(int pos, int lastX, int x, int maxH);
// The first pixel column of month (1-12), at most maxH.
int PlanMonthPosition(const PlanMetrics& m, int month, int maxH);

struct PlanDayOff
{
    CDate date;
    BOOL repeat = FALSE;
};
// kinds[month - 1][day - 1]: weekdays off the work week (seven flags, Monday first) 1; public
// holidays and company days off of the year 2, a repeating day off in every later year.
void ComputePlanDayKinds(int year, const int workWeek[7], const std::vector<CDate>& holidays,
                         const std::vector<PlanDayOff>& daysOff, int kinds[12][31]);

class CPlanCtrl : public CSelfDeleting<CButton>
{
public:
    CPlanCtrl();
    ~CPlanCtrl() override;

    // Subclasses the dialog item and gives it both scroll bars.
    BOOL AttachDlgItem(UINT id, CWnd* pParent);

    // Frees all bars, empties the rows, clears the hit state; rebuild and scroll ranges follow.
    void Clear();
    void FreePlanItems();
    // Frees and removes one bar; the selection goes when it was that bar; repaints.
    void RemoveBar(int index);
    void UpdateScrollRanges();
    void ScrollToMonth(int month);
    // Recomputes the day kinds of m_nYear from the work week, the holidays and the days off.
    void UpdateDayKinds();
    int GetDayKind(int month, int day) const { return m_nDayKinds[month - 1][day - 1]; }
    // Repaints at once.
    void Repaint();

    // Records one month of the plan into the document (0.1 mm; margins in mm: left, top, right,
    // bottom), a page per rows-per-page rows.
    void PrintMonth(CPageDocument& doc, int month, const CString& title, BOOL landscape, const int margins[4]);
    // The rows that fit a printed page of the content height (0.1 mm), at least 1.
    static int PrintRowsPerPage(int contentHeight);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The whole paint on a context of the client size: the picture when rebuild is due, then the frame.
    void Paint(CDC* pDC, const CRect& client);

    int m_nHPos = 0;
    int m_nVPos = 0;
    CBitmap m_gridPicture;
    BOOL m_bRebuild = TRUE;
    BOOL m_bUpdateScroll = TRUE;
    int m_nYear = 0;
    int m_nFontSize = 80;
    int m_nMonthFontSize = 100;
    int m_nSmallFontSize = 70;
    CFont m_font;  // the row names and the bars' notes
    CFont m_smallFont;             // the day letters and numbers
    int m_nSmallFontDayWidth = 0;  // the day width m_smallFont was fitted to
    PlanMetrics m_metrics;
    PlanScrollRanges m_ranges;
    int m_nDayKinds[12][31] = {};
    int m_nDayKindsYear = -1;
    int m_nHitKind = kPlanHitNone;
    CDate m_hitDate;
    int m_nHitRow = -1;
    int m_nSelectedRow = -1;
    int m_nSelectedBar = -1;
    BOOL m_bDragging = FALSE;
    CPoint m_dragPoint;
    int m_nMonthRequest = 0;
    UINT m_nContextMenu = 0;
    CStringValueList m_rows;
    std::vector<CPlanItem*> m_bars;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void EnsureFonts(CDC* pDC);
    // The font of the day letters and numbers, made again only for another day width.
    void FitSmallFont(CDC* pDC, int dayWidth);
    // The grid picture: the year's background (drawn again only for another year, size or
    // today), with the bars of the rows in view on it.
    void BuildGrid(CDC* pDC, const CRect& client);
    void DrawBackground(CDC* pDC, int height, const CDate& today);
    void DrawBar(CDC* pDC, CPlanItem& bar, BOOL selected);
    void DrawBarNotes(CDC* pDC);
    void DrawFrame(CDC* pDC, const CRect& client);
    void DrawRowNames(CDC* pDC, const CRect& client);
    // Runs the hit-test and sets the selection; TRUE when something was or is selected.
    BOOL Select(CPoint point);
    void SetVPos(int pos);
    void SetHPos(int pos);

    CBitmap m_background;
    int m_nBackgroundKey[4] = {};  // year, width, height, today
    int m_nPictureSize[2] = {};
    CFont m_monthFont;
    CTextStamps m_stamps;  // the bars' notes, the day letters and numbers
};
