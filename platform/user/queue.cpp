// The task's message queue: posting, sending, retrieval order, waiting and the end of the run.
#include "queue.h"

#include "input.h"
#include "paint.h"
#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "platform/kernel/task.h"
#include "send.h"
#include "state.h"
#include "text.h"
#include "timer.h"
#include "user.h"
#include "window.h"

namespace user {

namespace {

// Runs the task's message loop over two deques in USER's state, one for posted messages and one
// for input. Retrieval goes through next_message, which GetMessage, PeekMessage and WaitMessage
// share; it looks at what is queued, polls the display, then makes up paint and timer messages,
// and sleeps in block only when asked to wait. DispatchMessage carries a retrieved message on to a
// timer procedure or a window, while SendMessage goes to the window directly and never touches the
// deques. Once the run has ended, next_message answers with WM_QUIT whatever is still queued, so
// nested loops unwind too.
constexpr size_t kQueueLimit = 4096;   // a runaway poster fails instead of eating memory
constexpr HWND kBroadcast = 0xFFFF;

QueueState& queue() { return state().queue; }
RunEnd& run_end() { return state().run; }

// A range of 0 to 0 means no filter at all, so a caller that passes two zeros gets every message.
bool in_range(UINT msg, UINT first, UINT last) { return (first == 0 && last == 0) || (msg >= first && msg <= last); }

// No filter lets everything through, including messages that belong to no window. Otherwise the
// message must be for the filter window itself or for one that is_descendant ties to it, and both
// handles must still be live for that test.
bool window_matches(HWND msg_hwnd, HWND filter)
{
    if (!filter || msg_hwnd == filter)
        return true;
    Window* f = find_window(filter);
    Window* w = find_window(msg_hwnd);
    return f && w && is_descendant(*f, *w);
}

// Takes the oldest match and leaves the messages it skips in their places. With WM_KEYDOWN before
// WM_CHAR in the queue, a range of WM_CHAR to WM_CHAR yields the second and keeps the first for a
// later call.
bool take(std::deque<MSG>& q, HWND filter, UINT first, UINT last, Retrieval how, MSG* out)
{
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!window_matches(it->hwnd, filter) || !in_range(it->message, first, last))
            continue;
        *out = *it;
        // The copy above has to come first, and the return right after: erasing ends the life of
        // the iterator.
        if (how == Retrieval::Remove)
            q.erase(it);
        return true;
    }
    return false;
}

MSG make_msg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT pt = cursor_pos();
    return MSG{hwnd, msg, wParam, lParam, base::clock().now_ms(), pt};
}

void note_end(const display::WaitResult& r)
{
    if (!run_ended())
        end_run_requested(r.why, r.status);
}

// Input that is already there, without waiting: what lies before the paint and timer messages.
void poll_display()
{
    process_pending_input();
    display::Display* d = display::current();
    if (!d)
        return;
    // What the task has drawn so far is shown before the display is asked for new input.
    d->present();
    // Like the system queue of Windows, raw input becomes a message only when the one before it
    // has been taken: the key state and the focus that route it are those its predecessors left.
    while (queue().input.empty() && !run_ended()) {
        // The deadline is the present moment, so this only collects an event that is already
        // there. An event that yields no input message leaves the deque empty and the loop tries
        // the next one.
        display::WaitResult r = d->wait(base::clock().now_ms());
        if (r.kind == display::WaitResult::Kind::Event)
            handle_input(r.event);
        else {
            if (r.kind == display::WaitResult::Kind::EndOfRun)
                note_end(r);
            break;
        }
    }
}

// Nothing to do: sleep in the display until input, the next timer, or the end of the run.
void block()
{
    // No timer gives an empty deadline, and then only an event or the end of the run can wake the
    // display.
    const std::optional<uint32_t> deadline = next_timer_deadline();
    display::Display* d = display::current();
    if (!d) {
        // Without a display nothing but a timer can happen, so the clock jumps straight to its due
        // time. With no timer either, a waiting GetMessage would loop for good; ending the run
        // with status 1 gets it out.
        if (deadline)
            base::clock().advance_to(*deadline);
        else
            end_run_requested("no display and nothing left to wait for", 1);
        return;
    }
    d->present();
    // A wait that merely reached its deadline needs no handling here: the caller loops and finds
    // the timer due.
    display::WaitResult r = d->wait(deadline);
    if (r.kind == display::WaitResult::Kind::Event)
        handle_input(r.event);
    else if (r.kind == display::WaitResult::Kind::EndOfRun)
        note_end(r);
}

MSG quit_message(int code) { return make_msg(0, WM_QUIT, static_cast<WPARAM>(code), 0); }

// The retrieval order of Windows: posted messages, the quit message, input, then WM_PAINT
// and WM_TIMER, which are made up only when nothing else is there.
// Whether a look at the queue that finds nothing sleeps until something comes (GetMessage).
enum class Wait : uint8_t { No, Yes };

// Returns false only under Wait::No; with Wait::Yes it loops until it has a message to give.
bool next_message(MSG* out, HWND filter, UINT first, UINT last, Retrieval how, Wait wait)
{
    for (;;) {
        QueueState& q = queue();
        // This comes before the filters and consumes nothing: every later call gets the quit
        // message again, even one whose range leaves out WM_QUIT.
        if (run_ended()) {
            *out = quit_message(run_end_status());
            return true;
        }
        if (take(q.posted, filter, first, last, how, out))
            return true;
        // The quit is a flag, not a queued message, so it waits until no posted message matches.
        // The message range applies to it but the window filter does not, and a peek leaves the
        // flag set.
        if (q.quit && in_range(WM_QUIT, first, last)) {
            *out = quit_message(q.quit_code);
            if (how == Retrieval::Remove)
                q.quit = false;
            return true;
        }
        poll_display();
        // The end may have been noticed while polling; going round again turns it into the quit
        // message.
        if (run_ended())
            continue;
        // Posted messages are tried a second time so that any added while polling still come ahead
        // of the input.
        if (take(q.posted, filter, first, last, how, out) || take(q.input, filter, first, last, how, out))
            return true;
        // Nothing is stored or removed for a paint message: it comes again on each call for as
        // long as find_window_to_paint names a window.
        if (in_range(WM_PAINT, first, last)) {
            if (Window* w = find_window_to_paint(filter)) {
                *out = make_msg(w->hwnd, WM_PAINT, 0, 0);
                return true;
            }
        }
        // The timer's procedure travels in lParam, where DispatchMessage looks for it; 0 sends the
        // message to the window instead.
        if (in_range(WM_TIMER, first, last))
            if (std::optional<DueTimer> t = take_due_timer(filter, how)) {
                *out = make_msg(t->hwnd, WM_TIMER, t->id, t->proc ? FarFromProc(t->proc) : 0);
                return true;
            }
        kernel::task_yields();   // nothing to take: where a Windows 3.1 task lets the others run
        if (wait == Wait::No)
            return false;
        // After the sleep the search starts from the top, so the full order holds for whatever
        // woke it.
        block();
    }
}

}  // namespace

// Position and time come from the caller, which lets TranslateMessage pass on those of the key.
// The queue limit is not applied here but in PostMessage.
void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, POINT pt, DWORD time)
{
    queue().posted.push_back(MSG{hwnd, msg, wParam, lParam, time, pt});
}

void post_input(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, POINT pt, DWORD time)
{
    std::deque<MSG>& q = queue().input;
    // Mouse moves collapse into the latest, as the hardware queue keeps only one.
    if (msg == WM_MOUSEMOVE && !q.empty() && q.back().message == WM_MOUSEMOVE && q.back().hwnd == hwnd &&
        q.back().wParam == wParam) {
        // The new move takes the old one's place: moves to (10,10) and then (12,11) leave one
        // message at (12,11). A button message between them, or a change in wParam, keeps both.
        q.back() = MSG{hwnd, msg, wParam, lParam, time, pt};
        return;
    }
    q.push_back(MSG{hwnd, msg, wParam, lParam, time, pt});
}

void drop_messages_for(HWND hwnd)
{
    // The list holds pointers because a list of deques would erase from copies.
    for (std::deque<MSG>* q : {&queue().posted, &queue().input})
        std::erase_if(*q, [&](const MSG& m) { return m.hwnd == hwnd; });
}

// The first request wins: later ones return false and leave its status and reason alone. It only
// sets the flag; the task stops when its message loops see it.
bool end_run_requested(const std::string& why, int status)
{
    RunEnd& end = run_end();
    if (end.ended)
        return false;
    end.ended = true;
    end.status = status;
    end.reason = why;
    base::trace::note("end of run: " + why);
    return true;
}

bool run_ended() { return run_end().ended; }
int run_end_status() { return run_end().status; }
const std::string& run_end_reason() { return run_end().reason; }

}  // namespace user

using namespace user;

BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    kernel::ApiCall call("PostMessage", kernel::Hnd{hwnd}, kernel::Msg{msg}, kernel::Hex{wParam},
                         kernel::Hex{static_cast<uint32_t>(lParam)});
    if (call.fail())
        return call.ret(FALSE);
    if (queue().posted.size() >= kQueueLimit)
        return call.ret(FALSE);
    // One reading of the clock gives all copies of a broadcast the same time.
    const DWORD now = base::clock().now_ms();
    if (hwnd == kBroadcast) {
        // The live list can be walked here, as posting runs no window procedure that could change
        // it.
        for (HWND h : desktop()->children)
            post(h, msg, wParam, lParam, cursor_pos(), now);
        return call.ret(TRUE);
    }
    // A zero handle is accepted and posts a message without a window; only a nonzero handle that
    // names no window fails.
    if (hwnd && !find_window(hwnd))
        return call.ret(FALSE);
    post(hwnd, msg, wParam, lParam, cursor_pos(), now);
    return call.ret(TRUE);
}

LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    kernel::ApiCall call("SendMessage", kernel::Hnd{hwnd}, kernel::Msg{msg}, kernel::Hex{wParam},
                         kernel::Hex{static_cast<uint32_t>(lParam)});
    if (call.fail())
        return call.ret(LRESULT(0));
    if (hwnd == kBroadcast) {
        // Walks a copy, since a window procedure may create or destroy top-level windows during
        // the call. Sending by handle gives 0 for one that has gone meanwhile.
        std::vector<HWND> tops = desktop()->children;
        for (HWND h : tops)
            send(h, msg, wParam, lParam);
        return call.ret(LRESULT(0));
    }
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(LRESULT(0));
    return call.ret(send(*w, msg, wParam, lParam));
}

void WINAPI PostQuitMessage(int exit_code)
{
    kernel::ApiCall call("PostQuitMessage", exit_code);
    // Messages already posted are still delivered before the quit. A second call before it is
    // taken replaces the exit code.
    queue().quit = true;
    queue().quit_code = exit_code;
}

BOOL WINAPI GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    kernel::ApiCall call("GetMessage", kernel::Ptr{msg}, kernel::Hnd{hwnd}, first, last);
    // Bad arguments return at once without waiting or writing to msg, and to a usual loop this
    // FALSE looks like the quit.
    if (!msg || (hwnd && !find_window(hwnd)))
        return call.ret(FALSE);
    next_message(msg, hwnd, first, last, Retrieval::Remove, Wait::Yes);
    queue().last = *msg;
    call.out("msg", kernel::Msg{msg->message});
    call.out("hwnd", kernel::Hnd{msg->hwnd});
    if (run_ended() || msg->message == WM_QUIT)
        return call.ret(FALSE);
    return call.ret(TRUE);
}

BOOL WINAPI PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    kernel::ApiCall call("PeekMessage", kernel::Ptr{msg}, kernel::Hnd{hwnd}, first, last, kernel::Hex{remove});
    // PM_NOYIELD is not done yet: a look at an empty queue always lets the task's writes go.
    if (kernel::unknown_flags("PeekMessage", remove, PM_REMOVE) || !msg || (hwnd && !find_window(hwnd)))
        return call.ret(FALSE);
    if (!next_message(msg, hwnd, first, last, (remove & PM_REMOVE) ? Retrieval::Remove : Retrieval::Peek, Wait::No))
        return call.ret(FALSE);
    // A peek that leaves the message queued also counts as the last message for GetMessagePos and
    // GetMessageTime.
    queue().last = *msg;
    call.out("msg", kernel::Msg{msg->message});
    return call.ret(TRUE);
}

BOOL WINAPI TranslateMessage(const MSG* msg)
{
    kernel::ApiCall call("TranslateMessage", kernel::Ptr{msg});
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return call.ret(FALSE);
    uint8_t ch = 0;
    if (!last_key_char(*msg, ch) || ch == 0)
        return call.ret(FALSE);
    const UINT char_msg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character goes into the posted queue, so it is read before the next input, such as the
    // key's release. It keeps the key's lParam, position and time.
    post(msg->hwnd, char_msg, ch, msg->lParam, msg->pt, msg->time);
    return call.ret(TRUE);
}

LONG WINAPI DispatchMessage(const MSG* msg)
{
    kernel::ApiCall call("DispatchMessage", kernel::Ptr{msg});
    if (!msg)
        return call.ret(LONG(0));
    // A timer with a procedure bypasses the window procedure, so it works without a window too.
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = FarProc<TIMERPROC>(msg->lParam);
        if (!proc)
            return call.ret(LONG(0));
        // The guard must live until the procedure returns, as it marks the call into module code.
        kernel::ModuleCallback guard("TimerProc", kernel::Hnd{msg->hwnd}, kernel::Msg{WM_TIMER}, msg->wParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, base::clock().now_ms());
        return call.ret(LONG(0));
    }
    // The window may have been destroyed since the message was retrieved; the answer is then 0.
    Window* w = find_window(msg->hwnd);
    if (!w)
        return call.ret(LONG(0));
    return call.ret(send(*w, msg->message, msg->wParam, msg->lParam));
}

UINT WINAPI RegisterWindowMessage(LPCSTR name)
{
    kernel::ApiCall call("RegisterWindowMessage", kernel::Str{name});
    if (call.fail())
        return call.ret(UINT(0));
    // An integer resource is no readable pointer, so that test must come before the look at the
    // first character.
    if (!name || IS_INTRESOURCE(name) || !name[0])
        return call.ret(UINT(0));
    QueueState& q = queue();
    // Names are matched without regard to case: if "Paint" is the first name registered it gets
    // 0xC000, and "PAINT" later gets the same number.
    const std::string key = upper_ascii(name);
    if (auto it = q.registered.find(key); it != q.registered.end())
        return call.ret(it->second);
    if (q.next_registered == 0)   // all of 0xC000..0xFFFF handed out
        return call.ret(UINT(0));
    const UINT id = q.next_registered;
    q.next_registered = static_cast<UINT>(q.next_registered + 1);   // 0xFFFF wraps to 0: full
    q.registered.emplace(key, id);
    return call.ret(id);
}

BOOL WINAPI WaitMessage(void)
{
    kernel::ApiCall call("WaitMessage");
    // The message is only peeked at and thrown away: it stays queued for the next GetMessage, and
    // the last-message record is not touched.
    MSG msg;
    while (!run_ended() && !next_message(&msg, 0, 0, 0, Retrieval::Peek, Wait::No))
        block();
    return call.ret(TRUE);
}

DWORD WINAPI GetMessagePos(void)
{
    kernel::ApiCall call("GetMessagePos");
    const POINT pt = queue().last.pt;
    // x goes into the low word and y into the high one: (10,5) becomes 0x0005000A.
    return call.ret(static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
}

LONG WINAPI GetMessageTime(void)
{
    kernel::ApiCall call("GetMessageTime");
    return call.ret(static_cast<LONG>(queue().last.time));
}

BOOL WINAPI InSendMessage(void)
{
    kernel::ApiCall call("InSendMessage");
    // Only a message sent from another task counts, and a task here has no other task to hear.
    return call.ret(FALSE);
}
