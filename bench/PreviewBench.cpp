// One preview page drawn as the preview control draws it (the page replayed into an off-screen
// bitmap of 1600 x 1000, copied in one step), beside a QPainter drawing the same items straight
// into a QImage of the same size, in the same run. Prints both times and their ratio.
#include "bench/OutputBench.h"
#include "platform/ui/afxwin.h"
#include "reports/preview/NewDCPreview.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

using namespace outputbench;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// A page item converted to pixels and Qt types before the clock starts, so that the timed
// reference only draws.
struct QtItem
{
    int kind;
    QRect rect;
    QColor color;
    QString text;
    // Text height in pixels; the cast that fills it drops the fraction, so a tiny font can come
    // out as 0.
    int pixelSize;
    bool bold;
    int flags;
};

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    CPageDocument doc;
    RecordList(doc, 1, 45);
    const CRect client(0, 0, kWidth, kHeight);

    CDC screen;
    CBitmap screenBitmap;
    screen.CreateCompatibleDC(nullptr);
    screenBitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    // The old bitmap is kept to be selected again after the timing: screenBitmap is destroyed
    // before screen, and must not still be selected then.
    CBitmap* oldScreen = screen.SelectObject(&screenBitmap);
    CNewDCPreview preview;
    preview.SetDocument(&doc);
    preview.SetBackColor(RGB(190, 196, 208));
    MedianMs(3, [&] { preview.Paint(&screen, client); });  // the fonts' first use
    const double oursMs = MedianMs(31, [&] { preview.Paint(&screen, client); });
    screen.SelectObject(oldScreen);

    // The same items, already in pixels, for the reference.
    doc.FitToRect(client);
    std::vector<QtItem> items;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const CPageItem& it = doc.GetItem(i);
        const CRect r = doc.ToOutputRect(it.m_rect);
        // The font size goes from points to tenths of a millimetre (254 per inch, 72 points per
        // inch) and then by the zoom to pixels: 10 points are 35.28 units, at a zoom of 0.3 that
        // is 10.58, stored as 10.
        items.push_back({it.m_nKind, QRect(r.left, r.top, r.Width(), r.Height()),
                         QColor(GetRValue(it.m_color), GetGValue(it.m_color), GetBValue(it.m_color)),
                         QString::fromLatin1(it.m_strText.GetString()),
                         static_cast<int>(it.m_nSize * 254.0 / 72 * doc.m_dZoom), it.m_bBold != 0,
                         Qt::AlignVCenter | ((it.m_nFormat & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft)});
    }
    const QRect sheet(doc.m_rcOutput.left, doc.m_rcOutput.top, doc.m_rcOutput.Width(), doc.m_rcOutput.Height());
    // 32 bits a pixel, like the bitmap the preview is painted into.
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    // One lambda for the warm-up and the timed runs; it repaints the whole image each time, so
    // nothing is left over from the run before.
    const auto reference = [&] {
        QPainter p(&target);
        // The same colour as given to SetBackColor, so both sides fill the same background.
        p.fillRect(target.rect(), QColor(190, 196, 208));
        p.fillRect(sheet, Qt::white);
        QFont font(QStringLiteral("Liberation Sans"));
        for (const QtItem& it : items) {
            switch (it.kind) {
                case kPageItemLine:
                    p.setPen(it.color);
                    // QRect::right() is left + width - 1, one pixel short of the line's end. With
                    // left 10 and width 100 it gives 109, while the line has to reach 110.
                    p.drawLine(it.rect.topLeft(), QPoint(it.rect.left() + it.rect.width(), it.rect.top() + it.rect.height()));
                    break;
                case kPageItemFilledRect:
                    p.fillRect(it.rect, it.color);
                    break;
                case kPageItemText:
                    // QFont takes only pixel sizes above 0, hence the lower bound of 1.
                    font.setPixelSize(std::max(1, it.pixelSize));
                    font.setBold(it.bold);
                    p.setFont(font);
                    p.setPen(it.color);
                    p.drawText(it.rect, it.flags, it.text);
                    break;
                default:
                    break;
            }
        }
        p.setPen(Qt::black);
        // Without a brush drawRect leaves the inside alone; a filled rectangle would cover the
        // items just drawn.
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so the size
        // is cut by one to keep the border on the sheet.
        p.drawRect(sheet.adjusted(0, 0, -1, -1));
    };
    // Three runs whose result is dropped, matching the preview's warm-up above.
    MedianMs(3, reference);
    const double qtMs = MedianMs(31, reference);

    std::printf("One preview page (%d items) at %d x %d\n", doc.GetItemCount(), kWidth, kHeight);
    std::printf("%-40s %8.2f ms\n", "preview control: page into bitmap, copied", oursMs);
    std::printf("%-40s %8.2f ms\n", "QPainter straight into a QImage", qtMs);
    std::printf("%-40s %8.2f\n", "ratio preview / QPainter", oursMs / qtMs);
    return 0;
}
