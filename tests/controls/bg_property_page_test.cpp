// The property-page base: translated and widened controls, converted controls and its solid
// background, in a sheet as the program runs its pages.
#include "controls/dialogs/BgPropertyPage.h"
#include "controls/look/LookTables.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/platform_ui/TestWindows.h"

#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Opens a real modal sheet around one page and checks how that page translates, widens, converts
// and paints its controls. RunPage drives it: it sets the language, starts the sheet and has a
// timer callback read the live controls into a Seen before ending the sheet. The tests compare
// Seen values because the windows are gone once RunPage returns. The German texts in PageModel are
// the keys into the table that the fixture loads once.
DIALOG_TEMPLATE_MODEL PageModel()
{
    DIALOG_TEMPLATE_MODEL t = DialogModel({
        Item("Button", "Ja", 10, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 4, 20, 10),
        Item("Static", "Name:", 11, SS_LEFT, 4, 20, 20, 8),
        Item("Button", "<text>Kurz", 12, BS_OWNERDRAW, 4, 34, 20, 10),
    });
    t.style = DS_SETFONT | WS_CHILD | WS_CAPTION;
    t.caption = "Seite";
    return t;
}

struct Seen
{
    CString checkText, staticText;
    int checkWidth = 0, tagWidth = 0, tagNeeded = 0;
    bool checkConverted = false, tagConverted = false;
    QRgb corner = 0;
};

Seen RunPage(int language)
{
    CurrentLanguage(language);
    CBgPropertyPage page(PageModel());
    CPropertySheet sheet("Blatt");
    sheet.AddPage(&page);
    Seen seen;
    // The timer fires in the loop that DoModal starts below, so the callback finds the page
    // created. It may capture the locals by reference because DoModal returns only after the sheet
    // has been ended.
    QTimer::singleShot(0, [&] {
        auto rect = [&](int id) {
            CRect r;
            ::GetWindowRect(::GetDlgItem(page.m_hWnd, id), &r);
            return r;
        };
        page.GetDlgItemText(10, seen.checkText);
        page.GetDlgItemText(11, seen.staticText);
        seen.checkWidth = rect(10).Width();
        seen.tagWidth = rect(12).Width();
        {
            CClientDC dc(&page);
            CFont* old = dc.SelectObject(page.GetFont());
            // The page measures the translated text with its tag.
            const char* tagged = "<text>Much longer text";
            // The expected width is the tagged text plus one "0" as padding, measured in the
            // page's own font; another font in the device context would give another width.
            seen.tagNeeded = dc.GetTextExtent(tagged, static_cast<int>(strlen(tagged))).cx +
                             dc.GetTextExtent("0", 1).cx;
            dc.SelectObject(old);
        }
        // FromHandlePermanent finds only handles attached to a lasting CWnd object, so non-null
        // means the control was converted.
        seen.checkConverted = CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, 10)) != nullptr;
        seen.tagConverted = CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, 12)) != nullptr;
        const QImage image = Render(page.m_hWnd);
        seen.corner = image.pixel(image.width() - 2, image.height() - 2);
        sheet.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    CurrentLanguage(0);
    return seen;
}

class BgPropertyPage : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Fields are split at '#' and counted from 0, the German key: language 2 turns "Ja" into
        // "Yes, always".
        ASSERT_TRUE(LoadTestLanguageTable("item=Ja#ja#Yes, always#oui#si#si#tak\n"
                                          "item=Name:#naam#Full name:#nom#x#x#x\n"
                                          "item=<text>Kurz#kort#<text>Much longer text#court#x#x#x\n"));
    }
    static void TearDownTestSuite() { GetLanguageTable().Clear(); }
    void TearDown() override { PumpPending(); }
};

TEST_F(BgPropertyPage, TranslatesAndWidensItsControlsMeasuringTheTextWithItsTags)
{
    const Seen german = RunPage(0);
    EXPECT_STREQ("Ja", german.checkText);
    const Seen english = RunPage(2);
    EXPECT_STREQ("Yes, always", english.checkText);
    EXPECT_STREQ("Full name:", english.staticText);
    EXPECT_GT(english.checkWidth, german.checkWidth);
    // A page widens by the text as translated, tags and all (a dialog leaves the tags out).
    EXPECT_EQ(english.tagNeeded, english.tagWidth);
}

TEST_F(BgPropertyPage, ConvertsItsControlsAndPaintsItsBackgroundInTheBoxColour)
{
    const Seen seen = RunPage(0);
    EXPECT_TRUE(seen.checkConverted);
    EXPECT_TRUE(seen.tagConverted);
    const COLORREF box = GetThemeColor(4);
    // A COLORREF keeps red in its low byte and a QRgb keeps blue there, so the colour is rebuilt
    // by channel; the pixel's alpha is forced to 0xFF to match qRgb.
    EXPECT_EQ(qRgb(GetRValue(box), GetGValue(box), GetBValue(box)), (seen.corner & 0xFFFFFF) | 0xFF000000);
}

}  // namespace
