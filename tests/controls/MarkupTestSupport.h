// What the mark-up control tests share: a parent that hears its children's clicks, the fonts the
// renderers use (the face and sizes are pinned through the look level) and random tag soup.
#pragma once

#include "controls/markup/MarkupLayout.h"
#include "core/text/Look.h"
#include "tests/platform_ui/GdiCanvas.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

class ClickListener : public CWnd
{
public:
    std::vector<UINT> clicked;  // ids of BN_CLICKED

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam && HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

struct MarkupWindows : ::testing::Test
{
    CWnd top;
    ClickListener parent;

    void SetUp() override
    {
        VisualStyleLevel(2);  // "Ms Shell Dlg", pinned by the face table to Liberation Sans
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
        ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 500, 400), &top, 100));
    }
    void TearDown() override { top.DestroyWindow(); }
};

// The extent of text in the renderers' face at a point size and weight, on a 96-dpi picture.
inline CSize TextSize(const char* text, int pointSize, int weight = FW_NORMAL, BOOL underline = FALSE)
{
    GdiCanvas canvas(4, 4);
    CFont base;
    base.CreatePointFont(pointSize * 10, "Ms Shell Dlg", &canvas.dc);
    LOGFONT lf{};
    base.GetLogFont(&lf);
    lf.lfWeight = weight;
    lf.lfUnderline = static_cast<BYTE>(underline);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = canvas.dc.SelectObject(&font);
    const CSize size = canvas.dc.GetTextExtent(text, static_cast<int>(strlen(text)));
    canvas.dc.SelectObject(old);
    return size;
}

// Random text of words, blanks, known and unknown tags, numbers, line feeds and lone brackets.
inline std::string TagSoup(std::mt19937& random, const std::vector<std::string>& pieces, int count)
{
    std::string s;
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    for (int i = 0; i < count; ++i) s += pieces[pick(random)];
    return s;
}

// A window painted into a picture while one of its mark-up controls hands out its layout: where
// each of its pieces stands.
template <class MarkupCtrl>
QImage RenderLaidOut(HWND window, MarkupCtrl& ctrl, CMarkupLayout& layout)
{
    ctrl.m_pLayout = &layout;
    ctrl.Invalidate();
    const QImage image = Render(window);
    ctrl.m_pLayout = nullptr;
    return image;
}
