// Call tracing and fault injection behind ApiCall and ModuleCallback.
#include "api_call.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/base/trace.h"
#include "platform/base/whole_number.h"

namespace kernel {

namespace detail {
// Holds the nesting depth that ModuleCallback saves and restores, the call counts by fault id, and
// the any_armed flag that arm sets and clear resets.
GuardState g_guard;
}

namespace {

using detail::g_guard;

// The quotes belong to the value: close_line searches the head and the out values for exactly this
// text to decide whether the result must be masked too.
constexpr std::string_view kMasked = "\"***\"";   // how a secret text reads

// Fault rules by id (a function's place in faults::kFailable), counted in g_guard.calls.
struct FaultRule {
    unsigned nth = 0;   // 0: not armed
    // With nth = 3, false fails call 3 alone and true fails call 3 and all later ones.
    bool every_after = false;
};
FaultRule g_rules[faults::kFailableCount];

// A traced call that has not returned yet. Its place in the trace is reserved on opening and its
// text is filled in on closing, so lines written meanwhile by nested calls come after it.
struct OpenCall {
    size_t index;   // absolute line number (flushed + position)
    std::string head;
    std::string result;
    std::vector<std::pair<const char*, std::string>> outs;
};
// Used as a stack: close_line reads its own slot but pops the last entry, so calls must close in
// the reverse order of opening.
std::vector<OpenCall> g_open;

// Appends text in quotes on one line, so a line break in an argument cannot split a trace line. A
// byte 0x07 comes out as \x07.
void append_escaped(std::string& out, std::string_view text)
{
    out += '"';
    // Unsigned matters: as a signed char, bytes from 0x80 up would be negative and fall into the
    // control character branch below.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);   // Windows-1252 bytes as they are
        }
    }
    out += '"';
}

}  // namespace

void append_arg(std::string& out, Hnd v)
{
    if (!v.value) {
        out += "NULL";
        return;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", v.value);
    out += buf;
}

void append_arg(std::string& out, Hex v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v.value);
    out += buf;
}

// A count of -1 stands for text that ends at its NUL.
void append_arg(std::string& out, Str v) { append_arg(out, StrN{v.value, -1}); }

void append_arg(std::string& out, StrN v)
{
    if (!v.value) {
        out += "NULL";
        return;
    }
    uintptr_t raw = reinterpret_cast<uintptr_t>(v.value);
    // A pointer whose bits above the low 16 are all zero is an integer id in the manner of
    // MAKEINTRESOURCE, so it must be caught before anything reads through it: 5 gives #5.
    if ((raw >> 16) == 0) {
        out += '#';
        out += std::to_string(raw);
        return;
    }
    // With a count of 0 or more exactly that many bytes are read, so the text needs no NUL and one
    // inside it shows as \x00.
    append_escaped(out, v.count < 0 ? std::string_view(v.value) : std::string_view(v.value, size_t(v.count)));
}

void append_arg(std::string& out, Secret) { out += kMasked; }

// The test looks at the address alone, so marked text is masked without being read.
void append_arg(std::string& out, MaybeSecret v)
{
    if (trace::is_secret(v.value))
        append_arg(out, Secret{});
    else
        append_arg(out, Str{v.value});
}

void append_arg(std::string& out, Ptr v) { out += v.value ? "ptr" : "NULL"; }

void append_arg(std::string& out, Msg v)
{
    if (const char* name = message_name(v.value)) {
        out += name;
        return;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", v.value);
    out += buf;
}

// Goes in as it is, without quotes or escapes, unlike the const char* overload below, which is
// treated as program text.
void append_arg(std::string& out, const std::string& v) { out += v; }

void append_arg(std::string& out, const char* v) { append_arg(out, Str{v}); }

// Returns nullptr for a number not in the table; append_arg then writes it in hex, 0x0400 for
// instance.
const char* message_name(uint16_t msg)
{
    switch (msg) {
    case 0x0001: return "WM_CREATE";
    case 0x0002: return "WM_DESTROY";
    case 0x0003: return "WM_MOVE";
    case 0x0005: return "WM_SIZE";
    case 0x0006: return "WM_ACTIVATE";
    case 0x0007: return "WM_SETFOCUS";
    case 0x0008: return "WM_KILLFOCUS";
    case 0x000A: return "WM_ENABLE";
    case 0x000C: return "WM_SETTEXT";
    case 0x000D: return "WM_GETTEXT";
    case 0x000E: return "WM_GETTEXTLENGTH";
    case 0x000F: return "WM_PAINT";
    case 0x0010: return "WM_CLOSE";
    case 0x0012: return "WM_QUIT";
    case 0x0014: return "WM_ERASEBKGND";
    case 0x0018: return "WM_SHOWWINDOW";
    case 0x0019: return "WM_CTLCOLOR";
    case 0x001C: return "WM_ACTIVATEAPP";
    case 0x0020: return "WM_SETCURSOR";
    case 0x0021: return "WM_MOUSEACTIVATE";
    case 0x0028: return "WM_NEXTDLGCTL";
    case 0x0030: return "WM_SETFONT";
    case 0x0031: return "WM_GETFONT";
    case 0x0046: return "WM_WINDOWPOSCHANGING";
    case 0x0047: return "WM_WINDOWPOSCHANGED";
    case 0x0081: return "WM_NCCREATE";
    case 0x0082: return "WM_NCDESTROY";
    case 0x0083: return "WM_NCCALCSIZE";
    case 0x0084: return "WM_NCHITTEST";
    case 0x0085: return "WM_NCPAINT";
    case 0x0086: return "WM_NCACTIVATE";
    case 0x0087: return "WM_GETDLGCODE";
    case 0x0100: return "WM_KEYDOWN";
    case 0x0101: return "WM_KEYUP";
    case 0x0102: return "WM_CHAR";
    case 0x0104: return "WM_SYSKEYDOWN";
    case 0x0105: return "WM_SYSKEYUP";
    case 0x0106: return "WM_SYSCHAR";
    case 0x0110: return "WM_INITDIALOG";
    case 0x0111: return "WM_COMMAND";
    case 0x0112: return "WM_SYSCOMMAND";
    case 0x0113: return "WM_TIMER";
    case 0x0115: return "WM_VSCROLL";
    case 0x0121: return "WM_ENTERIDLE";
    case 0x0200: return "WM_MOUSEMOVE";
    case 0x0201: return "WM_LBUTTONDOWN";
    case 0x0202: return "WM_LBUTTONUP";
    case 0x0203: return "WM_LBUTTONDBLCLK";
    case 0x0204: return "WM_RBUTTONDOWN";
    case 0x0205: return "WM_RBUTTONUP";
    case 0x0206: return "WM_RBUTTONDBLCLK";
    case 0x0207: return "WM_MBUTTONDOWN";
    case 0x0208: return "WM_MBUTTONUP";
    case 0x0209: return "WM_MBUTTONDBLCLK";
    }
    return nullptr;
}

bool ApiCall::armed(int fault, unsigned count)
{
    const FaultRule& rule = g_rules[fault];
    return rule.nth && (count == rule.nth || (rule.every_after && count > rule.nth));
}

void ApiCall::open_line()
{
    m_traced = true;
    // An index rather than a pointer, because nested calls may make the vector reallocate.
    m_slot = g_open.size();
    OpenCall call;
    call.index = base::trace::reserve();
    call.head = base::trace::line_start() + m_name;
    g_open.push_back(std::move(call));
}

void ApiCall::not_failable() const
{
    std::fprintf(stderr, "platform bug: %s asks for an injected failure but is not in kernel::faults::kFailable\n",
                 m_name);
    std::abort();
}

// The closing bracket also tells close_line that arguments were set.
void ApiCall::set_args(std::string text)
{
    OpenCall& call = g_open[m_slot];
    call.head += '(';
    call.head += text;
    call.head += ')';
}

void ApiCall::set_result(std::string text) { g_open[m_slot].result = std::move(text); }

void ApiCall::add_out(const char* name, std::string value) { g_open[m_slot].outs.emplace_back(name, std::move(value)); }

void ApiCall::close_line()
{
    OpenCall& call = g_open[m_slot];
    // Whatever a masked text went into or came out of is masked with it.
    bool secret = call.head.find(kMasked) != std::string::npos;
    for (const auto& out : call.outs)
        secret = secret || out.second.find(kMasked) != std::string::npos;
    // The head is moved from here on, so the search for masked text has to come before this.
    std::string line = std::move(call.head);
    if (line.back() != ')')
        line += "()";
    if (m_failed)
        line += " [injected failure]";
    if (!call.result.empty()) {
        line += " = ";
        line += secret ? "***" : call.result;
    }
    for (size_t i = 0; i < call.outs.size(); ++i) {
        line += i == 0 ? " ; " : ", ";
        line += call.outs[i].first;
        line += '=';
        // An out value that is already masked keeps its quoted form; the others of a secret call
        // become bare asterisks.
        line += secret && call.outs[i].second != kMasked ? "***" : call.outs[i].second;
    }
    // Copied first, since pop_back ends the life of the entry that call refers to.
    const size_t index = call.index;
    g_open.pop_back();
    base::trace::fill(index, std::move(line));
}

ModuleCallback::ModuleCallback(Start) : m_saved_depth(g_guard.depth), m_traced(base::trace::enabled())
{
    // Code run by the callback starts again at depth 0; the destructor puts the saved depth back
    // and undoes the nest.
    g_guard.depth = 0;
    base::trace::nest();
}

void ModuleCallback::write(const char* kind, const std::string& args)
{
    std::string line = base::trace::line_start();
    // Needs a line start of at least two characters, as the subtraction is unsigned.
    line.resize(line.size() - 2);   // the callback's own line stands one level out
    line += "> ";
    line += kind;
    line += '(';
    line += args;
    line += ')';
    base::trace::append(std::move(line));
}

ModuleCallback::~ModuleCallback()
{
    g_guard.depth = m_saved_depth;
    base::trace::unnest();
}

namespace trace {

namespace {
// Ranges are added or widened but not removed, so an address once marked stays secret.
std::vector<std::pair<uintptr_t, uintptr_t>> g_secret_bytes;   // [begin, end)
}

void mark_secret(const void* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(buffer);
    const uintptr_t end = begin + size;
    for (auto& [b, e] : g_secret_bytes)
        if (begin <= e && b <= end) {   // overlapping or touching: one range
            // Marking [20, 30) after [10, 20) gives [10, 30). The search stops at the first match,
            // so ranges may come to overlap each other, which is_secret tolerates.
            b = std::min(b, begin);
            e = std::max(e, end);
            return;
        }
    g_secret_bytes.emplace_back(begin, end);
}

// A pointer into the middle of a marked buffer counts as well; one to its end does not.
bool is_secret(const void* text)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(text);
    for (const auto& [b, e] : g_secret_bytes)
        if (at >= b && at < e)
            return true;
    return false;
}

}  // namespace trace

namespace faults {

// Replaces an earlier rule for the function but leaves its call count alone, so nth counts from
// the last clear, not from the arming. Returns false for a name that cannot fail.
bool arm(std::string_view function, unsigned nth, bool every_after)
{
    const int id = failable_id(function);
    if (id == kNotFailable)
        return false;
    // An nth of 0 would mean not armed, so it becomes 1.
    g_rules[id] = FaultRule{nth == 0 ? 1 : nth, every_after};
    g_guard.any_armed = true;
    return true;
}

// Reads "Name", "Name:3" or "Name:3+", the last giving nth = 3 with every_after set. Only the form
// is checked here; whether the function can fail is left to arm.
std::optional<Rule> parse_rule(std::string_view text)
{
    Rule rule;
    const size_t colon = text.find(':');
    rule.function = text.substr(0, colon);
    constexpr std::string_view kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    if (rule.function.empty() || rule.function.find_first_not_of(kNameCharacters) != std::string_view::npos)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return rule;
    std::string_view count = text.substr(colon + 1);
    // The plus sign has to come off before the rest is read as a number.
    if (count.ends_with('+')) {
        rule.every_after = true;
        count.remove_suffix(1);
    }
    const std::optional<unsigned> nth = base::whole_number<unsigned>(count);
    if (!nth || *nth == 0)
        return std::nullopt;
    rule.nth = *nth;
    return rule;
}

bool arm_from_text(std::string_view text)
{
    const std::optional<Rule> rule = parse_rule(text);
    return rule && arm(rule->function, rule->nth, rule->every_after);
}

// Resets the counts along with the rules, so a rule armed afterwards counts from the start.
void clear()
{
    for (FaultRule& r : g_rules)
        r = FaultRule{};
    for (unsigned& c : g_guard.calls)
        c = 0;
    g_guard.any_armed = false;
}

// An unknown name gives 0, the same as a function not called yet.
unsigned calls(std::string_view function)
{
    const int id = failable_id(function);
    return id == kNotFailable ? 0 : g_guard.calls[id];
}

}  // namespace faults

}  // namespace kernel
