// Small windows for the tests: one that records the messages it receives.
#pragma once

#include "TestApp.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

struct LoggedMessage
{
    std::string window;
    UINT message;
    bool operator==(const LoggedMessage& o) const { return window == o.window && message == o.message; }
};

inline std::ostream& operator<<(std::ostream& os, const LoggedMessage& m)
{
    return os << m.window << ":0x" << std::hex << m.message << std::dec;
}

// A notification a parent heard from a control: its id and code.
struct Heard
{
    UINT id;
    UINT code;
    bool operator==(const Heard& o) const { return id == o.id && code == o.code; }
};

inline std::ostream& operator<<(std::ostream& os, const Heard& h)
{
    return os << h.id << "/0x" << std::hex << h.code << std::dec;
}

// Records the messages of a chosen set, then handles them as a CWnd does.
class LogWnd : public CWnd
{
public:
    LogWnd(std::string name, std::vector<LoggedMessage>* log, std::vector<UINT> watched)
        : m_name(std::move(name)), m_log(log), m_watched(std::move(watched))
    {
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        for (UINT w : m_watched)
            if (w == message) m_log->push_back({m_name, message});
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::string m_name;
    std::vector<LoggedMessage>* m_log;
    std::vector<UINT> m_watched;
};

inline QWidget* WidgetOf(HWND h)
{
    platform::ui::WindowRecord* rec = platform::ui::FindWindowRecord(h);
    return rec ? rec->widget.data() : nullptr;
}

// The window's widget rendered into an image (paint events run as on the screen).
inline QImage Render(HWND h)
{
    QWidget* w = WidgetOf(h);
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img);
    return img;
}

// The smallest rectangle holding every pixel outside leftOut in which two pictures of one window
// differ; empty when none does.
inline QRect Differing(const QImage& a, const QImage& b, const QRect& leftOut = QRect())
{
    QRect r;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && !leftOut.contains(x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

// How many pixels of the line y, from x first to x last, differ between two pictures.
inline int DifferingOnLine(const QImage& a, const QImage& b, int y, int first, int last)
{
    int n = 0;
    for (int x = first; x <= last; ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// Where a row of a list view (LVIR_BOUNDS) lies in the list's own picture, its frame included.
inline QRect RowPlaceInPicture(HWND list, int row)
{
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    ::SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    RECT frame;
    ::GetWindowRect(list, &frame);
    POINT client{0, 0};
    ::ClientToScreen(list, &client);
    return QRect(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top)
        .translated(client.x - frame.left, client.y - frame.top);
}

inline CRect R(int l, int t, int r, int b)
{
    return CRect(l, t, r, b);
}

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

// Where a part of a scroll bar (an arrow, the page area on either side, the thumb) lies on it.
inline QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}
