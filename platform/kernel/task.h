// Tasks: the module's instance, the previous-instance test and the call of the module's entry.
#pragma once

#include <string>

#include "module_image.h"

namespace kernel {

// The module loaded as the running task's: its instance handle and whether another process
// runs the same module in the same Windows directory. The previous-instance test holds an
// advisory lock in the Windows directory for the scope's life; the system drops it when the
// process ends, however it ends. A lock another process keeps from us for longer than
// lock_wait_limit() is said on stderr, and the task starts as the only one. A task started with
// find_previous false neither looks for another instance nor counts as one. Scopes nest; the
// innermost is current. The end of a scope commits the task's profile writes.
class TaskScope {
public:
    explicit TaskScope(const ModuleImage& image, bool find_previous = true);
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    HINSTANCE instance() const { return m_instance; }
    HINSTANCE previous() const { return m_previous; }

private:
    const ModuleImage* m_saved_image;
    HINSTANCE m_saved_instance;
    HINSTANCE m_instance;
    HINSTANCE m_previous = 0;
    int m_lock_fd = -1;
};

// Starts the module as a task: instance, previous instance, a writable copy of the command
// tail; returns the low 8 bits of the entry's result, as the exit status.
int run_task(const ModuleImage& image, const std::string& command_tail, int show, bool find_previous = true);
// The same in a scope made beforehand for the image, by a caller that needs to know whether
// another instance runs before the task starts.
int run_task(const TaskScope& task, const ModuleImage& image, const std::string& command_tail, int show);

// USER calls this when the task is about to wait for a message: where a Windows 3.1 task lets
// other tasks run. The profile writes the task made since its last such point go to disk now,
// as one replace of the file (see profile_transaction.h).
void task_yields();

HINSTANCE current_instance();                 // 0 when no task runs
const ModuleImage* current_module_image();    // nullptr when no task runs
HMODULE current_module();                     // the module handle of the current task, or 0

}  // namespace kernel
