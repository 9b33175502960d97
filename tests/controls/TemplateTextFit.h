// Whether the texts of a dialog template fit their controls in the dialog's font: a static's whole
// rectangle, a push button's inside its frame and margins (the converted button draws its text 5
// pixels in at each side), a check box's or radio button's beside its mark;
// on one line where the rectangle has room for one, else in the lines it has room for. Texts can
// be given through a function (a translation) in place of the template's own.
#pragma once

#include "core/lang/LanguageTable.h"
#include "platform/ui/dialog/DialogTemplate.h"
#include "platform/ui/dialog/internal/DialogState.h"
#include "tests/platform_ui/GdiCanvas.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A "<check>" text is a check box's text after its tag.
inline bool IsTaggedCheckText(const CString& text)
{
    return text.Left(7).CompareNoCase("<check>") == 0;
}

// The width a template item's text has in pixels; 0 for items without a plain text (pictures,
// owner-drawn and mark-up items other than a tagged check box, texts set at run time).

inline int TemplateTextRoom(const DIALOG_ITEM_MODEL& item, const RECT& r, bool& wraps)
{
    if (item.text.IsEmpty() || (item.text[0] == '<' && !IsTaggedCheckText(item.text))) return 0;
    const DWORD type = item.style & 0x1F;
    const int width = r.right - r.left;
    if (item.className.CompareNoCase("Static") == 0) {
        wraps = type <= SS_RIGHT;
        return wraps || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP ? width : 0;
    }
    if (item.className.CompareNoCase("Button") != 0) return 0;
    wraps = (item.style & BS_MULTILINE) != 0;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return width - 10;
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    if (!radio && type != BS_CHECKBOX && type != BS_AUTOCHECKBOX && type != BS_3STATE &&
        type != BS_AUTO3STATE)
        return 0;
    QStyleOptionButton opt;
    opt.rect = QRect(0, 0, width, r.bottom - r.top);
    return QApplication::style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, nullptr)
        .width();
}

// The texts of the template that do not fit, each as "dialog <id>: <text>"; shown is the text
// the control shows for the template's text.
inline std::vector<std::string> TemplateTextsThatDoNotFit(
    const DIALOG_TEMPLATE_MODEL& t, UINT id, const std::function<CString(const CString&)>& shown = nullptr)
{
    std::vector<std::string> faults;
    CFont font;
    if (!font.CreatePointFont(t.pointSize * 10, t.faceName)) return {"dialog " + std::to_string(id) + ": no font"};
    const SIZE units = platform::ui::MeasureBaseUnits(static_cast<HFONT>(font.GetSafeHandle()));
    GdiCanvas canvas(10, 10);
    CFont* old = canvas.dc.SelectObject(&font);
    for (const DIALOG_ITEM_MODEL& item : t.items) {
        RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
        platform::ui::ScaleDialogRect(r, units);
        bool wraps = false;
        const int room = TemplateTextRoom(item, r, wraps);
        if (room <= 0) continue;
        CString text = shown ? shown(item.text) : item.text;
        if (IsTaggedCheckText(text)) text = text.Mid(7);
        CRect need(0, 0, room, 0);
        canvas.dc.DrawText(text, &need, DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
        const int lines = std::max<LONG>(1, (r.bottom - r.top) / units.cy);
        if (need.Width() > room || need.Height() > lines * units.cy)
            faults.push_back("dialog " + std::to_string(id) + ": " + text.GetString());
    }
    canvas.dc.SelectObject(old);
    return faults;
}

// The texts of the dialogs that do not fit as the languages of the table show them, each with its
// language; a dialog that does not load is one too.
inline std::vector<std::string> TranslatedTemplateTextsThatDoNotFit(const CLanguageTable& table,
                                                                    std::initializer_list<UINT> ids,
                                                                    std::initializer_list<int> languages = {
                                                                        2, 3, 4})
{
    std::vector<std::string> faults;
    for (UINT id : ids) {
        DIALOG_TEMPLATE_MODEL t;
        if (!LoadDialogTemplate(id, t)) {
            faults.push_back("dialog " + std::to_string(id) + ": no template");
            continue;
        }
        for (int language : languages)
            for (const std::string& fault : TemplateTextsThatDoNotFit(
                     t, id, [&](const CString& german) { return table.Translate(german, language); }))
                faults.push_back(fault + " (language " + std::to_string(language) + ")");
    }
    return faults;
}
