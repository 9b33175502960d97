// Constants and structures of the control bars: bar styles, toolbar, rebar, status bar and
// tooltip notifications.
#pragma once

#include "platform/ui/defs/WinDef.h"
#include "platform/ui/defs/CommandIds.h"
#include "platform/ui/defs/WinMessages.h"

// Control bar styles (the low word is the window's, the rest the bar's own)
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
// Union of the four dock sides, so masking a style with it leaves just the side and drops the
// borders and behaviour bits below 0x1000.
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
inline constexpr DWORD CBRS_BORDER_3D = 0x0080;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
inline constexpr DWORD CBRS_FLOATING = 0x0001;
// Lies above the low 16 bits, unlike the other bar bits here, so narrowing a bar style to a WORD
// loses the gripper.
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
// A bar at the top or bottom runs horizontally, so a nonzero style & 0xA000 means horizontal. A
// style that still carries CBRS_ALIGN_ANY passes both this test and the vertical one.
inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
// The whole low word plus CBRS_GRIPPER. A bar style bit added elsewhere in the high word would be
// lost wherever a style is masked with this.
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;
inline constexpr DWORD CBRS_NOALIGN = 0;
// The border goes on the edge opposite the docked side, towards the frame's content: 0x1000 |
// 0x0400 = 0x1400. To ask which side a bar is on, mask with CBRS_ALIGN_ANY first, since the border
// bit makes a direct comparison with CBRS_ALIGN_LEFT fail.
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Toolbar control styles, button styles and states
inline constexpr DWORD TBSTYLE_BUTTON = 0x0000;
inline constexpr DWORD TBSTYLE_SEP = 0x0001;
inline constexpr DWORD TBSTYLE_CHECK = 0x0002;
inline constexpr DWORD TBSTYLE_GROUP = 0x0004;
// Two bits, 0x0006: a nonzero AND also matches a plain check or group button, so compare the
// masked value with the whole constant.
inline constexpr DWORD TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
inline constexpr DWORD TBSTYLE_DROPDOWN = 0x0008;
inline constexpr DWORD BTNS_WHOLEDROPDOWN = 0x0080;  // the arrow is drawn, the whole button drops down
inline constexpr DWORD TBSTYLE_AUTOSIZE = 0x0010;
// From here up to the extended style the bits belong to the toolbar window, not to a button:
// 0x0100 and above do not fit the BYTE fsStyle of TBBUTTON and would be cut off there.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
// An extended style, set through TB_SETEXTENDEDSTYLE. Its value equals TBSTYLE_SEP, so it must not
// be mixed into the ordinary style word.
inline constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x00000001;
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
inline constexpr BYTE TBSTATE_WRAP = 0x20;
// CToolBar's button styles (the button style in the low word, the state in the high word)
inline constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
inline constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
inline constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
inline constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
inline constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
inline constexpr UINT TBBS_DROPDOWN = TBSTYLE_DROPDOWN;
inline constexpr UINT TBBS_AUTOSIZE = TBSTYLE_AUTOSIZE;
// The state byte moves up 16 bits, so TBSTATE_CHECKED (0x01) becomes 0x00010000 and one UINT holds
// style and state side by side.
inline constexpr UINT TBBS_CHECKED = static_cast<UINT>(TBSTATE_CHECKED) << 16;
inline constexpr UINT TBBS_PRESSED = static_cast<UINT>(TBSTATE_PRESSED) << 16;
// Reuses the bit of TBSTATE_ENABLED with the opposite sense, so a conversion has to flip it: an
// enabled, checked button has state 0x05, flipped to 0x01, which gives 0x00010000. A style of 0
// thus means an enabled button.
inline constexpr UINT TBBS_DISABLED = static_cast<UINT>(TBSTATE_ENABLED) << 16;  // inverted
inline constexpr UINT TBBS_HIDDEN = static_cast<UINT>(TBSTATE_HIDDEN) << 16;
inline constexpr UINT TBBS_INDETERMINATE = static_cast<UINT>(TBSTATE_INDETERMINATE) << 16;

// Toolbar messages
inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_SETBUTTONWIDTH = WM_USER + 59;
inline constexpr UINT TB_GETBUTTONINFO = WM_USER + 65;
inline constexpr UINT TB_SETBUTTONINFO = WM_USER + 66;
inline constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
inline constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;

inline constexpr DWORD TBIF_IMAGE = 0x0001;
inline constexpr DWORD TBIF_TEXT = 0x0002;
inline constexpr DWORD TBIF_STATE = 0x0004;
inline constexpr DWORD TBIF_STYLE = 0x0008;
inline constexpr DWORD TBIF_LPARAM = 0x0010;
inline constexpr DWORD TBIF_COMMAND = 0x0020;
inline constexpr DWORD TBIF_SIZE = 0x0040;
// Names no field: it makes the message's button number a position instead of a command id. The
// other TBIF_ bits choose which fields of TBBUTTONINFO take part.
inline constexpr DWORD TBIF_BYINDEX = 0x80000000;

struct TBBUTTON
{
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    DWORD_PTR dwData;
    INT_PTR iString;
};

// Carries part of a button's properties: a field counts only when its TBIF_ bit is in dwMask, so a
// caller can change the text and leave the state alone. The caller fills cbSize and dwMask before
// sending; for reading text it also supplies the pszText buffer and its size in cchText.
struct TBBUTTONINFO
{
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPSTR pszText;
    int cchText;
};
using LPTBBUTTONINFO = TBBUTTONINFO*;

// Toolbar notifications
inline constexpr UINT TBN_FIRST = static_cast<UINT>(-700);
// Notification codes count down from their base: -700 - 10 = -710, held as the unsigned
// 0xFFFFFD3A. Compare them as UINT, since a widened negative number would not match.
inline constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;
inline constexpr LRESULT TBDDRET_DEFAULT = 0;
inline constexpr LRESULT TBDDRET_NODEFAULT = 1;
inline constexpr LRESULT TBDDRET_TREATPRESSED = 2;

struct NMTOOLBAR
{
    // Has to stay the first member: WM_NOTIFY delivers an NMHDR pointer, which the handler casts
    // to this structure once it knows the code.
    NMHDR hdr;
    int iItem;  // the command of the button
    TBBUTTON tbButton;
    int cchText;
    LPSTR pszText;
    RECT rcButton;  // in the toolbar's client coordinates
};
using LPNMTOOLBAR = NMTOOLBAR*;

// Tooltip text requests (sent to the bar, then to its owner frame; idFrom is the command)
inline constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
inline constexpr UINT TTN_NEEDTEXTA = TTN_FIRST - 0;
inline constexpr UINT TTN_NEEDTEXTW = TTN_FIRST - 10;
// The plain names mean the char version, matching the char texts of TOOLTIPTEXT. TTN_NEEDTEXT,
// TTN_NEEDTEXTA and TTN_GETDISPINFO are one value, so a switch can list just one of them.
inline constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
inline constexpr UINT TTN_GETDISPINFO = TTN_NEEDTEXTA;
inline constexpr UINT TTF_IDISHWND = 0x0001;

struct TOOLTIPTEXT
{
    NMHDR hdr;
    // The text is read after the handler returns, so it must not point to a local buffer. A short
    // text can be copied to szText, which holds 79 characters and the terminator.
    LPSTR lpszText;  // the answer: a text, or szText
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using TOOLTIPTEXTA = TOOLTIPTEXT;
using NMTTDISPINFO = TOOLTIPTEXT;
using LPTOOLTIPTEXT = TOOLTIPTEXT*;

// Rebar band styles and messages
inline constexpr DWORD RBS_TOOLTIPS = 0x0100;
inline constexpr DWORD RBS_VARHEIGHT = 0x0200;
inline constexpr DWORD RBS_BANDBORDERS = 0x0400;
inline constexpr DWORD RBS_FIXEDORDER = 0x0800;
inline constexpr DWORD RBBS_BREAK = 0x0001;
inline constexpr DWORD RBBS_FIXEDSIZE = 0x0002;
inline constexpr DWORD RBBS_CHILDEDGE = 0x0004;
inline constexpr DWORD RBBS_HIDDEN = 0x0008;
inline constexpr DWORD RBBS_NOVERT = 0x0010;
inline constexpr DWORD RBBS_FIXEDBMP = 0x0020;
inline constexpr DWORD RBBS_VARIABLEHEIGHT = 0x0040;
inline constexpr DWORD RBBS_GRIPPERALWAYS = 0x0080;
inline constexpr DWORD RBBS_NOGRIPPER = 0x0100;
// Messages from WM_USER up have a meaning per window class: this one equals TB_CHECKBUTTON, so
// sending it to a toolbar would check a button instead.
inline constexpr UINT RB_DELETEBAND = WM_USER + 2;
inline constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;
inline constexpr UINT RB_SETBKCOLOR = WM_USER + 19;
inline constexpr UINT RB_GETBKCOLOR = WM_USER + 20;

// Status bar pane styles
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_OWNERDRAW = 0x1000;
// This and SBPS_STRETCH lie in the high word, so a pane style needs a full UINT.
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

// Frame styles and ids of the class library
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
inline constexpr DWORD FWS_SNAPTOBARS = 0x00002000;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
inline constexpr DWORD AFX_DEFAULT_REBAR_STYLE = 0x0040 /*RBS_AUTOSIZE*/ | 0x0200 | CBRS_ALIGN_TOP;
// A frame sends this to its child bars during layout; each takes its strip from the rectangle left
// by those before it, so the order of the children decides who gets the outer edge.
inline constexpr UINT WM_SIZEPARENT = 0x0361;
inline constexpr UINT MSGF_MENU = 2;
inline constexpr LRESULT MNC_IGNORE = 0;
// The MNC_ codes go in the high word of the WM_MENUCHAR result, with the item's position in the
// low word: executing item 3 is 0x00020003.
inline constexpr LRESULT MNC_CLOSE = 1;
inline constexpr LRESULT MNC_EXECUTE = 2;
inline constexpr LRESULT MNC_SELECT = 3;
