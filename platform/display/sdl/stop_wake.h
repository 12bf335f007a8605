// Wakes SDL's event wait when a stop signal arrives: SDL cannot wait on our signal pipe, so a
// thread does and posts an SDL event, and a SIGTERM ends the run at once instead of at the next
// look.
#pragma once

#include <cstdint>
#include <thread>

namespace display {

class StopWake {
public:
    explicit StopWake(uint32_t sdl_event_type);
    ~StopWake();
    StopWake(const StopWake&) = delete;
    StopWake& operator=(const StopWake&) = delete;

private:
    int m_quit[2] = {-1, -1};   // written by the destructor to let the thread go
    std::thread m_thread;
};

}  // namespace display
