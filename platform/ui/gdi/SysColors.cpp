/*
 * Answers the system colour, brush and metric queries from fixed values, so that drawing and
 * layout get the same numbers on each run. Colours come from one table indexed by the COLOR_
 * constants, and the brushes are made from it on demand and then kept. Only the screen metrics
 * depend on the machine: they ask Qt for the primary screen at each call and fall back to a fixed
 * size when there is none.
 */
#include "platform/ui/gdi/SysColors.h"

#include "platform/ui/gdi/GdiObjects.h"

#include <QGuiApplication>
#include <QScreen>
#include <mutex>

namespace {

// COLOR_MENUBAR is the highest index handled, so the table needs one entry more than its value.
constexpr int kColorCount = COLOR_MENUBAR + 1;

// The position of a row is its COLOR_ value. Leaving out or moving a row would shift the colours
// after it, which is why the unused index 25 has a row too.
constexpr COLORREF kColors[kColorCount] = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // 25: no colour
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),    // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

// Guards each table access: it refuses negative indexes, those past the end and the gap at 25.
bool IsColorIndex(int i)
{
    return i >= 0 && i < kColorCount && i != 25;
}

// Gives the primary screen, whole or without the areas the desktop reserves. Before a
// QGuiApplication exists, or with no screen, it assumes 1920 by 1080 with 40 rows reserved.
QRect ScreenRect(bool available)
{
    if (QGuiApplication::instance()) {
        if (QScreen* s = QGuiApplication::primaryScreen())
            return available ? s->availableGeometry() : s->geometry();
    }
    return available ? QRect(0, 0, 1920, 1040) : QRect(0, 0, 1920, 1080);
}

}  // namespace

COLORREF GetSysColor(int nIndex)
{
    // A bad index gives 0, which is also black, so callers cannot tell the two apart;
    // GetSysColorBrush returns null instead.
    return IsColorIndex(nIndex) ? kColors[nIndex] : 0;
}

HBRUSH GetSysColorBrush(int nIndex)
{
    // Each brush is made at its first request and shared by later callers. The lock keeps two
    // threads from making the same one twice.
    static std::mutex mutex;
    static HBRUSH brushes[kColorCount] = {};
    if (!IsColorIndex(nIndex)) return nullptr;
    std::lock_guard lock(mutex);
    if (!brushes[nIndex]) {
        brushes[nIndex] = CreateSolidBrush(kColors[nIndex]);
        // The brush is marked as stock before the lock is released, so no caller receives it
        // unmarked.
        if (auto* o = platform::ui::GdiFromHandle(brushes[nIndex])) o->stock = true;
    }
    return brushes[nIndex];
}

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
        case SM_CXSCREEN:
            return ScreenRect(false).width();
        case SM_CYSCREEN:
            return ScreenRect(false).height();
        case SM_CXFULLSCREEN:
            return ScreenRect(true).width();
        case SM_CYFULLSCREEN:
            // Takes off the same 23 that SM_CYCAPTION returns: 1040 usable rows leave 1017.
            return ScreenRect(true).height() - 23;
        case SM_CXMAXIMIZED:
            // A maximized window is 16 larger than the usable area, 1936 for 1920. That equals
            // twice the sum of the frame and padded border returned below, (4 + 4) * 2.
            return ScreenRect(true).width() + 16;
        case SM_CYMAXIMIZED:
            return ScreenRect(true).height() + 16;
        case SM_CXMAXTRACK:
        case SM_CXVIRTUALSCREEN:
            // The two metrics share the screen width, and only the tracking limit adds 12: 1932
            // against 1920.
            return ScreenRect(false).width() + (nIndex == SM_CXMAXTRACK ? 12 : 0);
        case SM_CYMAXTRACK:
        case SM_CYVIRTUALSCREEN:
            return ScreenRect(false).height() + (nIndex == SM_CYMAXTRACK ? 12 : 0);
        case SM_XVIRTUALSCREEN:
            // The virtual screen is the primary screen alone, in its origin as in its size, which
            // agrees with the single monitor reported by SM_CMONITORS.
            return ScreenRect(false).x();
        case SM_YVIRTUALSCREEN:
            return ScreenRect(false).y();
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            // Scroll bar thickness, arrows and thumb share one value, so the parts fit together as
            // squares.
            return 17;
        case SM_CYCAPTION:
            return 23;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return 20;
        case SM_CYKANJIWINDOW:
            return 0;
        case SM_MOUSEPRESENT:
            return 1;
        case SM_DEBUG:
        case SM_SWAPBUTTON:
            return 0;
        case SM_CXMIN:
        case SM_CXMINTRACK:
            return 136;
        case SM_CYMIN:
        case SM_CYMINTRACK:
            return 39;
        case SM_CXSIZE:
            return 36;
        case SM_CYSIZE:
            return 22;
        case SM_CXFRAME:
        // Together with the 4 of SM_CXPADDEDBORDER this makes a sizing border of 8 on each side.
        case SM_CYFRAME:
            return 4;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CXICONSPACING:
        case SM_CYICONSPACING:
            return 75;
        case SM_MENUDROPALIGNMENT:
        case SM_DBCSENABLED:
        case SM_SECURE:
            return 0;
        case SM_CMOUSEBUTTONS:
            return 3;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXMINSPACING:
            return 160;
        case SM_CYMINSPACING:
            return 28;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return 23;
        case SM_CXSMSIZE:
        case SM_CYSMSIZE:
            return 22;
        case SM_CXMENUSIZE:
        case SM_CYMENUSIZE:
            return 19;
        case SM_ARRANGE:
            return 8;
        case SM_CXMINIMIZED:
            return 160;
        case SM_CYMINIMIZED:
            return 28;
        case SM_NETWORK:
            return 3;
        case SM_CLEANBOOT:
            return 0;
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 4;
        case SM_SHOWSOUNDS:
            return 0;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 15;
        case SM_SLOWMACHINE:
        case SM_MIDEASTENABLED:
            return 0;
        case SM_MOUSEWHEELPRESENT:
            return 1;
        // Fixed at 1 even when Qt knows more screens, in keeping with the virtual screen metrics
        // above.
        case SM_CMONITORS:
            return 1;
        case SM_SAMEDISPLAYFORMAT:
            return 1;
        case SM_IMMENABLED:
            return 0;
        case SM_CXFOCUSBORDER:
        case SM_CYFOCUSBORDER:
            return 1;
        case SM_TABLETPC:
        case SM_MEDIACENTER:
        case SM_STARTER:
        case SM_SERVERR2:
            return 0;
        case SM_MOUSEHORIZONTALWHEELPRESENT:
            return 1;
        case SM_CXPADDEDBORDER:
            return 4;
        case SM_REMOTESESSION:
            return 0;
        // An index not listed gives 0, the same as a metric that is really 0, so a caller cannot
        // detect an unsupported one.
        default:
            return 0;
    }
}
