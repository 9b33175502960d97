/*
 * Keeps keyboard accelerator tables and turns matching key messages into WM_COMMAND. Tables are
 * shared objects reached through handles; those belonging to a resource id also stand in a
 * registry, so loading an id again gives the same handle. Tables made at run time are known by
 * their handle alone and can be destroyed. Translation looks the handle up, reads the modifier
 * keys once and sends the command of the first entry that matches.
 */
#include "platform/ui/app/Accelerators.h"

#include "platform/base/Resources.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/internal/HandleTable.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// The registered flag marks a table that belongs to a resource id, which DestroyAcceleratorTable
// refuses; the handle is kept so that loading can return it.
struct AccelTable
{
    std::vector<ACCEL> entries;
    bool registered = false;
    HACCEL handle = nullptr;
};

// Accelerator handles are checked: a destroyed table's handle finds nothing.
platform::ui::HandleTable<AccelTable>& Handles()
{
    static auto* table = new platform::ui::HandleTable<AccelTable>(0x41);  // lives to the end of the program
    return *table;
}

// Built at first use and not deleted, so tables can be registered from static initialisers and
// still be found during static destruction.
std::map<UINT, std::shared_ptr<AccelTable>>& Registry()
{
    static auto* registry = new std::map<UINT, std::shared_ptr<AccelTable>>;
    return *registry;
}

std::shared_ptr<AccelTable> TableOf(HACCEL h)
{
    return Handles().Find(h);
}

}  // namespace

namespace platform::ui {

void RegisterAcceleratorTable(UINT id, const ACCEL* entries, int count)
{
    auto& slot = Registry()[id];
    if (!slot) {
        slot = std::make_shared<AccelTable>();
        slot->handle = static_cast<HACCEL>(Handles().Add(slot));
    }
    slot->registered = true;
    // The entries change inside the existing object, which keeps its handle valid. A negative
    // count counts as 0 and leaves an empty table. The source must not lie in this same vector.
    slot->entries.assign(entries, entries + std::max(count, 0));
}

}  // namespace platform::ui

namespace {

// An ACCELERATORS resource as the resource compiler writes it: entries of 8 bytes, each the
// flags (FVIRTKEY ... FALT; 0x80 marks the last entry), the key and the command, then two bytes
// of padding, all 16-bit little-endian.
bool ReadAcceleratorResource(UINT id, std::vector<ACCEL>* out)
{
    const RESOURCE_ENTRY* e = FindResourceEntry(RT_ACCELERATOR, id);
    if (!e || !e->data) return false;
    const auto* p = static_cast<const unsigned char*>(e->data);
    out->clear();
    // Reads whole entries only: 20 bytes without an end mark give two entries, and the last four
    // bytes are ignored.
    for (std::size_t at = 0; at + 8 <= e->size; at += 8) {
        auto word = [&](std::size_t i) { return static_cast<WORD>(p[at + i] | (p[at + i + 1] << 8)); };
        const WORD flags = word(0);
        // The mask takes the end mark out of the stored flags: 0x89 is kept as 0x09 (FVIRTKEY and
        // FCONTROL), and the test below then ends the reading.
        out->push_back(ACCEL{static_cast<BYTE>(flags & 0x7F), word(2), word(4)});
        if (flags & 0x80) break;
    }
    return true;
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, LPCTSTR lpTableName)
{
    if (!IS_INTRESOURCE(lpTableName)) return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpTableName));
    // A registered table goes before a resource of the same id, and a resource is read once: after
    // that it is found here.
    auto it = Registry().find(id);
    if (it != Registry().end()) return it->second->handle;
    std::vector<ACCEL> entries;
    if (!ReadAcceleratorResource(id, &entries)) return nullptr;
    platform::ui::RegisterAcceleratorTable(id, entries.data(), static_cast<int>(entries.size()));
    return Registry()[id]->handle;
}

HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel)
{
    if (!paccel || cAccel <= 0) return nullptr;
    auto t = std::make_shared<AccelTable>();
    t->entries.assign(paccel, paccel + cAccel);
    t->handle = static_cast<HACCEL>(Handles().Add(t));
    return t->handle;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    // Holding the shared pointer keeps the table alive until this function returns, even after its
    // handle is removed.
    std::shared_ptr<AccelTable> t = TableOf(hAccel);
    if (!t) {
        ::SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    if (t->registered) return FALSE;
    Handles().Remove(hAccel);
    return TRUE;
}

int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries)
{
    std::shared_ptr<AccelTable> t = TableOf(hAccelSrc);
    if (!t) return 0;
    // Without a destination the call answers how many entries the table has.
    if (!lpAccelDst) return static_cast<int>(t->entries.size());
    const int n = std::min(cAccelEntries, static_cast<int>(t->entries.size()));
    for (int i = 0; i < n; ++i) lpAccelDst[i] = t->entries[static_cast<size_t>(i)];
    return n;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG msg)
{
    // The command sent below may destroy this very table; the shared pointer keeps it alive until
    // then.
    std::shared_ptr<AccelTable> t = TableOf(hAccTable);
    if (!t || !msg || !::IsWindow(hWnd)) return 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool charMsg = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !charMsg) return 0;
    for (const ACCEL& a : t->entries) {
        bool match;
        if (a.fVirt & FVIRTKEY) {
            // The modifiers must be equal, not just present: Ctrl+Shift+S does not match an entry
            // for S with FCONTROL alone.
            match = keyDown && a.key == msg->wParam && shift == ((a.fVirt & FSHIFT) != 0) &&
                    ctrl == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
        } else {
            // Shift and Ctrl are not compared, as they already shaped the character; Alt shows in
            // the message being WM_SYSCHAR.
            match =
                charMsg && a.key == msg->wParam && (msg->message == WM_SYSCHAR) == ((a.fVirt & FALT) != 0);
        }
        if (!match) continue;
        ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        // The key counts as used whatever the command's handler answered. Leaving at once also
        // matters because the handler may have replaced the entries being walked.
        return 1;
    }
    return 0;
}
