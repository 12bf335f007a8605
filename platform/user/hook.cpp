// Message-filter hooks: SetWindowsHook, UnhookWindowsHook, DefHookProc and CallMsgFilter.
#include <algorithm>
#include <vector>

#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "state.h"
#include "user.h"

namespace user {

namespace {

// Keeps the installed message-filter hooks in one vector, newest first, and passes a message down
// it one hook at a time. CallMsgFilter starts the newest hook; a later one runs only when the
// running hook calls DefHookProc. Both go through call_hook, which keeps the second vector, the
// hooks now running, so that DefHookProc can tell whose successor is wanted.
std::vector<Hook>& chain() { return state().hooks.chain; }
// A stack of copies, innermost hook last, because a hook may filter another message before it
// returns.
std::vector<Hook>& running() { return state().hooks.running; }

// The caller passes a copy, not an element of chain(): the procedure may install or remove hooks,
// which moves the vector's elements.
DWORD call_hook(const Hook& h, int code, WPARAM wParam, LPARAM lParam)
{
    running().push_back(h);
    DWORD r;
    {
        kernel::ModuleCallback guard("HookProc", code, kernel::Hex{wParam}, kernel::Hex{static_cast<uint32_t>(lParam)});
        r = h.proc(code, wParam, lParam);
    }
    running().pop_back();
    return r;
}

// The hook after `after` in the chain of its type; the first one when after is null.
const Hook* next_in_chain(int type, HOOKPROC after)
{
    // With A installed after B the chain is A, B: null gives A, A gives B, and B gives null. The
    // result points into the vector and lasts only until the chain changes.
    std::vector<Hook>& hooks = chain();
    auto it = hooks.begin();
    if (after) {
        it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.type == type && h.proc == after; });
        if (it == hooks.end())
            return nullptr;
        ++it;
    }
    it = std::find_if(it, hooks.end(), [&](const Hook& h) { return h.type == type; });
    return it == hooks.end() ? nullptr : &*it;
}

}  // namespace

size_t live_hooks() { return chain().size(); }

}  // namespace user

using namespace user;

HOOKPROC WINAPI SetWindowsHook(int filter_type, HOOKPROC proc)
{
    kernel::ApiCall call("SetWindowsHook", filter_type, proc);
    if (call.fail())
        return call.ret(HOOKPROC(nullptr));
    if (!proc)
        return call.ret(HOOKPROC(nullptr));
    if (filter_type != WH_MSGFILTER) {
        kernel::fixme("SetWindowsHook: hook type " + std::to_string(filter_type) + " not supported");
        return call.ret(HOOKPROC(nullptr));
    }
    // The head is read before the insert, so the caller gets the hook it displaced: with A
    // installed, adding B returns A. Null means a first hook as well as a refusal.
    const Hook* head = next_in_chain(filter_type, nullptr);
    HOOKPROC previous = head ? head->proc : nullptr;
    chain().insert(chain().begin(), Hook{filter_type, proc});
    return call.ret(previous);
}

BOOL WINAPI UnhookWindowsHook(int filter_type, HOOKPROC proc)
{
    kernel::ApiCall call("UnhookWindowsHook", filter_type, proc);
    std::vector<Hook>& hooks = chain();
    // Type and procedure must both match, and one call removes one entry.
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [&](const Hook& h) { return h.type == filter_type && h.proc == proc; });
    if (it == hooks.end())
        return call.ret(FALSE);
    hooks.erase(it);
    return call.ret(TRUE);
}

DWORD WINAPI DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next_hook)
{
    kernel::ApiCall call("DefHookProc", code, kernel::Hex{wParam}, kernel::Hex{static_cast<uint32_t>(lParam)},
                         kernel::Ptr{next_hook});
    if (!next_hook || !*next_hook)
        return call.ret(DWORD(0));
    // The chain itself says what follows the hook that is running, even if hooks were added or
    // removed since it stored its "next" value; outside a chain, or when the running hook took
    // itself out, the hook it named goes next.
    std::vector<Hook>& hooks = chain();
    auto installed = [&](const Hook& h) {
        return std::any_of(hooks.begin(), hooks.end(),
                           [&](const Hook& x) { return x.type == h.type && x.proc == h.proc; });
    };
    const Hook* next = nullptr;
    if (!running().empty() && installed(running().back())) {
        next = next_in_chain(running().back().type, running().back().proc);
    } else {
        // Searching the chain for the named procedure means that one already unhooked is not
        // called; the result is then 0.
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.proc == *next_hook; });
        if (it != hooks.end())
            next = &*it;
    }
    if (!next)
        return call.ret(DWORD(0));
    const Hook copy = *next;
    return call.ret(call_hook(copy, code, wParam, lParam));
}

BOOL WINAPI CallMsgFilter(LPMSG msg, int code)
{
    kernel::ApiCall call("CallMsgFilter", kernel::Ptr{msg}, code);
    if (!msg)
        return call.ret(FALSE);
    // The hook gets 0 in wParam and the message's address in lParam. Without a hook the message
    // counts as not handled.
    const Hook* first = next_in_chain(WH_MSGFILTER, nullptr);
    if (!first)
        return call.ret(FALSE);
    const Hook copy = *first;
    return call.ret(call_hook(copy, code, 0, FarFromPtr(msg)) != 0 ? TRUE : FALSE);
}
