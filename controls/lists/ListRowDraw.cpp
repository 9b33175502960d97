#include "controls/lists/NewListCtrl3.h"

void CNewListCtrl3::DrawItem(LPDRAWITEMSTRUCT) {}
