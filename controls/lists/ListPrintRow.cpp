#include "controls/lists/NewListCtrl3.h"

void CNewListCtrl2::PrintRow(CDC*, const CRect&, const int*, int, int, BOOL) {}

void CNewListCtrl3::PrintRow(CDC*, const CRect&, const int*, int, int, BOOL) {}
