// The bitmap push button that the dialog-control converter puts in place of the calendar and sum
// buttons of the dialog resources; it deletes itself after WM_DESTROY when m_bAutoDelete is set.
// It shows the keyboard focus as a dotted frame inside its picture, Space clicks it, and Return
// on it presses the dialog's default button: it is a picture beside a field, not a button of
// the dialog's own row.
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

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    BOOL m_bAutoDelete = FALSE;

protected:
    afx_msg UINT OnGetDlgCode();
    // The object goes once its window is gone and no handler of it runs any more.
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
