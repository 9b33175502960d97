/*
 * Keeps a process-wide map from type and id to a stack of pointers into the registered tables, and
 * answers lookups from the top of each stack. Registering pushes and unregistering erases, both
 * under the mutex that lookups also take. The string functions build on the entry lookup and read
 * the table's bytes after the lock is released, so a table must stay in place while its texts are
 * used.
 */
#include "platform/base/Resources.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Registry
{
    std::mutex mutex;
    // Per type and id the entries registered, the latest last: removing a table brings back what
    // it had replaced.
    std::map<std::pair<WORD, UINT>, std::vector<const RESOURCE_ENTRY*>> entries;
};

Registry& GetRegistry()
{
    // Built on first call, so tables can register from static initialisers in any order.
    static Registry* registry = new Registry;  // never destroyed: lookups may run during exit
    return *registry;
}

}  // namespace

void RegisterResources(const RESOURCE_ENTRY* entries, std::size_t count)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.mutex);
    for (std::size_t i = 0; i < count; ++i)
        r.entries[{entries[i].type, entries[i].id}].push_back(&entries[i]);
}

void UnregisterResources(const RESOURCE_ENTRY* entries, std::size_t count)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.mutex);
    for (std::size_t i = 0; i < count; ++i) {
        auto it = r.entries.find({entries[i].type, entries[i].id});
        if (it == r.entries.end()) continue;
        // Matches by address, not content: the caller must pass the same array it registered.
        std::erase(it->second, &entries[i]);
        // No empty stack may stay in the map, since FindResourceEntry calls back() unchecked.
        if (it->second.empty()) r.entries.erase(it);
    }
}

const RESOURCE_ENTRY* FindResourceEntry(WORD type, UINT id)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.mutex);
    auto it = r.entries.find({type, id});
    return it == r.entries.end() ? nullptr : it->second.back();
}

std::vector<UINT> ListResourceIds(WORD type)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.mutex);
    std::vector<UINT> ids;
    // Keys sort by type, then id, so one type's ids are contiguous and ascending.
    for (auto it = r.entries.lower_bound({type, 0}); it != r.entries.end() && it->first.first == type; ++it)
        ids.push_back(it->first.second);
    return ids;
}

LPCTSTR FindResourceString(UINT id)
{
    const RESOURCE_ENTRY* e = FindResourceEntry(RT_STRING, id);
    return e ? static_cast<LPCTSTR>(e->data) : nullptr;
}

int LoadString(void*, UINT id, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    const RESOURCE_ENTRY* e = FindResourceEntry(RT_STRING, id);
    if (!e) {
        buffer[0] = 0;
        return 0;
    }
    // With size 5, a 9-byte text gives 4 bytes plus the zero.
    std::size_t n =
        e->size < static_cast<std::size_t>(size - 1) ? e->size : static_cast<std::size_t>(size - 1);
    std::memcpy(buffer, e->data, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, char chSep)
{
    rString.Empty();
    if (!lpszFullString || iSubString < 0) return FALSE;
    // strchr would find the terminator for a zero separator, and the loop below would step past
    // it.
    if (chSep == '\0') {  // one part only
        if (iSubString > 0) return FALSE;
        rString = lpszFullString;
        return TRUE;
    }
    const char* p = lpszFullString;
    for (; iSubString > 0; --iSubString) {
        p = std::strchr(p, chSep);
        if (!p) return FALSE;
        ++p;
    }
    // The last part has no separator after it and runs to the terminator; "a\n" has an empty part
    // 1 and returns TRUE.
    const char* end = std::strchr(p, chSep);
    rString = CString(p, static_cast<int>(end ? end - p : std::strlen(p)));
    return TRUE;
}
