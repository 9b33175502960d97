#include "controls/bitmaps/MyBitmapButton.h"

void CMyBitmapButton::PostNcDestroy()
{
    CBitmapButton::PostNcDestroy();
    if (m_bAutoDelete) delete this;
}
