#include "reports/planner/TextStamps.h"

struct CTextStamps::Stamp
{
    CBitmap bitmap;
};

CTextStamps::CTextStamps() = default;

CTextStamps::~CTextStamps()
{
    Clear();
}

void CTextStamps::Clear()
{
    // The copying context lets go of its stamp before the stamps go.
    if (m_copy.GetSafeHdc()) m_copy.SelectObject(m_pOldBitmap);
    m_copy.DeleteDC();
    m_pOldBitmap = nullptr;
    m_stamps.clear();
}

void CTextStamps::Draw(CDC* pDC, CFont* font, const CString& text, const CRect& rect, UINT format, COLORREF back,
                       COLORREF color)
{
    const int width = rect.Width();
    const int height = rect.Height();
    // An empty rect clips every pixel of the text away.
    if (width <= 0 || height <= 0 || text.IsEmpty()) return;
    // A long rect (a bar across months) is drawn directly: its stamp would be mostly background.
    if (width > kMaxStampWidth) {
        CFont* oldFont = pDC->SelectObject(font);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColor = pDC->SetTextColor(color);
        CRect target = rect;
        pDC->DrawText(text, &target, format);
        pDC->SetTextColor(oldColor);
        pDC->SetBkMode(oldMode);
        pDC->SelectObject(oldFont);
        return;
    }
    std::string key(text.GetString(), static_cast<size_t>(text.GetLength()));
    const int numbers[5] = {width, height, static_cast<int>(format), static_cast<int>(back), static_cast<int>(color)};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.append(reinterpret_cast<const char*>(&font), sizeof font);
    auto it = m_stamps.find(key);
    if (it == m_stamps.end()) {
        if (m_stamps.size() >= kMaxStamps) Clear();
        auto stamp = std::make_unique<Stamp>();
        if (!stamp->bitmap.CreateCompatibleBitmap(pDC, width, height)) return;
        CDC make;
        if (!make.CreateCompatibleDC(pDC)) return;
        CBitmap* oldBitmap = make.SelectObject(&stamp->bitmap);
        CFont* oldFont = make.SelectObject(font);
        make.FillSolidRect(0, 0, width, height, back);
        make.SetBkMode(TRANSPARENT);
        make.SetTextColor(color);
        CRect inside(0, 0, width, height);
        make.DrawText(text, &inside, format);
        make.SelectObject(oldFont);
        make.SelectObject(oldBitmap);
        it = m_stamps.emplace(std::move(key), std::move(stamp)).first;
    }
    // One context copies every stamp; it keeps the last one selected.
    if (!m_copy.GetSafeHdc()) {
        if (!m_copy.CreateCompatibleDC(pDC)) return;
        m_pOldBitmap = m_copy.SelectObject(&it->second->bitmap);
    } else {
        m_copy.SelectObject(&it->second->bitmap);
    }
    pDC->BitBlt(rect.left, rect.top, width, height, &m_copy, 0, 0, SRCCOPY);
}
