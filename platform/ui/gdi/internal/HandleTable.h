// A table of objects behind opaque handles: a handle is the table's tag, a generation and a
// slot, so a handle whose object is gone, or a handle of another table, finds nothing instead of
// freed memory. Thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::ui {

static_assert(sizeof(void*) == 8, "a handle holds a tag, a 24-bit generation and a 32-bit slot");

template <typename T>
class HandleTable
{
public:
    // tag: 1-255, different for every table.
    explicit HandleTable(std::uint8_t tag) : m_tag(tag) {}

    // A new handle for the object (never 0 and never a small integer).
    void* Add(std::shared_ptr<T> object)
    {
        std::lock_guard lock(m_mutex);
        std::uint32_t slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(m_slots.size());
            m_slots.push_back({});
        }
        Slot& s = m_slots[slot];
        s.object = std::move(object);
        return Encode(slot, s.generation);
    }

    // The object of a handle, or nullptr when the handle is stale or was never given.
    std::shared_ptr<T> Find(const void* handle) const
    {
        std::lock_guard lock(m_mutex);
        const Slot* s = SlotOf(handle);
        return s ? s->object : nullptr;
    }

    // The raw object of a handle; valid while the handle stays in the table.
    T* Get(const void* handle) const
    {
        std::lock_guard lock(m_mutex);
        const Slot* s = SlotOf(handle);
        return s ? s->object.get() : nullptr;
    }

    // Drops the handle; the object lives on while others hold it. Returns the object.
    std::shared_ptr<T> Remove(const void* handle)
    {
        std::lock_guard lock(m_mutex);
        Slot* s = const_cast<Slot*>(SlotOf(handle));
        if (!s) return nullptr;
        std::shared_ptr<T> object = std::move(s->object);
        s->object.reset();
        s->generation = (s->generation + 1) & kGenerationMask;
        if (s->generation == 0) s->generation = 1;
        m_free.push_back(static_cast<std::uint32_t>(s - m_slots.data()));
        return object;
    }

private:
    struct Slot
    {
        std::uint32_t generation = 1;
        std::shared_ptr<T> object;
    };

    static constexpr std::uint32_t kGenerationMask = 0x00FFFFFF;

    void* Encode(std::uint32_t slot, std::uint32_t generation) const
    {
        std::uintptr_t v = (static_cast<std::uintptr_t>(m_tag) << 56) |
                           (static_cast<std::uintptr_t>(generation) << 32) |
                           (static_cast<std::uintptr_t>(slot) + 1);
        return reinterpret_cast<void*>(v);
    }

    const Slot* SlotOf(const void* handle) const
    {
        auto v = reinterpret_cast<std::uintptr_t>(handle);
        std::uint32_t slot = static_cast<std::uint32_t>(v & 0xFFFFFFFFu);
        std::uint32_t generation = static_cast<std::uint32_t>(v >> 32) & kGenerationMask;
        if ((v >> 56) != m_tag || slot == 0 || slot > m_slots.size()) return nullptr;
        const Slot& s = m_slots[slot - 1];
        if (s.generation != generation || !s.object) return nullptr;
        return &s;
    }

    const std::uint8_t m_tag;
    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

}  // namespace platform::ui
