// Bounded flock waits: try, sleep a little longer each time, give up when the lock has not
// changed hands for the limit.
#include "file_lock.h"

#include <algorithm>
#include <cerrno>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace base {

namespace {
std::chrono::milliseconds g_limit{3000};
}  // namespace

std::chrono::milliseconds lock_wait_limit() { return g_limit; }

void set_lock_wait_limit(std::chrono::milliseconds limit) { g_limit = limit; }

std::string lock_wait_limit_text()
{
    return g_limit.count() % 1000 == 0 ? std::to_string(g_limit.count() / 1000) + " s"
                                       : std::to_string(g_limit.count()) + " ms";
}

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

}  // namespace

// flock has no timeout of its own; a signal to interrupt it would reach every thread of SDL's
// too. Polling only happens while another process holds the lock, which is rare and short;
// the pause stays short so a waiter does not lose every turn to holders that take it again.
LockWait lock_within_limit(int fd, int operation)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point give_up = Clock::now() + g_limit;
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
            give_up = now + g_limit;
        }
        if (now >= give_up)
            return LockWait::TimedOut;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, give_up - now));
        pause = std::min(pause * 2, std::chrono::microseconds(2'000));
    }
}

}  // namespace base
