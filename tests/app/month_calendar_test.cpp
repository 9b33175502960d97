// The owner-drawn month calendar of the employee view, painted into a context that notes every
// text: the month's heading and the year's twelve month names.
#include "app/employees/KalenderCtrl.h"
#include "tests/platform_ui/GdiCanvas.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace {

// Records the calendar's drawn strings in paint order while still drawing them on an off-screen
// image. Painted runs one Paint through such a context and returns a copy of the list, which
// outlives the context. The tests then judge texts by position, so the heading has to be drawn
// first.
class TextNotingDC : public CDC
{
public:
    QImage image{220, 200, QImage::Format_RGB32};
    std::vector<std::string> texts;

    TextNotingDC()
    {
        image.fill(Qt::white);
        Attach(platform::ui::CreateImageContext(&image));
    }
    // The body runs before the members are destroyed, so the context is released while its image
    // still exists.
    ~TextNotingDC() override { DeleteDC(); }
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) override
    {
        // A negative count means a zero-terminated string, so its length is measured here.
        texts.emplace_back(lpszString, nCount < 0 ? std::char_traits<char>::length(lpszString) : nCount);
        return CDC::DrawText(lpszString, nCount, lpRect, nFormat);
    }
    using CDC::DrawText;
};

std::vector<std::string> Painted(CKalenderCtrl& calendar)
{
    TextNotingDC dc;
    calendar.Paint(&dc, CRect(0, 0, 220, 200));
    return dc.texts;
}

TEST(MonthCalendarControl, HeadsEachMonthWithItsOwnName)
{
    const struct
    {
        int month;
        const char* heading;
    } cases[] = {{1, "Januar 2024"}, {5, "Mai 2024"}, {12, "Dezember 2024"}};
    for (const auto& c : cases) {
        CKalenderCtrl calendar;
        calendar.m_dateShown = CDate(15, c.month, 2024);
        const auto texts = Painted(calendar);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(c.heading, texts.front());
    }
}

TEST(MonthCalendarControl, TheYearShowsTheTwelveMonthsInOrder)
{
    CKalenderCtrl calendar;
    calendar.m_dateShown = CDate(15, 5, 2024);
    calendar.m_nMode = 1;
    const auto texts = Painted(calendar);
    // The heading is text 0 and the months are texts 1 to 12; with fewer than 13 the range below
    // would run past the end.
    ASSERT_GE(texts.size(), 13u);
    const std::vector<std::string> months(texts.begin() + 1, texts.begin() + 13);
    // \xE4 is the single-byte "ä"; the r after it is no hex digit and ends the escape.
    EXPECT_EQ((std::vector<std::string>{"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August",
                                        "September", "Oktober", "November", "Dezember"}),
              months);
}

}  // namespace
