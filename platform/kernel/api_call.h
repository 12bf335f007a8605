// The public-layer guard of every API function: tells module calls from the platform's own,
// counts them for fault injection and writes them to the call trace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "api_call_failable.h"
#include "platform/base/trace.h"

namespace kernel {

// Argument wrappers that say how a value reads in the trace.
struct Hnd { uint16_t value; };                 // a handle: 0x1001, or NULL
struct Hex { uint32_t value; };                 // a flag set or style: 0x80000000
struct Str { const char* value; };              // a text, or #id for MAKEINTRESOURCE, or NULL
struct StrN { const char* value; int count; };  // a text of given length (-1: zero-terminated)
struct Secret {};                               // a password: always "***"
// A text that may hold a password: "***" when it lies in bytes the platform has handed a secret
// (a password field's text, the stored password), else as Str.
struct MaybeSecret { const char* value; };
struct Ptr { const void* value; };              // an address: ptr or NULL
struct Msg { uint16_t value; };                 // a message number, by name where known

void append_arg(std::string& out, Hnd v);
void append_arg(std::string& out, Hex v);
void append_arg(std::string& out, Str v);
void append_arg(std::string& out, StrN v);
void append_arg(std::string& out, Secret v);
void append_arg(std::string& out, MaybeSecret v);
void append_arg(std::string& out, Ptr v);
void append_arg(std::string& out, Msg v);
void append_arg(std::string& out, const std::string& v);   // preformatted, written as is
void append_arg(std::string& out, const char* v);           // a text (same as Str)
template <class T>
    requires std::is_integral_v<T>
void append_arg(std::string& out, T v)
{
    out += std::to_string(v);
}
template <class R, class... A>
void append_arg(std::string& out, R (*fn)(A...))
{
    out += fn ? "proc" : "NULL";
}

const char* message_name(uint16_t msg);   // "WM_TIMER", or nullptr for an unnamed message

// The arguments as the trace writes them: "0x1001, 5, \"text\"".
template <class... Args>
std::string joined_args(const Args&... args)
{
    std::string text;
    bool first = true;
    ((text += first ? "" : ", ", first = false, append_arg(text, args)), ...);
    return text;
}

// An API function's name as its guard is opened with it; a literal finds its fault id while
// compiling, so a call pays no look-up for fault injection.
struct ApiName {
    consteval ApiName(const char* name) : text(name), fault(faults::failable_id(name)) {}
    const char* text;
    int fault;   // faults::kNotFailable, or its place in faults::kFailable
};

namespace detail {
// What every call's guard reads. Inline, so that an untraced call with nothing armed costs a
// few instructions: a depth count, one counter increment and three tests.
struct GuardState {
    int depth = 0;             // API calls in progress since the module last had control
    bool any_armed = false;    // some fault rule is armed
    unsigned calls[faults::kFailableCount] = {};   // module calls of each failable function
};
extern GuardState g_guard;
}  // namespace detail

class ApiCall {
public:
    template <class... Args>
    explicit ApiCall(ApiName name, const Args&... args) : ApiCall(Start{}, name)
    {
        if (m_traced)
            trace_args(args...);
    }
    ~ApiCall()
    {
        --detail::g_guard.depth;
        if (m_traced)
            close_line();
    }
    ApiCall(const ApiCall&) = delete;
    ApiCall& operator=(const ApiCall&) = delete;

    bool from_module() const { return m_from_module; }
    // True when fault injection says this call is to fail: the API then returns its failure
    // value, and only then does the trace tag the call as failed. Only functions of
    // faults::kFailable may ask.
    bool fail()
    {
        if (m_fault == faults::kNotFailable)
            not_failable();
        m_failed = m_armed;
        return m_failed;
    }

    template <class R>
    R ret(R value)
    {
        if (m_traced)
            trace_result(value);
        return value;
    }
    // A handle result reads like a handle argument: 0x1002, or NULL.
    uint16_t ret_handle(uint16_t handle)
    {
        if (m_traced)
            trace_result(Hnd{handle});
        return handle;
    }
    void ret_void() {}
    // Output parameters and other facts worth seeing in the trace, after the result. A call
    // that was handed or hands back a secret shows neither its result nor these: a password's
    // length or how it compares gives away as much as its text.
    template <class V>
    void out(const char* name, const V& value)
    {
        if (m_traced)
            trace_out(name, value);
    }

private:
    struct Start {};
    ApiCall(Start, ApiName name) : m_name(name.text), m_fault(name.fault), m_from_module(detail::g_guard.depth == 0)
    {
        detail::GuardState& g = detail::g_guard;
        ++g.depth;
        if (!m_from_module)
            return;
        if (m_fault != faults::kNotFailable) {
            unsigned& count = g.calls[m_fault];
            count += count != ~0u;   // "NAME:N+" stays armed however long the run
            if (g.any_armed)
                m_armed = armed(m_fault, count);
        }
        if (base::trace::enabled())
            open_line();
    }
    static bool armed(int fault, unsigned count);
    [[noreturn]] void not_failable() const;
    // The traced path, out of line so that the guard above stays small.
    template <class... Args>
    [[gnu::noinline]] void trace_args(const Args&... args)
    {
        set_args(joined_args(args...));
    }
    template <class R>
    [[gnu::noinline]] void trace_result(const R& value)
    {
        std::string text;
        append_arg(text, value);
        set_result(std::move(text));
    }
    template <class V>
    [[gnu::noinline]] void trace_out(const char* name, const V& value)
    {
        std::string text;
        append_arg(text, value);
        add_out(name, std::move(text));
    }
    void open_line();
    void close_line();
    void set_args(std::string text);
    void set_result(std::string text);
    void add_out(const char* name, std::string value);

    const char* m_name;
    int m_fault;
    bool m_from_module;
    bool m_traced = false;
    bool m_armed = false;    // fault injection chose this call
    bool m_failed = false;   // and the function failed it
    size_t m_slot = 0;
};

// Held while the platform runs module code (a window procedure, dialog procedure, hook or
// timer procedure): the API calls made meanwhile are the module's again.
class ModuleCallback {
public:
    template <class... Args>
    explicit ModuleCallback(const char* kind, const Args&... args) : ModuleCallback(Start{})
    {
        if (m_traced)
            write(kind, joined_args(args...));
    }
    ~ModuleCallback();
    ModuleCallback(const ModuleCallback&) = delete;
    ModuleCallback& operator=(const ModuleCallback&) = delete;

private:
    struct Start {};
    explicit ModuleCallback(Start);
    void write(const char* kind, const std::string& args);
    int m_saved_depth;
    bool m_traced;
};

// The trace file itself is base::trace's; these say which texts it masks.
namespace trace {
// The platform wrote a secret into these bytes: texts read from them are masked from then on.
// Marks are never taken back, so a buffer reused for something else stays masked: the safe side.
void mark_secret(const void* buffer, size_t size);
bool is_secret(const void* text);
}  // namespace trace

namespace faults {
// Makes the nth module call (1-based) of the named API function fail; every_after: that one
// and all later ones. Returns false, arming nothing, for a function not in kFailable.
bool arm(std::string_view function, unsigned nth, bool every_after = false);
// A rule in the launcher's --fail form: "DialogBox", "SetTimer:2", "WritePrivateProfileString:1+".
struct Rule {
    std::string_view function;
    unsigned nth = 1;
    bool every_after = false;
};
// What the text says: a name of letters, digits and '_', then optionally ':' and N from 1, then
// optionally '+'. nullopt for a malformed text; whether the function can fail is arm's answer.
std::optional<Rule> parse_rule(std::string_view text);
// parse_rule, then arm. Returns false for a malformed rule or a function not in kFailable.
bool arm_from_text(std::string_view rule);
void clear();
unsigned calls(std::string_view function);   // module calls counted so far (failable ones only)
}  // namespace faults

}  // namespace kernel
