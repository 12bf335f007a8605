// Self-pipe for SIGINT/SIGTERM: the handler only records the signal and writes a byte.
#include "stop_signal.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace display {

namespace {
volatile std::sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1};

extern "C" void on_stop_signal(int sig)
{
    if (!g_signal)
        g_signal = sig;
    if (g_pipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t n = write(g_pipe[1], &byte, 1);
    }
}
}  // namespace

void install_stop_signals()
{
    if (g_pipe[0] >= 0)
        return;
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;   // no SA_RESTART: a sleeping poll returns at once
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int stop_signal_received() { return g_signal; }
int stop_signal_fd() { return g_pipe[0]; }

}  // namespace display
