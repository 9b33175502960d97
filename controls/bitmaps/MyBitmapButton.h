// The bitmap push button that the dialog-control converter puts in place of the calendar and sum
// buttons of the dialog resources; it deletes itself after WM_DESTROY when m_bAutoDelete is set.
#pragma once

#include "controls/bitmaps/BitmapIds.h"
#include "platform/ui/afxwin.h"

class CMyBitmapButton : public CBitmapButton
{
public:
    CMyBitmapButton() = default;
    ~CMyBitmapButton() override = default;

    CMyBitmapButton& SetAutoDelete(BOOL bAutoDelete)
    {
        m_bAutoDelete = bAutoDelete;
        return *this;
    }

    BOOL m_bAutoDelete = FALSE;

protected:
    // The object goes once its window is gone and no handler of it runs any more.
    void PostNcDestroy() override;
};
