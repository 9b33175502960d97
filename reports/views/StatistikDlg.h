// CStatistikDlg: the statistics (main view 8). The hours worked or the wages earned in each
// month of a year by the employees of the group, as a chart of twelve values with the year's
// total; the chart prints directly.
#pragma once

#include "controls/chart/LineStatCtrl.h"
#include "controls/mainview/MainChildDlg.h"
#include "core/text/StringValueList.h"

class CMyTabCtrl;

// The process-wide state of the view: group (100 all), year (0 until the first view), mode
// (0 hours, 1 wages).
extern int g_nStatisticsGroup;
extern int g_nStatisticsYear;
extern int g_nStatisticsMode;

// The sums of one year, January first: net minutes and wage cents.
struct YearStatistics
{
    LONGLONG minutes[12] = {};
    LONGLONG cents[12] = {};
};
// The entries whose date from lies in the year, of the members of the group, each counted in
// the month of its date from.
YearStatistics ComputeYearStatistics(int year, int group);
// A month's hours as the chart shows them: half an hour and less rounds down.
LONGLONG StatisticsHours(LONGLONG minutes);

class CStatistikDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(CStatistikDlg)

public:
    CStatistikDlg();
    ~CStatistikDlg() override;

    void Recalculate();
    void UpdateTitle();
    void UpdateTotals();
    void SetMode(int mode);

    CLineStatCtrl m_chart;
    YearStatistics m_sums;
    LONGLONG m_nTotalHours = 0;
    LONGLONG m_nTotalMoney = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTab();
    afx_msg void OnGroupChanged();
    afx_msg void OnLink();
    afx_msg void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnChooseYear();
    afx_msg void OnPrint();
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CMyTabCtrl* Tabs();
    void Refresh();
};
