// SIGINT and SIGTERM as a readable descriptor, so a display can sleep on it and end the run
// cleanly instead of dying mid-write.
#pragma once

namespace display {

// Installs the handlers once per process; later calls do nothing.
void install_stop_signals();
// The number of the signal that arrived (0: none yet); stays set once set.
int stop_signal_received();
// Readable once a stop signal arrived; -1 before install_stop_signals.
int stop_signal_fd();

}  // namespace display
