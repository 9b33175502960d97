// Shared pieces of the GDI objects' implementation. Not for use outside platform/ui/gdi.
#pragma once

#include "platform/ui/gdi/GdiObjects.h"

namespace platform::ui::gdiimpl {

// The object attached to a handle, else its temporary object (as the kind's class).
CGdiObject* WrapperOf(HGDIOBJ h);

template <typename T>
T* TypedWrapper(HGDIOBJ h, GdiKind kind)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o || o->kind != kind) return nullptr;
    return static_cast<T*>(WrapperOf(h));
}

}  // namespace platform::ui::gdiimpl
