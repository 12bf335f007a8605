// The key table from SDL keycodes, and the character choice between SDL's text and the key.
#include "sdl_keys.h"

#include <SDL.h>

#include "platform/base/cp1252.h"
#include "platform/display/keys.h"

namespace display {

// Turns an SDL key press into what the program understands: a virtual key from the keycode, and a
// Windows-1252 character from that key, the modifiers and SDL's text. Keycodes go through
// contiguous ranges first, then a table, then a search by the character the key types. The two
// steps share no state, and both use 0 for "nothing". Text from SDL wins over the key, as it
// already follows the user's layout.
uint16_t vk_from_sdl_key(int32_t k)
{
    // SDL names letter keys by their lower-case character, virtual keys by the capital: SDLK_c is
    // 'A' + 2, 'C'.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<uint16_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<uint16_t>(k);
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<uint16_t>(vk::F1 + (k - SDLK_F1));
    // Keypad 1 to 9 are consecutive in SDL, but 0 comes after 9, so the switch takes it.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<uint16_t>(vk::Numpad0 + 1 + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0: return vk::Numpad0;
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::Return;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Menu;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_KP_MULTIPLY: return vk::Multiply;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_PERIOD: return vk::Decimal;
    case SDLK_KP_DIVIDE: return vk::Divide;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_PAUSE: return 0x13;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    default: break;
    }
    // Other printable keys are named by the character they type: find its key.
    if (k > 0 && k < 0x10000 && !(k & SDLK_SCANCODE_MASK))
        if (auto ch = base::cp1252_from_unicode(static_cast<char32_t>(k)))
            if (auto stroke = keystroke_for_char(*ch))
                return stroke->vk;
    return 0;
}

// Text counts only when it is exactly one code point with a Windows-1252 character; otherwise the
// key decides, as if no text had come.
uint8_t char_for_sdl_keydown(uint16_t key, uint16_t mod, std::string_view text)
{
    if (!text.empty())
        if (auto cps = base::decode_utf8(text); cps && cps->size() == 1)
            if (uint8_t ch = base::cp1252_from_unicode((*cps)[0]).value_or(0))
                return ch;
    const bool shift = mod & KMOD_SHIFT;
    const bool control = mod & KMOD_CTRL;
    // Control is passed as false, so Ctrl+Alt with a key gives the same character as Alt alone.
    if (mod & KMOD_ALT)   // no text event comes with ALT held
        return char_for_key(key, shift, false);
    // A printable result is dropped here, except for Ctrl+Space, whose result passes whatever its
    // value.
    const uint8_t plain = char_for_key(key, shift, control);
    // Only the control characters: printable ones would be the US layout's guess.
    if (plain < 0x20 || plain == 0x7F || (control && key == vk::Space))
        return plain;
    return 0;
}

}  // namespace display
