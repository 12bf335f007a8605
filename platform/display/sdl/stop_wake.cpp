// The watcher thread: poll on the stop-signal pipe and our own quit pipe, one SDL event out.
#include "stop_wake.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/display/stop_signal.h"

namespace display {

StopWake::StopWake(uint32_t sdl_event_type)
{
    if (pipe2(m_quit, O_CLOEXEC) != 0) {
        m_quit[0] = m_quit[1] = -1;
        return;
    }
    m_thread = std::thread([this, sdl_event_type] {
        pollfd fds[2] = {{m_quit[0], POLLIN, 0}, {stop_signal_fd(), POLLIN, 0}};
        for (;;) {
            if (poll(fds, fds[1].fd >= 0 ? 2 : 1, -1) < 0)
                continue;   // EINTR: the signal itself; its byte is in the pipe
            if (fds[0].revents)
                return;
            if (fds[1].revents) {
                SDL_Event e{};
                e.type = sdl_event_type;
                SDL_PushEvent(&e);
                return;   // the pipe stays readable: one event says it
            }
        }
    });
}

StopWake::~StopWake()
{
    if (m_quit[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t n = write(m_quit[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : m_quit)
        if (fd >= 0)
            close(fd);
}

}  // namespace display
