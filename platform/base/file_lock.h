// Advisory whole-file locks whose waits end: another process that never lets go of a lock
// (stopped, hung, or hostile) must not hang a write or a start, nor keep a stop signal waiting.
#pragma once

#include <chrono>
#include <string>

namespace base {

enum class LockWait {
    Taken,
    TimedOut,   // the lock did not change hands for lock_wait_limit()
    TooLong,    // it kept changing hands, never to us, for lock_wait_ceiling()
    Stopped,    // the stop descriptor became readable
    Failed,
};

// flock(fd, operation) (LOCK_EX or LOCK_SH), waiting at most lock_wait_limit() after the lock
// last changed hands and lock_wait_ceiling() in all (fd must be open for reading and writing:
// exclusive takers count themselves in it).
LockWait lock_within_limit(int fd, int operation);

// 3 s by default: far beyond what any holder needs for one handler's writes or a start, short
// enough that a user pressing OK notices nothing worse than a pause.
std::chrono::milliseconds lock_wait_limit();
void set_lock_wait_limit(std::chrono::milliseconds limit);   // tests shorten it
// 10 s by default: the hand counter is written by whoever holds the lock, so a holder can make
// it say anything.
std::chrono::milliseconds lock_wait_ceiling();
void set_lock_wait_ceiling(std::chrono::milliseconds ceiling);
// How long a wait that ended so waited: "3 s" (TimedOut) or "10 s" (TooLong), for the messages.
std::string lock_wait_text(LockWait result);

// A descriptor that becomes readable when the run is to stop (the stop signal's pipe); every
// wait then ends at once with Stopped. -1: none.
void set_lock_wait_stop(int fd);

}  // namespace base
