// The dialog-control converter: turns the plain controls of a dialog template into the library's
// owner-drawn controls when a dialog or page is initialised. The choice is made by window class
// and, for buttons, by a tag at the start of the caption; it is one table of rows whose factories
// are filled in by the control families that exist (a row without factory leaves its control as
// the template made it).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"
#include "platform/ui/defs/WinDef.h"

class CWnd;
class CColumnWnd;

// The converter's rows, in the order its tests are made for a button.
enum class ConverterRow {
    kNone = 0,         // left alone
    kCheckBox,         // "<check>" or a check-box style
    kGroupList,        // "<group>"
    kHtmlPage,         // "<html>"
    kNoteText,         // "<text>"
    kHtmlText,         // "<htext>"
    kHtmlTextBottom,   // "<btext>"
    kHtmlTextCentre,   // "<ctext>"
    kHtmlTextIcon,     // "<itext>"
    kLinkButton,       // "<lbutton>"
    kColumnStrip,      // "<colwnd>"
    kHeadlineLarge,    // "<h1>"
    kHeadline,         // "<h2>"
    kHeadBox,          // "<head>"
    kTabStrip,         // "<tab>"
    kTextPanel,        // "<textwnd>"
    kBluePanel,        // "<bluewnd>"
    kHeadPanel,        // "<headwnd>"
    kButtonBar,        // "<buttonbar>"
    kCalendarButton,   // "<cal>"
    kSumButton,        // "<sum>"
    kLine,             // "<line>"
    kGrayLine,         // "<grayline>"
    kImageButton,      // "<img>"
    kFlatButton,       // any other push button with a caption that is not owner-drawn yet
    kEdit,             // "Edit"
    kBitmapList,       // "ListBox" with LBS_OWNERDRAWFIXED
    kBitmapCombo,      // "ComboBox" with CBS_OWNERDRAWFIXED
    kOwnerDrawStatic,  // "Static" of a text style
    kListView,         // "SysListView32"
    kPictureList,      // "SysListView32" in a dialog whose picture-list conversion is on
    kRowCount
};

// What one run of the converter is given (the dialog's or page's values) and keeps between
// controls (the list and the column strip waiting for each other).
struct CONVERT_CONTEXT
{
    CWnd* pDialog = nullptr;
    COLORREF backColor = 0;
    COLORREF textColor = 0;
    COLORREF headColor1 = 0;
    COLORREF headColor2 = 0;
    BOOL bConvertLists = TRUE;
    BOOL bMainView = FALSE;
    BOOL bPictureLists = FALSE;
    UINT* pListIdStore = nullptr;  // may be absent
    BOOL bConvertCombos = TRUE;

    // A converted list without footer yet, and how it takes a column strip as its footer.
    CWnd* pPendingList = nullptr;
    void (*pfnSetFooter)(CWnd* pList, CColumnWnd* pStrip) = nullptr;
    CColumnWnd* pPendingStrip = nullptr;
};

// The result of a row's factory.
enum class ConvertResult { kConverted, kLeftAlone, kOutOfMemory };

// Replaces the child hCtrl (caption is the text after the row's tag, or the whole caption where
// the row keeps it).
using ConvertFactory = ConvertResult (*)(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);

struct CONVERTER_ROW
{
    ConverterRow row;
    const char* className;   // window class, matched without case
    const char* tag;         // leading caption tag matched without case; nullptr none
    ConvertFactory factory;  // nullptr: the row is not registered yet
};

// The row a control falls under: pure, over its class name, style and caption.
ConverterRow ClassifyDialogControl(const CString& className, DWORD style, const CString& caption);
// The caption tag of a row ("<html>"), or nullptr for rows chosen by class or style alone.
const char* GetConverterRowTag(ConverterRow row);
// The factory of a row; nullptr while it is open.
ConvertFactory GetConverterFactory(ConverterRow row);
// Fills in (or, with nullptr, clears) the factory of a row: the control families that come later
// register theirs here.
void RegisterConverterFactory(ConverterRow row, ConvertFactory factory);

// Walks the dialog's children and converts each by its row. FALSE when a button conversion ran
// out of memory (the controls converted before stay converted).
BOOL ConvertDialogControls(CWnd* pDialog, COLORREF backColor, COLORREF textColor, COLORREF headColor1,
                           COLORREF headColor2, BOOL bConvertLists, BOOL bMainView, BOOL bPictureLists,
                           UINT* pListIdStore, BOOL bConvertCombos);

// The control loses WS_BORDER and gains styleBits, loses WS_EX_STATICEDGE and WS_EX_CLIENTEDGE
// and gains exStyleBits; its frame is redrawn.
void SetControlBorder(CWnd* pCtrl, DWORD styleBits, DWORD exStyleBits);

// A list converted by a list row: pairs it with a pending column strip, or leaves it pending.
void OfferListForFooter(CONVERT_CONTEXT& ctx, CWnd* pList, void (*pfnSetFooter)(CWnd*, CColumnWnd*));
