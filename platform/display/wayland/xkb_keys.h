// The keyboard as the compositor describes it (an xkb keymap and its modifier state), read as
// the platform's virtual keys and the Windows-1252 characters they type.
#pragma once

#include <cstdint>
#include <optional>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace display::wl {

// The virtual key for a keysym (the key's unshifted one), 0 for none.
uint16_t vk_from_keysym(uint32_t keysym);

class XkbKeys {
public:
    XkbKeys();
    ~XkbKeys();
    XkbKeys(const XkbKeys&) = delete;
    XkbKeys& operator=(const XkbKeys&) = delete;

    // The keymap the compositor sent (an xkb text keymap in a shared file); false: unreadable.
    bool load(int fd, uint32_t size);
    bool loaded() const { return m_state != nullptr; }
    void set_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

    struct Key {
        uint16_t vk = 0;
        uint8_t ch = 0;        // what a press types, 0: nothing
        bool repeats = false;  // held, it repeats (not a modifier)
    };
    // An evdev key code as wl_keyboard gives it; vk 0 for a key the platform has no name for.
    Key key(uint32_t evdev_code) const;

private:
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
};

}  // namespace display::wl
