// The public-layer guard of every API function: tells module calls from the platform's own,
// counts them for fault injection and writes them to the call trace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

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

class ApiCall {
public:
    template <class... Args>
    explicit ApiCall(const char* name, const Args&... args) : ApiCall(Start{}, name)
    {
        if (m_traced) {
            std::string text;
            bool first = true;
            ((text += first ? "" : ", ", first = false, append_arg(text, args)), ...);
            set_args(text);
        }
    }
    ~ApiCall();
    ApiCall(const ApiCall&) = delete;
    ApiCall& operator=(const ApiCall&) = delete;

    bool from_module() const { return m_from_module; }
    // True when fault injection says this call is to fail: the API returns its failure value.
    bool fail() const { return m_fail; }

    template <class R>
    R ret(R value)
    {
        if (m_traced) {
            std::string text;
            append_arg(text, value);
            set_result(text);
        }
        return value;
    }
    // A handle result reads like a handle argument: 0x1002, or NULL.
    uint16_t ret_handle(uint16_t handle)
    {
        if (m_traced) {
            std::string text;
            append_arg(text, Hnd{handle});
            set_result(text);
        }
        return handle;
    }
    void ret_void() {}
    // Output parameters and other facts worth seeing in the trace, after the result.
    template <class V>
    void out(const char* name, const V& value)
    {
        if (m_traced) {
            std::string text = name;
            text += '=';
            append_arg(text, value);
            add_out(text);
        }
    }

private:
    struct Start {};
    ApiCall(Start, const char* name);
    void set_args(std::string text);
    void set_result(std::string text);
    void add_out(std::string text);

    bool m_from_module;
    bool m_traced;
    bool m_fail = false;
    size_t m_slot = 0;
};

// Held while the platform runs module code (a window procedure, dialog procedure, hook or
// timer procedure): the API calls made meanwhile are the module's again.
class ModuleCallback {
public:
    template <class... Args>
    explicit ModuleCallback(const char* kind, const Args&... args) : ModuleCallback(Start{})
    {
        if (m_traced) {
            std::string text;
            bool first = true;
            ((text += first ? "" : ", ", first = false, append_arg(text, args)), ...);
            write(kind, text);
        }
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

namespace trace {
// Opens the trace file; every later module call is written to it. Returns false when the
// file cannot be created.
bool open(const std::string& path);
void close();   // writes what is pending and closes the file
bool enabled();
// A line of the platform's own (a run's end, a snapshot), in call order.
void note(std::string_view text);
// The platform wrote a secret into these bytes: texts read from them are masked from then on.
// Marks are never taken back, so a buffer reused for something else stays masked: the safe side.
void mark_secret(const void* buffer, size_t size);
bool is_secret(const void* text);
}  // namespace trace

namespace faults {
// Makes the nth module call (1-based) of the named API function fail; every_after: that one
// and all later ones. Returns false for an unknown form.
void arm(const std::string& function, unsigned nth, bool every_after = false);
// "SetTimer:2", "DialogBox", "WritePrivateProfileString:1+": the launcher's --fail form.
bool arm_from_text(const std::string& rule);
void clear();
unsigned calls(const std::string& function);   // module calls counted so far
}  // namespace faults

}  // namespace kernel
