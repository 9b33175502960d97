#include "platform/ui/dialog/DialogTemplate.h"

#include "platform/base/Resources.h"
#include "platform/ui/defs/WinStyles.h"

#include <cstring>

namespace {

// Reads the blob front to back; every read checks the bytes left, and after a failed read all
// further reads fail too.
class BlobReader
{
public:
    BlobReader(const void* data, std::size_t size)
        : m_p(static_cast<const unsigned char*>(data)), m_size(data ? size : 0)
    {
    }

    bool ok() const { return m_ok; }
    WORD U16()
    {
        if (!Need(2)) return 0;
        WORD v = static_cast<WORD>(m_p[m_at] | (m_p[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    DWORD U32()
    {
        DWORD lo = U16();
        return lo | (static_cast<DWORD>(U16()) << 16);
    }
    short I16() { return static_cast<short>(U16()); }
    BYTE U8()
    {
        if (!Need(1)) return 0;
        return m_p[m_at++];
    }
    // A text up to its zero; fails when the zero is missing.
    CString Sz()
    {
        if (!m_ok) return CString();
        const void* zero = std::memchr(m_p + m_at, 0, m_size - m_at);
        if (!zero) {
            m_ok = false;
            return CString();
        }
        const std::size_t n = static_cast<const unsigned char*>(zero) - (m_p + m_at);
        CString s(reinterpret_cast<const char*>(m_p + m_at), static_cast<int>(n));
        m_at += n + 1;
        return s;
    }
    void Skip(std::size_t n)
    {
        if (Need(n)) m_at += n;
    }
    std::size_t Left() const { return m_ok ? m_size - m_at : 0; }

private:
    bool Need(std::size_t n)
    {
        if (m_ok && m_size - m_at >= n) return true;
        m_ok = false;
        return false;
    }

    const unsigned char* m_p;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// The least bytes an item takes: help id, styles, rectangle, id, two empty texts, data size.
constexpr std::size_t kMinItemSize = 4 + 4 + 4 + 8 + 4 + 1 + 1 + 2;

// The rectangle in dialog units of the dialog or a control.
template <typename Model>
void ReadRect(BlobReader& r, Model& m)
{
    m.x = r.I16();
    m.y = r.I16();
    m.cx = r.I16();
    m.cy = r.I16();
}

}  // namespace

BOOL ParseDialogTemplate(const void* data, std::size_t size, DIALOG_TEMPLATE_MODEL& out)
{
    BlobReader r(data, size);
    if (r.U16() != 1 || r.U16() != 0xFFFF) return FALSE;
    DIALOG_TEMPLATE_MODEL m;
    r.U32();  // help id
    m.exStyle = r.U32();
    m.style = r.U32();
    const WORD count = r.U16();
    ReadRect(r, m);
    m.menuId = r.U16();
    m.className = r.Sz();
    m.caption = r.Sz();
    if (m.style & DS_SETFONT) {
        m.pointSize = r.U16();
        m.weight = r.U16();
        m.italic = r.U8();
        m.charset = r.U8();
        m.faceName = r.Sz();
    }
    if (!r.ok() || r.Left() < count * kMinItemSize) return FALSE;  // a count the bytes cannot hold
    m.items.reserve(count);
    for (WORD i = 0; i < count && r.ok(); ++i) {
        DIALOG_ITEM_MODEL item;
        r.U32();  // help id
        item.exStyle = r.U32();
        item.style = r.U32();
        ReadRect(r, item);
        item.id = static_cast<int>(r.U32());
        item.className = r.Sz();
        item.text = r.Sz();
        r.Skip(r.U16());  // creation data
        m.items.push_back(std::move(item));
    }
    if (!r.ok() || r.Left() != 0) return FALSE;
    out = std::move(m);
    return TRUE;
}

BOOL LoadDialogTemplate(UINT id, DIALOG_TEMPLATE_MODEL& out)
{
    const RESOURCE_ENTRY* entry = FindResourceEntry(RT_DIALOG, id);
    return entry != nullptr && ParseDialogTemplate(entry->data, entry->size, out);
}
