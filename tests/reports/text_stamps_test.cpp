// The planner's text stamps against DrawText itself, pixel by pixel.
#include "reports/planner/TextStamps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWidth = 330;
constexpr int kHeight = 90;
constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

struct Picture
{
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Picture()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    }
    ~Picture() { dc.SelectObject(old); }
};

// A stamped text is what DrawText draws in a transparent mode onto its filled rect: anywhere in
// the picture, also partly outside it, clipped to rects narrower or lower than the text, in two
// fonts and several colours, from a new stamp and from a kept one, and after the stamps went.
TEST(TextStamps, DrawExactlyWhatDrawTextDraws)
{
    Picture direct, stamped;
    CFont normal, small;
    ASSERT_TRUE(normal.CreatePointFont(80, "Ms Shell Dlg", &direct.dc));
    ASSERT_TRUE(small.CreatePointFont(70, "Small Font", &direct.dc));
    struct Case
    {
        const char* text;
        CFont* font;
        CRect rect;
        COLORREF back, color;
    } cases[] = {
        {"Urlaub", &normal, CRect(3, 2, 60, 17), RGB(175, 215, 255), RGB(0, 0, 0)},
        {"Urlaub", &normal, CRect(71, 2, 128, 17), RGB(175, 215, 255), RGB(0, 0, 0)},    // the same, elsewhere
        {"Urlaub", &normal, CRect(140, 5, 156, 20), RGB(255, 190, 120), RGB(0, 0, 0)},    // narrower than the text
        {"Krank - Arzt", &normal, CRect(160, 30, 300, 36), RGB(0, 84, 227), RGB(255, 255, 255)},  // lower
        {"Elternzeit", &normal, CRect(20, 20, 310, 35), RGB(255, 255, 160), RGB(0, 0, 0)},  // drawn directly
        {"Urlaub", &normal, CRect(-9, 40, 30, 55), RGB(175, 215, 255), RGB(0, 0, 0)},     // partly outside
        {"Mo", &small, CRect(10, 60, 22, 70), RGB(247, 247, 247), RGB(150, 150, 150)},
        {"31", &small, CRect(23, 60, 35, 70), RGB(255, 247, 247), RGB(110, 110, 110)},
        {"31", &small, CRect(310, 80, 322, 90), RGB(255, 247, 247), RGB(110, 110, 110)},
        {"", &normal, CRect(40, 60, 80, 75), RGB(175, 215, 255), RGB(0, 0, 0)},
        {"Urlaub", &normal, CRect(90, 60, 90, 75), RGB(175, 215, 255), RGB(0, 0, 0)},   // empty rect
    };
    CTextStamps stamps;
    for (int round = 0; round < 3; ++round) {
        if (round == 2) stamps.Clear();
        for (const Case& c : cases) {
            direct.dc.FillSolidRect(&c.rect, c.back);
            CFont* old = direct.dc.SelectObject(c.font);
            direct.dc.SetBkMode(TRANSPARENT);
            direct.dc.SetTextColor(c.color);
            CRect rect = c.rect;
            direct.dc.DrawText(CString(c.text), &rect, kFormat);
            direct.dc.SelectObject(old);
            stamped.dc.FillSolidRect(&c.rect, c.back);
            stamps.Draw(&stamped.dc, c.font, CString(c.text), c.rect, kFormat, c.back, c.color);
        }
        int textPixels = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF want = direct.dc.GetPixel(x, y);
                ASSERT_EQ(want, stamped.dc.GetPixel(x, y)) << "round " << round << " at " << x << "," << y;
                textPixels += want == RGB(0, 0, 0) || want == RGB(255, 255, 255) ? 0 : 1;
            }
        EXPECT_GT(textPixels, 200);  // the texts were drawn, not only the fills
    }
}

}  // namespace
