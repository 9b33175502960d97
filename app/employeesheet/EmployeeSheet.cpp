// Stand-ins until the employee sheet and the absence dialog are built: nothing is edited.
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"

BOOL EditMitarbeiter(CWnd*, CMitarbeiter&, int)
{
    return FALSE;
}

BOOL CMitarbeiter::EditNew(CWnd* parent)
{
    PrepareNew();
    return EditMitarbeiter(parent, *this, 0);
}

BOOL CUrlaubItem::Edit(CWnd*)
{
    return FALSE;
}
