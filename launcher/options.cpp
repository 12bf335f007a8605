// Parses the launcher's options, one handler per option; every error names the option and what
// was wrong with it.
#include "options.h"

#include <charconv>

#include "platform/base/whole_number.h"
#include "platform/display/display.h"
#include "platform/kernel/api_call.h"

namespace launcher {

namespace {

// Both bounds are inclusive, and text that is not a number gives the same empty result as a number
// out of range, so each handler needs only one message.
template <class T>
std::optional<T> parse_number(std::string_view text, T min, T max)
{
    const std::optional<T> value = base::whole_number<T>(text);
    return value && *value >= min && *value <= max ? value : std::nullopt;
}

std::optional<std::pair<int, int>> parse_size(const std::string& text)
{
    // Splits at the first x of either case. "640x480x2" leaves "480x2" for the height, which is
    // not a whole number and fails.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    // An empty side, as in "x480", is refused here too, since it holds no number.
    auto w = parse_number<int>(text.substr(0, x), 1, display::kMaxScreenSide);
    auto h = parse_number<int>(text.substr(x + 1), 1, display::kMaxScreenSide);
    if (!w || !h)
        return std::nullopt;
    return std::pair{*w, *h};
}

// Each returns the error message, empty when the value is good.
using Handler = std::string (*)(Options&, const std::string& value);

// Tries the real displays through display_name, so the spelling lives in one place. Auto is not
// among them: it is what remains when the option is absent.
std::string on_display(Options& o, const std::string& v)
{
    for (DisplayChoice c : {DisplayChoice::Headless, DisplayChoice::Sdl})
        if (v == display_name(c)) {
            o.display = c;
            return {};
        }
    return "--display must be headless or sdl, not '" + v + "'";
}

std::string on_screen(Options& o, const std::string& v)
{
    // The parsed value is stored before it is tested, and an empty field is itself the sign of
    // failure. The scale, clock, stop and window handlers work the same way.
    o.screen = parse_size(v);
    return o.screen ? "" : "--screen needs WIDTHxHEIGHT with sizes from 1 to " + std::to_string(display::kMaxScreenSide) + ", not '" + v + "'";
}

std::string on_scale(Options& o, const std::string& v)
{
    o.scale = parse_number<int>(v, 1, 8);
    return o.scale ? "" : "--scale needs a whole number from 1 to 8, not '" + v + "'";
}

// One handler for all the options that store a path: the field and the name for the message are
// fixed at compile time, so each instance fits the plain function pointer in the table. A repeated
// option replaces the earlier path.
template <std::string Options::*Field, const char* Name>
std::string on_path(Options& o, const std::string& v)
{
    if (v.empty())
        return std::string(Name) + " needs a non-empty path";
    o.*Field = v;
    return {};
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char kWindir[] = "--windir", kDesktop[] = "--desktop", kInput[] = "--input", kTrace[] = "--trace";

std::string on_clock(Options& o, const std::string& v)
{
    // The upper bound, 2 to the power 40 seconds, lies tens of thousands of years ahead and leaves
    // ample room in 64 bits for sums with it.
    o.clock_seconds = parse_number<int64_t>(v, 0, int64_t{1} << 40);
    return o.clock_seconds ? "" : "--clock needs whole seconds since 1970, not '" + v + "'";
}

std::string on_stop_at(Options& o, const std::string& v)
{
    // The bound is the largest signed 32-bit number, about 24.8 days in milliseconds. Snapshots
    // use the same one, so both kinds of time compare directly.
    o.stop_at = parse_number<uint32_t>(v, 0, 0x7FFFFFFF);
    return o.stop_at ? "" : "--stop-at needs milliseconds, not '" + v + "'";
}

std::string on_snapshot(Options& o, const std::string& v)
{
    // The first colon ends the time, so the file name may hold more of them: "500:a:b.png" means
    // 500 ms and "a:b.png".
    const size_t colon = v.find(':');
    auto ms = colon == std::string::npos ? std::nullopt : parse_number<uint32_t>(v.substr(0, colon), 0, 0x7FFFFFFF);
    // Without a colon ms is empty, and the test stops before colon + 1 is worked out. "500:" fails
    // on the second half, as no file name follows.
    if (!ms || colon + 1 >= v.size())
        return "--snapshot needs MS:FILE.png, not '" + v + "'";
    o.snapshots.push_back({*ms, v.substr(colon + 1)});
    return {};
}

std::string on_fail(Options& o, const std::string& v)
{
    // The rule is parsed only to check it, so that a typing error shows up at once; what is stored
    // is the text itself.
    if (!kernel::faults::parse_rule(v))
        return "--fail needs NAME, NAME:N or NAME:N+ (N from 1), not '" + v + "'";
    o.faults.push_back(v);
    return {};
}

std::string on_window_id(Options& o, const std::string& v)
{
    o.window_id = parse_window_id(v);
    return o.window_id ? "" : "--window-id needs a window number (decimal or 0x hex), not '" + v + "'";
}

std::string on_help(Options& o, const std::string&)
{
    o.help = true;
    return {};
}

std::string on_realtime(Options& o, const std::string&)
{
    o.realtime = true;
    return {};
}

std::string on_root(Options& o, const std::string&)
{
    o.root = true;
    return {};
}

std::string on_record(Options& o, const std::string& v)
{
    std::string error;
    // The parser reports through error, which stays empty on success and so serves directly as the
    // handler's result.
    o.record = display::parse_record_target(v, error);
    return error;
}

// The scale is kept apart from the recording, as --record may come later on the command line or
// not at all. parse_options joins the two at the end.
std::string on_record_scale(Options& o, const std::string& v)
{
    std::string error;
    o.record_scale = display::parse_record_scale(v, error);
    return error;
}

std::string on_record_fps(Options& o, const std::string& v)
{
    std::string error;
    o.record_fps = display::parse_record_fps(v, error);
    return error;
}

// One row of the option table. Handlers share one signature, so an option without a value gets an
// empty string that it ignores.
struct OptionEntry {
    const char* name;
    bool takes_value;
    Handler handle;
    bool anywhere = false;   // counts in the command tail too
};

// A new option needs a handler and a row here; usage_text is written by hand and has to be
// extended as well. Rows that leave out the last field count only before the command tail.
constexpr OptionEntry kOptions[] = {
    {"--display", true, on_display},
    {"--screen", true, on_screen},
    {"--scale", true, on_scale},
    {"--windir", true, on_path<&Options::windir, kWindir>},
    {"--desktop", true, on_path<&Options::desktop, kDesktop>},
    {"--clock", true, on_clock},
    {"--input", true, on_path<&Options::input, kInput>},
    {"--snapshot", true, on_snapshot},
    {"--stop-at", true, on_stop_at},
    {"--realtime", false, on_realtime},
    {"--trace", true, on_path<&Options::trace, kTrace>},
    {"--fail", true, on_fail},
    {"--window-id", true, on_window_id, true},
    {"--root", false, on_root, true},
    {"--record", true, on_record},
    {"--record-scale", true, on_record_scale},
    {"--record-fps", true, on_record_fps},
    {"--help", false, on_help},
};

// Names must match exactly: there are no abbreviations, and upper case is a different name.
const OptionEntry* find_option(const std::string& name)
{
    for (const OptionEntry& entry : kOptions)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// The value of the option at args[i] (name=value, or the next argument); i is left on the last
// argument used. None, with error set, when it has none.
std::optional<std::string> option_value(const char* name, std::span<const std::string> args, size_t& i,
                                        std::string& error)
{
    const std::string& arg = args[i];
    // Only the first '=' separates, so "--desktop=a=b.png" gives "a=b.png". "--desktop=" gives an
    // empty value and does not reach for the next argument; whether empty is acceptable is up to
    // the handler.
    if (const size_t eq = arg.find('='); eq != std::string::npos)
        return arg.substr(eq + 1);
    if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
    }
    // The next argument is taken whatever it looks like, even with leading dashes. Moving i here
    // keeps the caller's loop from reading the value as an option.
    return args[++i];
}

// The option at args[i] (name or name=value), its value taken from the next argument when it
// needs one; i is left on the last argument used. Empty when all is well.
std::string apply_option(const OptionEntry& entry, std::span<const std::string> args, size_t& i, Options& o)
{
    if (!entry.takes_value) {
        // Refuses "--realtime=1" instead of ignoring the value, which could have been meant as a
        // no.
        if (args[i].find('=') != std::string::npos)
            return std::string(entry.name) + " takes no value";
        return entry.handle(o, {});
    }
    std::string error;
    const std::optional<std::string> value = option_value(entry.name, args, i, error);
    // Without a value, error holds the reason; with one, the handler's own message or empty string
    // is the result.
    return value ? entry.handle(o, *value) : error;
}

// A saver setting for this run (--circles 7 and the like).
std::string apply_setting(const SettingOption& setting, std::span<const std::string> args, size_t& i, Options& o)
{
    std::string error;
    const std::optional<std::string> text = option_value(setting.name, args, i, error);
    if (!text)
        return error;
    const std::optional<int> value = parse_setting_value(setting, *text, error);
    if (!value)
        return error;
    // Keeps a pointer to the setting's record, not a copy, so the record must outlive the options.
    // Repeated settings are all kept, in the order given.
    o.settings.push_back({&setting, *value});
    return {};
}

// Without '=' find returns npos, and substr then takes the whole argument.
std::string option_name(const std::string& arg) { return arg.substr(0, arg.find('=')); }

}  // namespace

const char* display_name(DisplayChoice choice)
{
    switch (choice) {
    case DisplayChoice::Headless: return "headless";
    case DisplayChoice::Sdl: return "sdl";
    case DisplayChoice::Auto: break;
    }
    // An automatic choice has no name a user could type, so it gives an empty text.
    return "";
}

// Accepts the number only if nothing is left over: "0x1A" is 26, while "1A", a bare "0x" and "-5"
// are refused. Zero is refused as well.
std::optional<unsigned long> parse_window_id(const std::string& v)
{
    unsigned long id = 0;
    const bool hex = v.starts_with("0x") || v.starts_with("0X");
    const std::string digits = hex ? v.substr(2) : v;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id, hex ? 16 : 10);
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || id == 0)
        return std::nullopt;
    return id;
}

// Joins with single blanks and adds no quotes, so the arguments "/s" and "a b" become "/s a b" and
// their boundaries are lost. No arguments give an empty tail.
std::string join_tail(std::span<const std::string> args)
{
    std::string tail;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            tail += ' ';
        tail += args[i];
    }
    return tail;
}

// Reads the arguments in two passes, then checks the options against each other. The first problem
// ends the parse, and its text in result.error tells the caller not to use the options.
ParseResult parse_options(std::span<const std::string> args)
{
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    // First the options that count wherever they stand; what is left is read in order.
    std::vector<std::string> rest;
    // This pass also looks beyond "--" and into the command tail, and takes out the window options
    // together with their values. Everything else goes to rest in its old order, unknown options
    // included, which the second pass reports.
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionEntry* entry = find_option(option_name(args[i]));
        if (!entry || !entry->anywhere) {
            rest.push_back(args[i]);
            continue;
        }
        // apply_option moves i past a separate value, so the value does not end up in rest and
        // later in the tail.
        if (std::string error = apply_option(*entry, args, i, o); !error.empty())
            return fail(error);
    }

    // Declared outside the loop because its final value marks where the tail starts.
    size_t i = 0;
    for (; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        // Only the first "--" is dropped. A later one already belongs to the tail and reaches the
        // module.
        if (arg == "--") {
            ++i;
            break;
        }
        // Only "--" opens an option: "-s", "-c" and "/s" belong to the module.
        if (!arg.starts_with("--"))
            break;
        const std::string name = option_name(arg);
        std::string error;
        // Platform options are looked up first, so a saver setting with the same name as one of
        // them would never be found.
        if (const OptionEntry* entry = find_option(name))
            error = apply_option(*entry, rest, i, o);
        else if (const SettingOption* setting = find_setting_option(name))
            error = apply_setting(*setting, rest, i, o);
        else
            error = "unknown option " + name + " (see --help)";
        if (!error.empty())
            return fail(error);
    }
    // For "--scale 2 /s" the loop stops with i at 2 and the tail is "/s". With options only, i
    // equals the size and the span is empty.
    o.tail = join_tail(std::span<const std::string>(rest).subspan(i));

    // These checks wait until all options are read, so their order on the command line does not
    // matter. An automatic display passes here, as the choice has not been made yet.
    if (o.display == DisplayChoice::Sdl && (!o.input.empty() || !o.snapshots.empty()))
        return fail("--input and --snapshot need the headless display");
    // Window options found in the command tail count here too, so "--display headless /s --root"
    // is refused.
    if (o.display == DisplayChoice::Headless && (o.window_id || o.root))
        return fail("--window-id and --root need the sdl display");
    // When both are given without --record, the message names the scale only.
    if ((o.record_scale || o.record_fps) && !o.record)
        return fail(std::string(o.record_scale ? "--record-scale" : "--record-fps") + " needs --record FILE.webp");
    if (o.record) {
        // An option that was not given leaves the value already in the record target untouched.
        o.record->scale = o.record_scale.value_or(o.record->scale);
        o.record->max_fps = o.record_fps.value_or(o.record->max_fps);
        // A recording must start before the end of the run: with --stop-at 1000 a start at 999 is
        // accepted and one at 1000 is not, since nothing would be left to record.
        if (o.stop_at && o.record->from_ms >= *o.stop_at)
            return fail("--record starts at " + std::to_string(o.record->from_ms) + " ms, not before --stop-at " +
                        std::to_string(*o.stop_at) + " ms");
    }
    // A snapshot may fall exactly on the stop time, unlike the start of a recording: with
    // --stop-at 1000 a snapshot at 1000 passes and one at 1001 fails.
    if (o.stop_at)
        for (const Snapshot& s : o.snapshots)
            if (s.ms > *o.stop_at)
                return fail("--snapshot at " + std::to_string(s.ms) + " ms is after --stop-at " +
                            std::to_string(*o.stop_at) + " ms");
    return result;
}

std::string usage_text()
{
    // The text starts right after the opening parenthesis to avoid an empty first line. Its
    // ranges, such as 1 to 8 for --scale, are typed by hand and must be changed together with the
    // handlers. A closing parenthesis followed by a double quote would end the literal early.
    return R"(Usage: tessaring [platform options] [--] [command tail]

Runs the screen saver module. Options come first; the first argument that is not an option
(or everything after --) starts the command tail, which is handed to the module unchanged, the
arguments joined by single blanks:
  /s, -s, s      run the saver
  /c, -c, c      open the settings, owned by the active window
  anything else  open the settings without owner

Options (also as --option=value):
  --display headless|sdl  where to show the screen; default: sdl when $DISPLAY or
                          $WAYLAND_DISPLAY is set (or a window is given), else headless
  --screen WxH            screen size (default 640x480 headless and for the settings; the
                          sdl saver covers every monitor unless given)
  --scale N               sdl: show each screen pixel as NxN (1 to 8; default from the
                          screen's resolution: 2 at 192 dpi)
  --windir DIR            the Windows directory holding control.ini
                          (default $XDG_CONFIG_HOME/tessaring)
  --desktop FILE.png      the desktop picture under the saver (default: the desktop as it
                          was on X11, else a built-in one)
  --clock SECONDS         the wall clock starts at SECONDS since 1970 (fixes the random seed)
  --input FILE            headless: input script, one event a line (see below)
  --snapshot MS:FILE.png  headless: write the screen at MS ms (repeatable); snapshots not
                          reached when the module ends show the final screen
  --stop-at MS            end the run when the clock reaches MS ms (status 3)
  --realtime              headless: real time even with --stop-at (default: virtual time
                          with --stop-at, real time without)
  --trace FILE            write every platform call of the module to FILE
  --fail NAME[:N[+]]      testing aid: make the Nth call (default 1st) of the API function
                          NAME fail, with + that one and all later ones (repeatable)
  --window-id ID          hack mode: run the saver in this X11 window (decimal or 0x hex)
  --root                  hack mode: run the saver in $XSCREENSAVER_WINDOW, else on the
                          root window
  --record FILE.webp[:FROM-TO]
                          record what the screen shows as an animated lossless WebP, each
                          frame as long as it stood; FROM-TO: only those milliseconds
  --record-scale S        scale the recording: 2 to 8 repeat each pixel, 1/2 to 1/8 (0.5,
                          0.25, 1/3) average boxes of pixels (default 1)
  --record-fps F          at most F frames a second, 1 to 50, merging closer ones (default 50)

Settings for this run only, read over control.ini, which they do not change:
  --interval MS           the timer interval, 1 to 65535 ms (control.ini: Speed)
  --circles N             the number of circles, 1 to 32 (usedObjects)
  --x-velocity N          the horizontal step per tick, 1 to 64 (xVelocity)
  --y-velocity N          the vertical step per tick, 1 to 64 (yVelocity)
  --intro N               the intro: 0 to 13 one effect, -1 random, -2 black at once, -3 none
                          (introType)
  --help                  show this text

--window-id and --root count wherever they stand, the command tail included, and so does
$XSCREENSAVER_WINDOW: each means the saver in that window, whatever the tail says.

Input script lines (MS: milliseconds since the start on the run's clock, non-decreasing):
  MS move X Y             MS down X Y BUTTON      MS up X Y BUTTON
  MS click X Y BUTTON     (down then up; BUTTON is left, right or middle)
  MS key NAME             press and release a virtual key: RETURN, ESCAPE, TAB, SPACE, BACK,
                          DELETE, LEFT, RIGHT, UP, DOWN, HOME, END, F1..F24, A..Z, 0..9, ...
                          with modifiers: SHIFT+TAB, ALT+K, CONTROL+A
  MS char TEXT            type TEXT (UTF-8, must exist in Windows-1252) key by key
  # comment, blank lines

Exit status:
  0, 1  the module's result (0 after a saver run, 1 after a settings run)
  2     bad usage, unreadable input script or desktop picture, a snapshot not written, a
        window id that names no window, or a Windows directory that other users can write to
  3     the --stop-at bound was reached
  4     virtual-time run with nothing left to happen (no timer, no input, nothing to paint)
  5     interrupted by SIGINT or SIGTERM
  6     the --record file could not be written (a full disk, a write error)
  7     the desktop cannot be used: no X server answers at $DISPLAY, or the saver's
        window did not appear
)";
}

}  // namespace launcher
