// Parses the launcher's options; every error names the option and what was wrong with it.
#include "options.h"

#include <cctype>
#include <charconv>
#include <limits>


namespace launcher {

namespace {

template <class T>
std::optional<T> parse_number(const std::string& text, T min, T max)
{
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> parse_size(const std::string& text)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    // Coordinates are 16-bit on the module's side; past 8192 the screen buffer also gets silly.
    auto w = parse_number<int>(text.substr(0, x), 1, 8192);
    auto h = parse_number<int>(text.substr(x + 1), 1, 8192);
    if (!w || !h)
        return std::nullopt;
    return std::pair{*w, *h};
}

bool valid_fault(const std::string& rule)
{
    const size_t colon = rule.find(':');
    const std::string name = rule.substr(0, colon);
    if (name.empty())
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    if (colon == std::string::npos)
        return true;
    std::string count = rule.substr(colon + 1);
    if (!count.empty() && count.back() == '+')
        count.pop_back();
    return parse_number<unsigned>(count, 1, std::numeric_limits<unsigned>::max()).has_value();
}

constexpr const char* kValueOptions[] = {"--display", "--screen", "--windir", "--desktop", "--clock", "--input",
                                         "--snapshot", "--stop-at", "--trace", "--fail", "--window-id",
                                         "--record", "--record-scale", "--record-fps"};

}  // namespace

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

ParseResult parse_options(std::span<const std::string> args)
{
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    std::optional<display::RecordScale> record_scale;
    std::optional<int> record_fps;
    std::string error;   // from the readers of record and setting values
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        // Only "--" opens an option: "-s", "-c" and "/s" belong to the module.
        if (!arg.starts_with("--"))
            break;

        std::string name = arg;
        std::optional<std::string> value;
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name == "--help") {
            if (value)
                return fail("--help takes no value");
            o.help = true;
            continue;
        }
        if (name == "--realtime") {
            if (value)
                return fail("--realtime takes no value");
            o.realtime = true;
            continue;
        }
        const SettingOption* setting = find_setting_option(name);
        bool known = setting != nullptr;
        for (const char* v : kValueOptions)
            known = known || name == v;
        if (!known)
            return fail("unknown option " + name + " (see --help)");
        if (!value) {
            if (i + 1 >= args.size())
                return fail(name + " needs a value");
            value = args[++i];
        }
        const std::string& v = *value;

        if (name == "--display") {
            if (v == "headless")
                o.display = DisplayChoice::Headless;
            else if (v == "sdl")
                o.display = DisplayChoice::Sdl;
            else
                return fail("--display must be headless or sdl, not '" + v + "'");
        } else if (name == "--screen") {
            o.screen = parse_size(v);
            if (!o.screen)
                return fail("--screen needs WIDTHxHEIGHT with sizes from 1 to 8192, not '" + v + "'");
        } else if (name == "--windir" || name == "--desktop" || name == "--input" || name == "--trace") {
            if (v.empty())
                return fail(name + " needs a non-empty path");
            (name == "--windir" ? o.windir : name == "--desktop" ? o.desktop : name == "--input" ? o.input : o.trace) = v;
        } else if (name == "--clock") {
            o.clock_seconds = parse_number<int64_t>(v, 0, int64_t{1} << 40);
            if (!o.clock_seconds)
                return fail("--clock needs whole seconds since 1970, not '" + v + "'");
        } else if (name == "--stop-at") {
            o.stop_at = parse_number<uint32_t>(v, 0, 0x7FFFFFFF);
            if (!o.stop_at)
                return fail("--stop-at needs milliseconds, not '" + v + "'");
        } else if (name == "--snapshot") {
            const size_t colon = v.find(':');
            auto ms = colon == std::string::npos ? std::nullopt : parse_number<uint32_t>(v.substr(0, colon), 0, 0x7FFFFFFF);
            if (!ms || colon + 1 >= v.size())
                return fail("--snapshot needs MS:FILE.png, not '" + v + "'");
            o.snapshots.push_back({*ms, v.substr(colon + 1)});
        } else if (name == "--fail") {
            if (!valid_fault(v))
                return fail("--fail needs NAME, NAME:N or NAME:N+ (N from 1), not '" + v + "'");
            o.faults.push_back(v);
        } else if (name == "--window-id") {
            unsigned long id = 0;
            const bool hex = v.starts_with("0x") || v.starts_with("0X");
            const std::string digits = hex ? v.substr(2) : v;
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id, hex ? 16 : 10);
            if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || id == 0)
                return fail("--window-id needs a window number (decimal or 0x hex), not '" + v + "'");
            o.window_id = id;
        } else if (name == "--record") {
            if (!(o.record = display::parse_record_target(v, error)))
                return fail(error);
        } else if (name == "--record-scale") {
            if (!(record_scale = display::parse_record_scale(v, error)))
                return fail(error);
        } else if (name == "--record-fps") {
            if (!(record_fps = display::parse_record_fps(v, error)))
                return fail(error);
        } else if (setting) {
            const std::optional<int> value = parse_setting_value(*setting, v, error);
            if (!value)
                return fail(error);
            o.settings.push_back({setting, *value});
        }
    }
    o.tail = join_tail(args.subspan(i));

    if (o.display == DisplayChoice::Sdl && (!o.input.empty() || !o.snapshots.empty()))
        return fail("--input and --snapshot need the headless display");
    if ((record_scale || record_fps) && !o.record)
        return fail(std::string(record_scale ? "--record-scale" : "--record-fps") + " needs --record FILE.webp");
    if (o.record) {
        o.record->scale = record_scale.value_or(o.record->scale);
        o.record->max_fps = record_fps.value_or(o.record->max_fps);
        if (o.stop_at && o.record->from_ms >= *o.stop_at)
            return fail("--record starts at " + std::to_string(o.record->from_ms) + " ms, not before --stop-at " +
                        std::to_string(*o.stop_at) + " ms");
    }
    if (o.stop_at)
        for (const Snapshot& s : o.snapshots)
            if (s.ms > *o.stop_at)
                return fail("--snapshot at " + std::to_string(s.ms) + " ms is after --stop-at " +
                            std::to_string(*o.stop_at) + " ms");
    return result;
}

std::string usage_text()
{
    return R"(Usage: tessaring [platform options] [--] [command tail]

Runs the screen saver module. Options come first; the first argument that is not an option
(or everything after --) starts the command tail, which is handed to the module unchanged, the
arguments joined by single blanks:
  /s, -s, s      run the saver
  /c, -c, c      open the settings, owned by the active window
  anything else  open the settings without owner

Options (also as --option=value):
  --display headless|sdl  where to show the screen; default: sdl when $DISPLAY or
                          $WAYLAND_DISPLAY is set and SDL starts, else headless
  --screen WxH            screen size (default 640x480 headless; sdl full screen uses the
                          real screen unless given)
  --windir DIR            the Windows directory holding control.ini
                          (default $XDG_CONFIG_HOME/tessaring)
  --desktop FILE.png      the desktop picture under the saver (default: a built-in one)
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
  --window-id ID          sdl: draw into this existing X11 window (as XSCREENSAVER_WINDOW)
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
  2     bad usage, unreadable input script or desktop picture, a snapshot not written, or
        a Windows directory that other users can write to
  3     the --stop-at bound was reached
  4     virtual-time run with nothing left to happen (no timer, no input, nothing to paint)
  5     interrupted by SIGINT or SIGTERM
  6     the --record file could not be written (a full disk, a write error)
)";
}

}  // namespace launcher
