// Keysyms to virtual keys (the table the SDL display keeps for SDL's key codes, for xkb's), and
// the character from xkb's state with the same rules: the layout's text, control characters
// from the key, nothing printable with ALT beyond the key's own.
#include "xkb_keys.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/display/keys.h"
#include "platform/base/cp1252.h"

namespace display::wl {

// Turns the compositor's key codes into virtual keys and characters through an xkb keymap. load
// must succeed first, and set_modifiers then keeps the state current for key to read. key names
// the key by its unshifted keysym through vk_from_keysym, and takes the character either from
// xkb's state or from the platform's own char_for_key, depending on the modifiers held.
uint16_t vk_from_keysym(uint32_t k)
{
    // Virtual keys for letters are the ASCII capitals, so both cases meet there: c is two past a
    // and gives 'C'.
    if (k >= XKB_KEY_a && k <= XKB_KEY_z)
        return static_cast<uint16_t>('A' + (k - XKB_KEY_a));
    if (k >= XKB_KEY_A && k <= XKB_KEY_Z)
        return static_cast<uint16_t>(k);
    if (k >= XKB_KEY_0 && k <= XKB_KEY_9)
        return static_cast<uint16_t>(k);
    if (k >= XKB_KEY_F1 && k <= XKB_KEY_F12)
        return static_cast<uint16_t>(vk::F1 + (k - XKB_KEY_F1));
    if (k >= XKB_KEY_KP_0 && k <= XKB_KEY_KP_9)
        return static_cast<uint16_t>(vk::Numpad0 + (k - XKB_KEY_KP_0));
    switch (k) {
    case XKB_KEY_BackSpace: return vk::Back;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return vk::Tab;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return vk::Return;
    case XKB_KEY_Escape: return vk::Escape;
    case XKB_KEY_space: return vk::Space;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return vk::Shift;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return vk::Control;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    // AltGr commonly has this keysym; as a key it counts as ALT.
    case XKB_KEY_ISO_Level3_Shift: return vk::Menu;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior: return vk::Prior;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next: return vk::Next;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return vk::End;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return vk::Home;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return vk::Left;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return vk::Up;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return vk::Right;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return vk::Down;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return vk::Insert;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return vk::Delete;
    case XKB_KEY_KP_Multiply: return vk::Multiply;
    case XKB_KEY_KP_Add: return vk::Add;
    case XKB_KEY_KP_Subtract: return vk::Subtract;
    case XKB_KEY_KP_Decimal: return vk::Decimal;
    case XKB_KEY_KP_Divide: return vk::Divide;
    case XKB_KEY_Caps_Lock: return 0x14;
    case XKB_KEY_Pause: return 0x13;
    case XKB_KEY_Num_Lock: return 0x90;
    case XKB_KEY_Scroll_Lock: return 0x91;
    default: break;
    }
    // Other printable keys are named by the character they type: find its key.
    if (const uint32_t cp = xkb_keysym_to_utf32(k); cp >= 0x20)
        if (auto ch = base::cp1252_from_unicode(static_cast<char32_t>(cp)))
            if (auto stroke = keystroke_for_char(*ch))
                return stroke->vk;
    // key takes 0 as no such key and reports neither a character nor repeating.
    return 0;
}

XkbKeys::XkbKeys() : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

XkbKeys::~XkbKeys()
{
    if (m_state)
        xkb_state_unref(m_state);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    if (m_context)
        xkb_context_unref(m_context);
}

// Takes over fd and closes it whatever the outcome; the mapping outlives the close. A size of 0 is
// refused before size - 1 could wrap around. If the new text does not compile, the keymap and
// state loaded before stay in use.
bool XkbKeys::load(int fd, uint32_t size)
{
    void* text = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (text == MAP_FAILED || !m_context)
        return false;
    // The last byte is left out because the text comes with a closing NUL.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(m_context, static_cast<const char*>(text), size - 1,
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap)
        return false;
    if (m_state)
        xkb_state_unref(m_state);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    // A new state has no modifiers set until the next set_modifiers.
    m_state = xkb_state_new(keymap);
    return m_state != nullptr;
}

void XkbKeys::set_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group)
{
    // The compositor's group is one already resolved number, so it goes in as the locked layout
    // and the depressed and latched layouts stay 0.
    if (m_state)
        xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

XkbKeys::Key XkbKeys::key(uint32_t evdev_code) const
{
    Key k;
    if (!m_state)
        return k;
    // For example, evdev 30 is xkb's 38.
    const xkb_keycode_t code = evdev_code + 8;   // xkb counts from the X server's offset
    const xkb_keysym_t* syms = nullptr;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, code);
    // Level 0 is read whatever is held, so Shift+1 is still the key 1 and a press and its release
    // name the same key if Shift changes between them. A key without a valid layout is read from
    // the first.
    if (xkb_keymap_key_get_syms_by_level(m_keymap, code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &syms) > 0)
        k.vk = vk_from_keysym(syms[0]);
    if (!k.vk)
        return k;
    k.repeats = xkb_keymap_key_repeats(m_keymap, code) != 0;
    const bool shift = xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
    const bool control = xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
    const bool alt = xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
    if (alt) {
        // Control is passed as false, so ALT with Ctrl types no control character either.
        k.ch = char_for_key(k.vk, shift, false);
        return k;
    }
    // Without Ctrl the layout decides. Control characters such as Enter's fall through to the end.
    if (!control)
        if (const uint32_t cp = xkb_state_key_get_utf32(m_state, code); cp >= 0x20 && cp != 0x7F) {
            // A character Windows-1252 lacks gives 0: the key still counts but types nothing.
            k.ch = base::cp1252_from_unicode(static_cast<char32_t>(cp)).value_or(0);
            return k;
        }
    // Only the control characters: printable ones would be the US layout's guess.
    const uint8_t plain = char_for_key(k.vk, shift, control);
    // Ctrl+Space is let through by name, since a space would fail the test for control characters.
    if (plain < 0x20 || plain == 0x7F || (control && k.vk == vk::Space))
        k.ch = plain;
    return k;
}

}  // namespace display::wl
