// DOM keyboard events as virtual keys and characters.
#include <gtest/gtest.h>

#include "platform/display/keys.h"
#include "platform/display/web/dom_keys.h"

namespace {

using namespace display;

TEST(DomKeys, CodesNameTheKeysOfThePlatformsTable)
{
    // Left and right variants share one virtual key, as do the main and the numpad Enter, so the
    // side is lost in the mapping.
    const std::pair<const char*, uint16_t> cases[] = {
        {"KeyA", 'A'},           {"KeyZ", 'Z'},          {"Digit0", '0'},        {"Digit9", '9'},
        {"Enter", vk::Return},   {"NumpadEnter", vk::Return}, {"Escape", vk::Escape}, {"Tab", vk::Tab},
        {"Backspace", vk::Back}, {"ShiftRight", vk::Shift}, {"ControlLeft", vk::Control}, {"AltLeft", vk::Menu},
        {"ArrowLeft", vk::Left}, {"ArrowDown", vk::Down}, {"PageUp", vk::Prior}, {"Delete", vk::Delete},
        {"F1", vk::F1},          {"F12", vk::F1 + 11},   {"F24", vk::F1 + 23},   {"Numpad7", vk::Numpad0 + 7},
        {"Semicolon", vk::Oem1}, {"Quote", vk::Oem7},    {"IntlBackslash", vk::Oem102}, {"Space", vk::Space},
    };
    // The loop's vk hides the namespace of the same name inside its body only; the table above
    // still uses the namespace.
    for (const auto& [code, vk] : cases)
        EXPECT_EQ(vk_from_dom_code(code), std::optional<uint16_t>(vk)) << code;
    // A prefix alone is not enough. Key wants exactly one capital letter, F a number from 1 to 24
    // and Numpad a single digit, so KeyAB, Keya, F25 and Numpad10 all give no key.
    for (const char* none : {"", "Key", "KeyAB", "Keya", "Digit", "F0", "F25", "F123", "Numpad10", "MetaLeft", "Fn"})
        EXPECT_EQ(vk_from_dom_code(none), std::nullopt) << none;
}

TEST(DomKeys, TheTypedCharacterComesFromTheKeyInWindows1252)
{
    struct Case {
        uint16_t vk;
        const char* key;
        bool shift, control;
        uint8_t ch;
    };
    // The key's text decides first: the bytes C3 A4 are U+00E4, which is 0xE4 in Windows-1252.
    // Control overrides the text, so Ctrl+A gives 0x01. Named keys give their control code or,
    // like ArrowLeft, 0 for no character. Text that Windows-1252 lacks falls back to the virtual
    // key, here 'k'.
    const Case cases[] = {
        {'A', "a", false, false, 'a'},
        {'A', "A", true, false, 'A'},
        {vk::Oem7, "\xC3\xA4", false, false, 0xE4},        // a German layout's a umlaut
        {'E', "\xE2\x82\xAC", false, false, 0x80},         // the euro sign (AltGr+E)
        {'A', "a", false, true, 0x01},                     // Ctrl+A: the control character
        {vk::Return, "Enter", false, false, '\r'},
        {vk::Back, "Backspace", false, false, '\b'},
        {vk::Escape, "Escape", false, false, 0x1B},
        {vk::Left, "ArrowLeft", false, false, 0},
        {'K', "\xE4\xB8\x80", false, false, 'k'},         // no Windows-1252 character: the US key's
    };
    for (const Case& c : cases)
        EXPECT_EQ(char_for_dom_key(c.vk, c.key, c.shift, c.control), c.ch) << c.key;
}

}  // namespace
