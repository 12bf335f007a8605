// Advisory whole-file locks whose waits end: another process that never lets go of a lock
// (stopped, hung, or hostile) must not hang a write or a start.
#pragma once

#include <chrono>
#include <string>

namespace base {

enum class LockWait { Taken, TimedOut, Failed };

// flock(fd, operation) (LOCK_EX or LOCK_SH), waiting at most lock_wait_limit() after the lock
// last changed hands (fd must be open for reading and writing: exclusive takers count
// themselves in it).
LockWait lock_within_limit(int fd, int operation);

// 3 s by default: far beyond what any holder needs for one handler's writes or a start, short
// enough that a user pressing OK notices nothing worse than a pause.
std::chrono::milliseconds lock_wait_limit();
void set_lock_wait_limit(std::chrono::milliseconds limit);   // tests shorten it
std::string lock_wait_limit_text();                           // "3 s", for the messages

}  // namespace base
