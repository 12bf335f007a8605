// Turns script lines into the press/release sequences a keyboard and mouse would produce.
#include "input_script.h"

#include <charconv>
#include <cstring>

#include "platform/base/cp1252.h"
#include "platform/base/file_access.h"
#include "platform/base/whole_number.h"
#include "platform/display/keys.h"

namespace launcher {

namespace {

using display::Button;
using display::InputEvent;
using Kind = InputEvent::Kind;

// Splits at runs of blanks and tabs and never yields an empty word, which lets callers look at the
// first character of a word without a check.
std::vector<std::string> split_words(std::string_view s)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            ++i;
        // False only when trailing blanks ran to the end of the line.
        if (i > start)
            words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

// Succeeds only when the number uses up the whole text: "12a" fails although from_chars reads 12
// from it. On failure out may therefore already be changed and must not be used.
template <class T>
bool parse_int(const std::string& text, T& out)
{
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// A word of the script in quotes, cut to kMaxQuoted bytes: a line of a binary file is no word,
// and a message quoting all of it would fill the terminal.
constexpr size_t kMaxQuoted = 60;
std::string quoted(std::string_view word)
{
    // The cut counts bytes, so it may fall inside a UTF-8 character. The dots go inside the
    // closing quote to show that something is left out.
    return "'" + std::string(word.substr(0, kMaxQuoted)) + (word.size() > kMaxQuoted ? "...'" : "'");
}

std::string too_many_events() { return "more than " + std::to_string(kMaxInputEvents) + " input events"; }

InputEvent key_event(Kind kind, uint16_t vk, uint8_t ch, uint32_t ms)
{
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.ch = ch;
    e.time_ms = ms;
    return e;
}

// Handles one line at one time stamp and appends straight to the caller's event list. A method
// that fails part way may leave events behind; parse_input_script clears the list on any error.
class LineParser {
public:
    LineParser(uint32_t ms, std::vector<InputEvent>& out) : m_ms(ms), m_out(out) {}

    // Each returns an error text, empty on success.
    std::string mouse(const std::string& verb, const std::vector<std::string>& w)
    {
        const bool needs_button = verb != "move";
        // The count includes the time and the verb: "500 move 10 20" has 4 words, "500 click 10 20
        // left" has 5.
        const size_t expected = needs_button ? 5 : 4;
        if (w.size() != expected)
            return verb + (needs_button ? " needs X Y BUTTON" : " needs X Y");
        int x = 0, y = 0;
        // Positions are held to the signed 16-bit range. Negative ones are allowed, so a script
        // can point outside the screen.
        if (!parse_int(w[2], x) || !parse_int(w[3], y) || x < -32768 || x > 32767 || y < -32768 || y > 32767)
            return "bad position " + quoted(w[2] + " " + w[3]);
        // A move keeps this default, since it names no button.
        Button button = Button::Left;
        if (needs_button) {
            if (w[4] == "left")
                button = Button::Left;
            else if (w[4] == "right")
                button = Button::Right;
            else if (w[4] == "middle")
                button = Button::Middle;
            else
                return "unknown button " + quoted(w[4]) + " (left, right or middle)";
        }
        auto push = [&](Kind kind) {
            InputEvent e;
            e.kind = kind;
            e.x = x;
            e.y = y;
            e.button = button;
            e.time_ms = m_ms;
            m_out.push_back(e);
        };
        if (verb == "move")
            push(Kind::MouseMove);
        // A click passes this test and the next one, giving a press and then a release with the
        // same time and place.
        if (verb == "down" || verb == "click")
            push(Kind::ButtonDown);
        if (verb == "up" || verb == "click")
            push(Kind::ButtonUp);
        return {};
    }

    // Reads the whole chord and checks it before adding any event. The last key is the main one;
    // those before it are held down around it.
    std::string key(const std::vector<std::string>& w)
    {
        if (w.size() != 3)
            return "key needs one NAME, such as RETURN or SHIFT+TAB";
        std::vector<uint16_t> keys;
        std::string_view chord = w[2];
        while (true) {
            // The search starts at 1 so that "+" can itself be a key: "CONTROL++" splits into
            // CONTROL and then "+", where no further separator is found.
            const size_t plus = chord.find('+', 1);   // a lone "+" is no chord separator
            const std::string_view part = chord.substr(0, plus);
            auto vk = display::vk_from_name(part);
            if (!vk)
                return "unknown key " + quoted(part);
            keys.push_back(*vk);
            if (plus == std::string_view::npos)
                break;
            chord = chord.substr(plus + 1);
            // Catches "SHIFT+", which would otherwise be reported as an unknown key with an empty
            // name.
            if (chord.empty())
                return "key chord " + quoted(w[2]) + " ends in +";
        }
        const uint16_t main = keys.back();
        bool shift = false, control = false;
        // Writing i + 1 < size leaves out the main key, and a single key skips the loop
        // altogether.
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            if (keys[i] != display::vk::Shift && keys[i] != display::vk::Control && keys[i] != display::vk::Menu)
                return "only SHIFT, CONTROL and ALT can hold down another key";
            shift = shift || keys[i] == display::vk::Shift;
            control = control || keys[i] == display::vk::Control;
        }
        // Modifiers go down in the order written and come up in reverse, as fingers would:
        // SHIFT+TAB gives Shift down, Tab down, Tab up, Shift up.
        for (size_t i = 0; i + 1 < keys.size(); ++i)
            m_out.push_back(key_event(Kind::KeyDown, keys[i], 0, m_ms));
        // A modifier pressed alone types nothing, so its character is 0 and char_for_key is not
        // asked.
        const bool is_modifier = keys.size() == 1 && (main == display::vk::Shift || main == display::vk::Control ||
                                                      main == display::vk::Menu);
        m_out.push_back(key_event(Kind::KeyDown, main, is_modifier ? 0 : display::char_for_key(main, shift, control), m_ms));
        m_out.push_back(key_event(Kind::KeyUp, main, 0, m_ms));
        // Counts down without wrapping below zero: with three keys i starts at 2, the test lowers
        // it, and the body sees 1 and then 0.
        for (size_t i = keys.size() - 1; i-- > 0;)
            m_out.push_back(key_event(Kind::KeyUp, keys[i], 0, m_ms));
        return {};
    }

    // Types each character as its own stroke, with Shift pressed and released around it when the
    // character needs it. The events carry the typed byte on the key press only.
    std::string text(std::string_view utf8)
    {
        if (utf8.empty())
            return "char needs a text to type";
        auto code_points = base::decode_utf8(utf8);
        if (!code_points)
            return "the text is not valid UTF-8";
        for (char32_t c : *code_points) {
            auto ch = base::cp1252_from_unicode(c);
            if (!ch) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
                return std::string("character ") + buf + " is not in Windows-1252";
            }
            auto stroke = display::keystroke_for_char(*ch);
            // A character may exist in Windows-1252 and still have no keystroke here; the message
            // sends the user to the key event instead.
            if (!stroke)
                return "control character " + std::to_string(*ch) + " cannot be typed; use key";
            if (stroke->shift)
                m_out.push_back(key_event(Kind::KeyDown, display::vk::Shift, 0, m_ms));
            m_out.push_back(key_event(Kind::KeyDown, stroke->vk, *ch, m_ms));
            m_out.push_back(key_event(Kind::KeyUp, stroke->vk, 0, m_ms));
            if (stroke->shift)
                m_out.push_back(key_event(Kind::KeyUp, display::vk::Shift, 0, m_ms));
            // Checked after each character, because a single long line could otherwise add
            // millions of events before the caller's check. One character adds at most four.
            if (m_out.size() > kMaxInputEvents)
                return too_many_events();
        }
        return {};
    }

private:
    uint32_t m_ms;
    std::vector<InputEvent>& m_out;
};

}  // namespace

// Stops at the first bad line, and then returns no events at all, only the error. Events stay in
// time order because the times may not go back.
ScriptResult parse_input_script(std::string_view text, const std::string& name)
{
    ScriptResult result;
    uint32_t last_ms = 0;
    int line_no = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Without a final newline, end is the text size, so pos passes it and the loop ends after
        // the last line.
        pos = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r')   // files written on Windows
            line.remove_suffix(1);
        auto fail = [&](const std::string& what) {
            result.events.clear();
            result.error = name + ":" + std::to_string(line_no) + ": " + what;
            return result;
        };

        const std::vector<std::string> w = split_words(line);
        // Blank lines and comments are skipped before the time check, but they have been counted,
        // so messages still give the line number an editor shows.
        if (w.empty() || w[0][0] == '#')
            continue;
        const std::optional<uint32_t> at = base::whole_number<uint32_t>(w[0]);
        if (!at)
            return fail(quoted(w[0]) + " is not a time in milliseconds");
        const uint32_t ms = *at;
        // Equal times are allowed, so several events can happen in the same millisecond in the
        // order they are written.
        if (ms < last_ms)
            return fail("time " + w[0] + " is before the previous event's " + std::to_string(last_ms));
        last_ms = ms;
        if (w.size() < 2)
            return fail("an event needs a kind: move, down, up, click, key or char");

        LineParser parser(ms, result.events);
        const std::string& verb = w[1];
        std::string error;
        if (verb == "move" || verb == "down" || verb == "up" || verb == "click") {
            error = parser.mouse(verb, w);
        } else if (verb == "key") {
            error = parser.key(w);
        } else if (verb == "char") {
            // The text is the rest of the line after one blank, blanks and all.
            const size_t at = line.find("char") + 4;
            // The first "char" in the line is the verb, since only the number stands before it. In
            // "500 char  hi" at is 8, one blank is dropped and " hi" is typed with its own blank.
            // A line that ends at the verb passes an empty text and gets that error.
            error = at < line.size() ? parser.text(line.substr(at + 1)) : parser.text({});
        } else {
            error = "unknown event " + quoted(verb) + " (move, down, up, click, key or char)";
        }
        // Covers the mouse and key lines, which do not check the limit themselves.
        if (error.empty() && result.events.size() > kMaxInputEvents)
            error = too_many_events();
        if (!error.empty())
            return fail(error);
    }
    return result;
}

ScriptResult read_input_script(const std::string& path)
{
    auto failed = [&](const std::string& why) {
        ScriptResult r;
        r.error = path + ":0: " + why;
        return r;
    };
    // Only a regular file: a FIFO would wait at the open for a writer that may never come.
    const base::Result<std::string> text = base::read_regular(path, kMaxInputScriptBytes);
    if (!text) {
        const std::string& why = text.error().message;
        // The opening words of the reason choose the prefix: one starting with "it is" says what
        // the path is, the others tell why reading failed. Rewording those messages in
        // read_regular changes this choice.
        return failed((why.starts_with("it is") ? "not an input script: " : "cannot read the input script: ") + why);
    }
    return parse_input_script(*text, path);
}

}  // namespace launcher
