// Handle tables: 16-bit handles whose high four bits name the table and low twelve bits the slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kernel {

// The kind lives in the handle, so a pen handed where a window is expected is refused
// like a stale handle instead of finding some unrelated window.
enum class HandleKind : uint8_t {
    Window = 1,
    Dc = 2,
    Pen = 3,
    Brush = 4,
    Font = 5,
    Bitmap = 6,
    Region = 7,
    Icon = 8,
    Cursor = 9,
    Menu = 10,
    Instance = 11,
    Module = 12,
    Resource = 13,
};

constexpr uint16_t kSlotsPerTable = 0x0FFF;   // slot 0 stays empty: handle value 0 is NULL

constexpr HandleKind handle_kind(uint16_t handle) { return static_cast<HandleKind>(handle >> 12); }
constexpr uint16_t make_handle(HandleKind kind, uint16_t slot)
{
    return static_cast<uint16_t>((static_cast<unsigned>(kind) << 12) | (slot & 0x0FFF));
}

template <class Object, HandleKind Kind>
class HandleTable {
public:
    HandleTable() : m_slots(kSlotsPerTable + 1) {}

    // 0 when full: the API returns NULL. Slots are handed out round-robin, so a handle that
    // was just freed is not given out again at once and a stale copy of it is refused. DCs
    // are the exception: as from Windows' own cache of display contexts, the lowest free one
    // comes back, so how many paints went before (a key typed into a password field each)
    // does not show in the handle a program is given.
    uint16_t add(std::unique_ptr<Object> obj)
    {
        if constexpr (Kind == HandleKind::Dc)
            m_next = 1;
        for (uint16_t tries = 0; tries < kSlotsPerTable; ++tries) {
            uint16_t slot = m_next;
            m_next = static_cast<uint16_t>(m_next % kSlotsPerTable + 1);
            if (!m_slots[slot]) {
                m_slots[slot] = std::move(obj);
                ++m_live;
                return make_handle(Kind, slot);
            }
        }
        return 0;
    }
    template <class... Args>
    uint16_t emplace(Args&&... args) { return add(std::make_unique<Object>(std::forward<Args>(args)...)); }

    // Pointers stay valid until the object is removed, whatever else is added meanwhile.
    Object* find(uint16_t handle) const
    {
        if (handle_kind(handle) != Kind)
            return nullptr;
        uint16_t slot = handle & 0x0FFF;
        if (slot == 0)
            return nullptr;
        return m_slots[slot].get();
    }

    bool remove(uint16_t handle)
    {
        if (!find(handle))
            return false;
        m_slots[handle & 0x0FFF].reset();
        --m_live;
        return true;
    }

    size_t live_count() const { return m_live; }

    template <class Fn>
    void for_each(Fn&& fn) const
    {
        for (size_t slot = 1; slot < m_slots.size(); ++slot)
            if (m_slots[slot])
                fn(make_handle(Kind, static_cast<uint16_t>(slot)), *m_slots[slot]);
    }

    void clear()
    {
        for (auto& slot : m_slots)
            slot.reset();
        m_live = 0;
        m_next = 1;
    }

private:
    std::vector<std::unique_ptr<Object>> m_slots;
    uint16_t m_next = 1;
    size_t m_live = 0;
};

}  // namespace kernel
