// Key tables: names, the US layout's characters, the umlauts' OEM keys.
#include "keys.h"

#include <cctype>
#include <string>

#include "platform/base/ascii.h"

namespace display {

namespace {

// Translates between key names, virtual-key codes and Windows-1252 characters, using small
// constant tables searched in order. vk_from_name() turns a name into a key, char_for_key() a key
// with its modifiers into a character, and keystroke_for_char() a character into a key and shift
// state. The last two share the US tables but are not exact inverses: umlauts and other characters
// beyond ASCII are known only to keystroke_for_char(). The functions keep no state, so they can be
// called in any order.
struct Named {
    const char* name;
    uint16_t vk;
};
// Names must be in capitals, because vk_from_name() raises its input to upper case before
// comparing. Several names may share one key, as ESC and ESCAPE do.
constexpr Named kNames[] = {
    {"BACK", vk::Back},        {"TAB", vk::Tab},           {"CLEAR", 0x0C},           {"RETURN", vk::Return},
    {"ENTER", vk::Return},     {"SHIFT", vk::Shift},       {"CONTROL", vk::Control},  {"CTRL", vk::Control},
    {"MENU", vk::Menu},        {"ALT", vk::Menu},          {"PAUSE", 0x13},           {"CAPITAL", 0x14},
    {"ESCAPE", vk::Escape},    {"ESC", vk::Escape},        {"SPACE", vk::Space},      {"PRIOR", vk::Prior},
    {"PAGEUP", vk::Prior},     {"NEXT", vk::Next},         {"PAGEDOWN", vk::Next},    {"END", vk::End},
    {"HOME", vk::Home},        {"LEFT", vk::Left},         {"UP", vk::Up},            {"RIGHT", vk::Right},
    {"DOWN", vk::Down},        {"SELECT", 0x29},           {"PRINT", 0x2A},           {"EXECUTE", 0x2B},
    {"SNAPSHOT", 0x2C},        {"INSERT", vk::Insert},     {"DELETE", vk::Delete},    {"HELP", 0x2F},
    {"MULTIPLY", vk::Multiply}, {"ADD", vk::Add},          {"SEPARATOR", 0x6C},       {"SUBTRACT", vk::Subtract},
    {"DECIMAL", vk::Decimal},  {"DIVIDE", vk::Divide},     {"NUMLOCK", 0x90},         {"SCROLL", 0x91},
    {"OEM_1", vk::Oem1},       {"OEM_PLUS", vk::OemPlus},  {"OEM_COMMA", vk::OemComma}, {"OEM_MINUS", vk::OemMinus},
    {"OEM_PERIOD", vk::OemPeriod}, {"OEM_2", vk::Oem2},    {"OEM_3", vk::Oem3},       {"OEM_4", vk::Oem4},
    {"OEM_5", vk::Oem5},       {"OEM_6", vk::Oem6},        {"OEM_7", vk::Oem7},       {"OEM_8", vk::Oem8},
    {"OEM_102", vk::Oem102},
};

// The US layout's OEM keys: unshifted and shifted character.
struct OemChars {
    uint16_t vk;
    char plain;
    char shifted;
};
// Oem5 and Oem102 both type a backslash and a bar. The search from character to key takes the
// first match, so Oem5 has to stay ahead for those characters to come from it.
constexpr OemChars kOem[] = {
    {vk::Oem1, ';', ':'},  {vk::OemPlus, '=', '+'},   {vk::OemComma, ',', '<'}, {vk::OemMinus, '-', '_'},
    {vk::OemPeriod, '.', '>'}, {vk::Oem2, '/', '?'}, {vk::Oem3, '`', '~'},     {vk::Oem4, '[', '{'},
    {vk::Oem5, '\\', '|'}, {vk::Oem6, ']', '}'},      {vk::Oem7, '\'', '"'},    {vk::Oem102, '\\', '|'},
};
// Indexed by the digit: entry 2 is '@', the character of shift+2.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The German keyboard's umlauts and sharp s.
struct Umlaut {
    uint8_t lower;
    // 0 when the letter has no capital here.
    uint8_t upper;
    uint16_t vk;
};
constexpr Umlaut kUmlauts[] = {
    {0xE4, 0xC4, vk::Oem7},   // a umlaut
    {0xF6, 0xD6, vk::Oem3},   // o umlaut
    {0xFC, 0xDC, vk::Oem1},   // u umlaut
    {0xDF, 0, vk::Oem4},      // sharp s
};

// The range 0xC0 to 0xDE holds the accented capitals except 0xD7, the multiplication sign; the
// four single codes are capitals that Windows-1252 places below 0xA0.
bool is_upper_1252(uint8_t c)
{
    return (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F;
}

}  // namespace

std::optional<uint16_t> vk_from_name(std::string_view name)
{
    const std::string upper = base::ascii_upper(name);
    // Letters and digits have their own ASCII code as virtual key. This comes before the function
    // keys, so a lone "F" is the letter.
    if (upper.size() == 1 && (std::isupper(static_cast<unsigned char>(upper[0])) ||
                              std::isdigit(static_cast<unsigned char>(upper[0]))))
        return static_cast<uint16_t>(upper[0]);
    // At most two digits get through, so stoi can neither fail nor overflow. "F12" gives 0x70 + 11
    // = 0x7B, while "F0" and "F25" are refused.
    if (upper.size() >= 2 && upper[0] == 'F' && upper.size() <= 3 &&
        upper.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::stoi(upper.substr(1));
        if (n >= 1 && n <= 24)
            return static_cast<uint16_t>(vk::F1 + n - 1);
        return std::nullopt;
    }
    if (upper.size() == 7 && upper.starts_with("NUMPAD") && std::isdigit(static_cast<unsigned char>(upper[6])))
        return static_cast<uint16_t>(vk::Numpad0 + (upper[6] - '0'));
    for (const Named& n : kNames)
        if (upper == n.name)
            return n.vk;
    return std::nullopt;
}

// Control is looked at before shift, so control+C gives 3 with or without shift. Under control,
// keys outside the letters and the short list below type nothing, digits included.
uint8_t char_for_key(uint16_t key, bool shift, bool control)
{
    if (key >= 'A' && key <= 'Z') {
        if (control)
            return static_cast<uint8_t>(key - 'A' + 1);
        return static_cast<uint8_t>(shift ? key : key - 'A' + 'a');
    }
    if (control) {   // the few control characters a control chord types
        switch (key) {
        case vk::Return: return '\n';
        case vk::Back: return 0x7F;
        case vk::Space: return ' ';
        case vk::Escape: return 0x1B;
        default: return 0;
        }
    }
    if (key >= '0' && key <= '9')
        return static_cast<uint8_t>(shift ? kShiftedDigits[key - '0'] : key);
    // The number pad ignores shift here: 0x67 types '7' either way.
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9)
        return static_cast<uint8_t>('0' + key - vk::Numpad0);
    switch (key) {
    case vk::Back: return '\b';
    case vk::Tab: return '\t';
    case vk::Return: return '\r';
    case vk::Escape: return 0x1B;
    case vk::Space: return ' ';
    case vk::Multiply: return '*';
    case vk::Add: return '+';
    case vk::Subtract: return '-';
    case vk::Decimal: return '.';
    case vk::Divide: return '/';
    default: break;
    }
    // These are the US characters only: Oem7 gives an apostrophe, although keystroke_for_char()
    // also sends a umlaut there. A key in no table, such as Oem8 or an arrow, gives 0.
    for (const OemChars& o : kOem)
        if (o.vk == key)
            return static_cast<uint8_t>(shift ? o.shifted : o.plain);
    return 0;
}

// The tests run from letters to the spare key and the first match decides. Characters found on
// both the main keys and the number pad come from the main keys: '*' is shift+8, not Multiply.
std::optional<Keystroke> keystroke_for_char(uint8_t ch)
{
    if (ch >= 'a' && ch <= 'z')
        return Keystroke{static_cast<uint16_t>(ch - 'a' + 'A'), false};
    if (ch >= 'A' && ch <= 'Z')
        return Keystroke{ch, true};
    if (ch >= '0' && ch <= '9')
        return Keystroke{ch, false};
    switch (ch) {
    case ' ': return Keystroke{vk::Space, false};
    case '\t': return Keystroke{vk::Tab, false};
    case '\r': return Keystroke{vk::Return, false};
    case '\b': return Keystroke{vk::Back, false};
    default: break;
    }
    for (int d = 0; d < 10; ++d)
        if (kShiftedDigits[d] == ch)
            return Keystroke{static_cast<uint16_t>('0' + d), true};
    for (const OemChars& o : kOem) {
        if (o.plain == ch)
            return Keystroke{o.vk, false};
        if (o.shifted == ch)
            return Keystroke{o.vk, true};
    }
    for (const Umlaut& u : kUmlauts) {
        if (u.lower == ch)
            return Keystroke{u.vk, false};
        // Without the test for 0, character 0 would match the missing capital of sharp s and come
        // out as shifted Oem4 instead of nullopt.
        if (u.upper && u.upper == ch)
            return Keystroke{u.vk, true};
    }
    // The control characters with a key have been answered above, so what is left has none, Escape
    // included. From here on 0xE9 becomes plain Oem8 and 0xC9 shifted Oem8; many characters share
    // that key, so the character cannot be recovered from the keystroke.
    if (ch < 0x20 || ch == 0x7F)
        return std::nullopt;
    // Other characters of the code page have no key of their own on either layout: one
    // spare OEM key stands for them, shifted for capitals.
    return Keystroke{vk::Oem8, is_upper_1252(ch)};
}

}  // namespace display
