// Bounded flock waits: try, sleep a little longer each time on the stop descriptor, give up
// when the lock has not changed hands for the limit or at the ceiling.
#include "file_lock.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include "state.h"

namespace base {

namespace {
std::string duration_text(std::chrono::milliseconds d)
{
    return d.count() % 1000 == 0 ? std::to_string(d.count() / 1000) + " s" : std::to_string(d.count()) + " ms";
}
}  // namespace

std::chrono::milliseconds lock_wait_limit() { return state().locks.limit; }

void set_lock_wait_limit(std::chrono::milliseconds limit) { state().locks.limit = limit; }

std::chrono::milliseconds lock_wait_ceiling() { return state().locks.ceiling; }

void set_lock_wait_ceiling(std::chrono::milliseconds ceiling) { state().locks.ceiling = ceiling; }

std::string lock_wait_text(LockWait result)
{
    return duration_text(result == LockWait::TooLong ? lock_wait_ceiling() : lock_wait_limit());
}

void set_lock_wait_stop(int fd) { state().locks.stop_fd = fd; }

namespace {

// A busy moment (several writers, each taking the lock again at once) is no hang: the limit
// counts from the last time the lock changed hands. Every exclusive taker counts itself in the
// lock file's first bytes, which a waiter reads.
uint64_t hand_count(int fd)
{
    uint64_t n = 0;
    return pread(fd, &n, sizeof n, 0) == static_cast<ssize_t>(sizeof n) ? n : 0;
}

void count_hand(int fd)
{
    const uint64_t n = hand_count(fd) + 1;
    (void)!pwrite(fd, &n, sizeof n, 0);   // only a waiter's patience depends on it
}

// Sleeps for the pause unless the stop descriptor is or becomes readable; true when it is.
bool stopped_within(std::chrono::steady_clock::duration pause)
{
    const int stop_fd = state().locks.stop_fd;
    pollfd fd{stop_fd, POLLIN, 0};
#ifdef __EMSCRIPTEN__
    // A page is one process: no lock is ever waited for there, and it has no ppoll.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(pause).count();
    return poll(&fd, stop_fd >= 0 ? 1 : 0, static_cast<int>(ms)) > 0 && (fd.revents & POLLIN);
#else
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(pause).count();
    const timespec span{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    return ppoll(&fd, stop_fd >= 0 ? 1 : 0, &span, nullptr) > 0 && (fd.revents & POLLIN);
#endif
}

}  // namespace

// flock has no timeout of its own; a signal to interrupt it would reach every thread of SDL's
// too. Polling only happens while another process holds the lock, which is rare and short;
// the pause stays short so a waiter does not lose every turn to holders that take it again.
LockWait lock_within_limit(int fd, int operation)
{
    using Clock = std::chrono::steady_clock;
    const LockState& limits = state().locks;
    const Clock::time_point ceiling = Clock::now() + limits.ceiling;
    Clock::time_point give_up = Clock::now() + limits.limit;
    uint64_t seen = hand_count(fd);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (flock(fd, operation | LOCK_NB) == 0) {
            if (operation == LOCK_EX)
                count_hand(fd);
            return LockWait::Taken;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return LockWait::Failed;
        const Clock::time_point now = Clock::now();
        if (const uint64_t n = hand_count(fd); n != seen) {
            seen = n;
            give_up = now + limits.limit;
        }
        if (now >= ceiling)
            return LockWait::TooLong;
        if (now >= give_up)
            return LockWait::TimedOut;
        if (stopped_within(std::min<Clock::duration>(pause, std::min(give_up, ceiling) - now)))
            return LockWait::Stopped;
        pause = std::min(pause * 2, std::chrono::microseconds(2'000));
    }
}

}  // namespace base
