// Texts that a picture shows many times (a planner's bar notes, day letters and numbers), each
// drawn once and then copied: a copy of its pixels costs far less than drawing a text.
#pragma once

#include "platform/ui/afxwin.h"

#include <memory>
#include <string>
#include <unordered_map>

class CTextStamps
{
public:
    CTextStamps();
    ~CTextStamps();
    CTextStamps(const CTextStamps&) = delete;
    CTextStamps& operator=(const CTextStamps&) = delete;

    // Into pDC, exactly as pDC->DrawText(text, rect, format) in the font and colour with a
    // transparent background draws it onto rect filled with back. Only for a rect that holds
    // nothing but back when it is drawn (the stamp replaces the whole rect), and formats that
    // clip to the rect.
    void Draw(CDC* pDC, CFont* font, const CString& text, const CRect& rect, UINT format, COLORREF back,
              COLORREF color);
    // Forgets every stamp; needed when a font object is made anew (stamps know fonts by address).
    void Clear();

private:
    struct Stamp;
    // Stamps at most: a picture of many different texts draws them afresh from time to time.
    static constexpr size_t kMaxStamps = 512;
    static constexpr int kMaxStampWidth = 256;
    std::unordered_map<std::string, std::unique_ptr<Stamp>> m_stamps;
    CDC m_copy;
    CBitmap* m_pOldBitmap = nullptr;
};
