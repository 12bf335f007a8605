// DOM key codes to virtual keys through the key names of the platform's own table.
#include "dom_keys.h"

#include "platform/display/keys.h"
#include "platform/base/cp1252.h"

namespace display {

namespace {

// Translates a key in two independent steps: vk_from_dom_code finds the virtual key from the code,
// char_for_dom_key the character from the DOM key. Codes with a letter or number in them are
// computed; the others are looked up in a table that leads to the platform's key names, which
// vk_from_name resolves. Where the DOM key gives no usable character, char_for_key supplies one
// from the virtual key.
struct DomName {
    std::string_view code;
    const char* key;   // the platform's name of the key
};
// Left and right keys share a name, so the platform cannot tell them apart.
constexpr DomName kDomNames[] = {
    {"Backspace", "BACK"},        {"Tab", "TAB"},               {"Enter", "RETURN"},
    {"NumpadEnter", "RETURN"},    {"ShiftLeft", "SHIFT"},       {"ShiftRight", "SHIFT"},
    {"ControlLeft", "CONTROL"},   {"ControlRight", "CONTROL"},  {"AltLeft", "MENU"},
    {"AltRight", "MENU"},         {"Pause", "PAUSE"},           {"CapsLock", "CAPITAL"},
    {"Escape", "ESCAPE"},         {"Space", "SPACE"},           {"PageUp", "PRIOR"},
    {"PageDown", "NEXT"},         {"End", "END"},               {"Home", "HOME"},
    {"ArrowLeft", "LEFT"},        {"ArrowUp", "UP"},            {"ArrowRight", "RIGHT"},
    {"ArrowDown", "DOWN"},        {"PrintScreen", "SNAPSHOT"},  {"Insert", "INSERT"},
    {"Delete", "DELETE"},         {"Help", "HELP"},             {"NumpadMultiply", "MULTIPLY"},
    {"NumpadAdd", "ADD"},         {"NumpadSubtract", "SUBTRACT"}, {"NumpadDecimal", "DECIMAL"},
    {"NumpadDivide", "DIVIDE"},   {"NumLock", "NUMLOCK"},       {"ScrollLock", "SCROLL"},
    {"Semicolon", "OEM_1"},       {"Equal", "OEM_PLUS"},        {"Comma", "OEM_COMMA"},
    {"Minus", "OEM_MINUS"},       {"Period", "OEM_PERIOD"},     {"Slash", "OEM_2"},
    {"Backquote", "OEM_3"},       {"BracketLeft", "OEM_4"},     {"Backslash", "OEM_5"},
    {"BracketRight", "OEM_6"},    {"Quote", "OEM_7"},           {"IntlBackslash", "OEM_102"},
};

// "Numpad7" -> 7, "F12" -> 12: nullopt unless code is prefix and one or two digits, at most max.
std::optional<int> numbered(std::string_view code, std::string_view prefix, int max)
{
    // At most two digits follow the prefix, so n stays below 100 and cannot overflow.
    if (!code.starts_with(prefix) || code.size() == prefix.size() || code.size() > prefix.size() + 2)
        return std::nullopt;
    int n = 0;
    for (char c : code.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n <= max ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::optional<uint16_t> vk_from_dom_code(std::string_view code)
{
    // The exact length keeps code[3] within the text and leaves longer names to the later tests.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<uint16_t>(code[3]);
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<uint16_t>(code[5]);
    // NumpadAdd and its like fail the digit test and go on to the table.
    if (auto n = numbered(code, "Numpad", 9))
        return static_cast<uint16_t>(vk::Numpad0 + *n);
    // F0 is refused, as it would land one before F1; F5 gives F1 + 4.
    if (auto n = numbered(code, "F", 24); n && *n >= 1)
        return static_cast<uint16_t>(vk::F1 + *n - 1);
    for (const DomName& d : kDomNames)
        if (d.code == code)
            return vk_from_name(d.key);
    return std::nullopt;
}

// Names such as "Enter", "Tab" or "F5" match no UTF-8 form below, so cp stays 0 and the virtual
// key decides.
uint8_t char_for_dom_key(uint16_t vk, std::string_view key, bool shift, bool control)
{
    if (!control && !key.empty()) {
        // One UTF-8 character of up to three bytes: every character Windows-1252 has lies below
        // U+10000.
        uint32_t cp = 0;
        // Read as unsigned, since a plain char may be negative for bytes from 0x80 up. For
        // example, ü is C3 BC: 3 << 6 with 3C gives U+00FC.
        const auto b0 = static_cast<unsigned char>(key[0]);
        if (key.size() == 1 && b0 >= 0x20 && b0 < 0x7F)
            cp = b0;
        else if (key.size() == 2 && (b0 & 0xE0) == 0xC0)
            cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(key[1]) & 0x3Fu);
        else if (key.size() == 3 && (b0 & 0xF0) == 0xE0)
            cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(key[1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(key[2]) & 0x3Fu);
        if (cp)
            if (const std::optional<uint8_t> ch = base::cp1252_from_unicode(cp))
                return *ch;
    }
    // Also reached with Ctrl held, and for a character the code page lacks.
    return char_for_key(vk, shift, control);
}

}  // namespace display
