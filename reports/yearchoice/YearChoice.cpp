// Stand-in until the year choice dialog is built.
#include "reports/yearchoice/YearChoice.h"

int ChooseYear(int year, CWnd*)
{
    return year;
}
