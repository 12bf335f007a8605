// Bounded flock waits: try, sleep a little longer each time, give up at the limit.
#include "file_lock.h"

#include <algorithm>
#include <cerrno>
#include <sys/file.h>
#include <thread>

namespace kernel {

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

// flock has no timeout of its own; a signal to interrupt it would reach every thread of SDL's
// too. Polling only happens while another process holds the lock, which is rare and short.
LockWait lock_within_limit(int fd, int operation)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point give_up = Clock::now() + g_limit;
    auto pause = std::chrono::microseconds(500);
    for (;;) {
        if (flock(fd, operation | LOCK_NB) == 0)
            return LockWait::Taken;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return LockWait::Failed;
        const Clock::time_point now = Clock::now();
        if (now >= give_up)
            return LockWait::TimedOut;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, give_up - now));
        pause = std::min(pause * 2, std::chrono::microseconds(20'000));
    }
}

}  // namespace kernel
