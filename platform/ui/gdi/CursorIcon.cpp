// Cursors and icons behind checked handles, the standard ones, and drawing icons.
#include "platform/ui/gdi/CursorIcon.h"

#include "platform/base/Resources.h"

#include "platform/ui/gdi/internal/DcInternal.h"
#include "platform/ui/gdi/internal/HandleTable.h"
#include "platform/ui/gdi/SysColors.h"
#include "platform/ui/defs/WinUiErrors.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <functional>
#include <map>

namespace platform::ui {

namespace {

// Cursors and icons share this type and one table, so a handle of either kind can be looked up as
// the other.
struct CursorIconObject
{
    QImage image;  // ARGB32_Premultiplied; null for a standard cursor shown by its shape
    QCursor cursor;
    bool shared = false;  // a standard one: DestroyCursor and DestroyIcon leave it
};

// The table is never deleted, so handles can still be looked up while other static objects are
// being destroyed at exit.
HandleTable<CursorIconObject>& Table()
{
    static auto* table = new HandleTable<CursorIconObject>(0x43);  // lives to the end of the program
    return *table;
}

void* Add(std::shared_ptr<CursorIconObject> o)
{
    return Table().Add(std::move(o));
}

// Pictures pass through here before they are stored, which keeps the one pixel format that the
// image field promises.
QImage Premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The standard ones, made once on first use, by their ids (32512 ...).
template <typename H>
H Standard(std::map<ULONG_PTR, H>& made, ULONG_PTR id,
           const std::function<std::shared_ptr<CursorIconObject>()>& make)
{
    auto it = made.find(id);
    if (it != made.end()) return it->second;
    std::shared_ptr<CursorIconObject> o = make();
    // A failure is not remembered, so the next request tries again.
    if (!o) return nullptr;
    // Marked before the object enters the table, so its handle cannot be destroyed from the start;
    // the cache can hand it out again and again.
    o->shared = true;
    H h = static_cast<H>(Add(std::move(o)));
    made[id] = h;
    return h;
}

// The cursor or icon of a CURSOR or ICON resource, made once per resource and shared.
void* FromResource(WORD type, LPCTSTR name)
{
    // The number means something only for an integer resource name; for a string name the next
    // line ignores it and the lookup fails.
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    const RESOURCE_ENTRY* e = IS_INTRESOURCE(name) ? FindResourceEntry(type, id) : nullptr;
    if (!e) {
        ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (!qApp) return nullptr;  // pictures need the application object
    // The key is the entry's address, not its id, so a cursor and an icon with the same number do
    // not collide. It relies on entries staying where they are.
    static std::map<ULONG_PTR, void*> made;
    void* h =
        Standard<void*>(made, reinterpret_cast<ULONG_PTR>(e), [&]() -> std::shared_ptr<CursorIconObject> {
            QImage image;
            int hotX = 0, hotY = 0;
            // The flag tells the decoder whether it reads a cursor or an icon.
            if (!DecodeCursorIconFile(e->data, e->size, type == RT_CURSOR, &image, &hotX, &hotY))
                return nullptr;
            auto o = std::make_shared<CursorIconObject>();
            o->image = Premultiplied(image);
            o->cursor = QCursor(QPixmap::fromImage(o->image), hotX, hotY);
            return o;
        });
    if (!h) ::SetLastError(ERROR_INVALID_DATA);
    return h;
}

// The error code is the caller's, so that a bad handle is reported as the right kind. A shared
// object counts as destroyed but stays in the table, because the cache still gives out its handle.
bool Destroy(const void* h, DWORD error)
{
    std::shared_ptr<CursorIconObject> o = Table().Find(h);
    if (!o) {
        ::SetLastError(error);
        return false;
    }
    if (!o->shared) Table().Remove(h);
    return true;
}

}  // namespace

// The new handle is not shared: it stays valid until DestroyCursor or DestroyIcon removes it,
// which is up to the caller. A null image gives a null handle.
HCURSOR CreateCursorHandle(const QImage& image, int hotX, int hotY)
{
    if (image.isNull()) return nullptr;
    auto o = std::make_shared<CursorIconObject>();
    o->image = Premultiplied(image);
    o->cursor = QCursor(QPixmap::fromImage(o->image), hotX, hotY);
    return static_cast<HCURSOR>(Add(std::move(o)));
}

HICON CreateIconHandle(const QImage& image)
{
    if (image.isNull()) return nullptr;
    auto o = std::make_shared<CursorIconObject>();
    o->image = Premultiplied(image);
    // An icon has no hot spot of its own, so the centre is used: (16, 16) for a 32 by 32 picture.
    o->cursor = QCursor(QPixmap::fromImage(o->image), o->image.width() / 2, o->image.height() / 2);
    return static_cast<HICON>(Add(std::move(o)));
}

// Passing null for the cursor turns this into a plain check of the handle.
bool CursorOf(HCURSOR h, QCursor* cursor)
{
    std::shared_ptr<CursorIconObject> o = Table().Find(h);
    if (!o) return false;
    if (cursor) *cursor = o->cursor;
    return true;
}

bool IconImageOf(HICON h, QImage* image)
{
    std::shared_ptr<CursorIconObject> o = Table().Find(h);
    // A standard cursor made from a shape has no picture, so it fails here though its handle is
    // valid.
    if (!o || o->image.isNull()) return false;
    if (image) *image = o->image;
    return true;
}

}  // namespace platform::ui

using namespace platform::ui;

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR name)
{
    // A module handle means the program's own resources; without one the name must be a standard
    // id.
    if (hInstance) return static_cast<HCURSOR>(FromResource(RT_CURSOR, name));
    if (!IS_INTRESOURCE(name)) return nullptr;
    static const std::map<ULONG_PTR, Qt::CursorShape> shapes = {
        {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
        {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
        {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
        {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
        {32650, Qt::BusyCursor},      {32651, Qt::WhatsThisCursor},
    };
    const ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
    auto shape = shapes.find(id);
    // An unlisted id gives null without setting an error code.
    if (shape == shapes.end()) return nullptr;
    static std::map<ULONG_PTR, HCURSOR> made;
    return Standard<HCURSOR>(made, id, [&] {
        auto o = std::make_shared<CursorIconObject>();
        o->cursor = QCursor(shape->second);
        return o;
    });
}

HICON LoadIcon(HINSTANCE hInstance, LPCTSTR name)
{
    if (hInstance) return static_cast<HICON>(FromResource(RT_ICON, name));
    if (!IS_INTRESOURCE(name)) return nullptr;
    static const std::map<ULONG_PTR, QStyle::StandardPixmap> pictures = {
        {32512, QStyle::SP_DesktopIcon},           {32513, QStyle::SP_MessageBoxCritical},
        {32514, QStyle::SP_MessageBoxQuestion},    {32515, QStyle::SP_MessageBoxWarning},
        {32516, QStyle::SP_MessageBoxInformation}, {32517, QStyle::SP_DesktopIcon},
    };
    const ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
    auto picture = pictures.find(id);
    // The pictures come from the application's style, so none can be made before the application
    // object exists.
    if (picture == pictures.end() || !qApp) return nullptr;
    static std::map<ULONG_PTR, HICON> made;
    return Standard<HICON>(made, id, [&]() -> std::shared_ptr<CursorIconObject> {
        const int size = ::GetSystemMetrics(SM_CXICON);
        QImage image = QApplication::style()->standardIcon(picture->second).pixmap(size, size).toImage();
        if (image.isNull()) return nullptr;
        // The style may deliver a smaller picture than asked for; scaling makes it exactly the
        // system icon size, which the hot spot below assumes.
        if (image.size() != QSize(size, size)) image = image.scaled(size, size);
        auto o = std::make_shared<CursorIconObject>();
        o->image = Premultiplied(image);
        o->cursor = QCursor(QPixmap::fromImage(o->image), size / 2, size / 2);
        return o;
    });
}

BOOL DestroyIcon(HICON hIcon)
{
    // This and DestroyCursor differ only in the error code, since both kinds live in the same
    // table.
    return Destroy(hIcon, ERROR_INVALID_ICON_HANDLE) ? TRUE : FALSE;
}

BOOL DestroyCursor(HCURSOR hCursor)
{
    return Destroy(hCursor, ERROR_INVALID_CURSOR_HANDLE) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    // Zero sizes without DI_DEFAULTSIZE draw the picture at its own size.
    return DrawIconEx(hDC, x, y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

// The animation step and the background brush are ignored.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH, UINT flags)
{
    DeviceContext* dc = DcFromHandle(hdc);
    std::shared_ptr<CursorIconObject> o = Table().Find(hIcon);
    if (!dc || !o) return FALSE;
    if (o->image.isNull()) return TRUE;  // a standard cursor has no picture to draw
    // A 48 pixel wide picture drawn with cx 0 takes 48 units, or the system icon width when
    // DI_DEFAULTSIZE is set. Height is settled separately, so one may be given and the other left
    // at zero.
    if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? ::GetSystemMetrics(SM_CXICON) : o->image.width();
    if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? ::GetSystemMetrics(SM_CYICON) : o->image.height();
    QPainter* p = dcimpl::Ready(*dc);
    // Having no painter counts as success; FALSE is kept for a bad device context or icon handle.
    if (!p) return TRUE;
    // Both corners are converted, so the picture is stretched along with the context's mapping.
    const QRect target = dcimpl::ToDeviceRect(*dc, x, y, x + cx, y + cy);
    {
        // Source-over blends by the picture's alpha, so its transparent parts leave the background
        // as it was.
        dcimpl::CompositionScope scope(*p, QPainter::CompositionMode_SourceOver);
        p->drawImage(target, o->image);
    }
    return TRUE;
}
