// Task start: the instance handle, the previous-instance lock and the call of the entry point.
#include "task.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "api_call.h"
#include "handle_table.h"
#include "platform/base/diagnostics.h"
#include "platform/base/file_lock.h"
#include "profile.h"
#include "profile_transaction.h"

namespace kernel {

namespace {

const ModuleImage* g_image = nullptr;
HINSTANCE g_instance = 0;
uint16_t g_next_slot = 1;

// Handed to a second instance: nonzero and of the instance kind, but naming nothing in this
// process (the first instance lives in another one).
constexpr HINSTANCE kOtherProcessInstance = make_handle(HandleKind::Instance, 0x0FFF);

// The lock files are opened without following links: a link in their place is no lock file.
int open_lock_file(const std::string& path)
{
    return open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// True when the lock was taken. A wait that ends at the limit is said once: the start then
// goes on as the only instance, since a saver that never comes up (a protected one least of
// all) is worse than two savers side by side.
bool lock_or_say(int fd, int operation, const std::string& path)
{
    base::LockWait r = base::lock_within_limit(fd, operation);
    if (r == base::LockWait::TimedOut)
        base::report_once("another process has held " + path + " for " + base::lock_wait_limit_text() +
                    "; starting as the only instance");
    return r == base::LockWait::Taken;
}

std::string lock_base(const ModuleImage& image)
{
    std::string name = image.name ? image.name : "module";
    for (char& c : name)
        if (c == '/')
            c = '_';
    return windows_directory() + "/." + name + ".instance";
}

}  // namespace

// Every running instance holds a shared lock on the instance file; a starter that gets it
// exclusively is alone. Exclusive-then-shared is not one step, so starters pass one at a time
// through a gate lock: no two can both find the file free.
TaskScope::TaskScope(const ModuleImage& image, bool find_previous)
    : m_saved_image(g_image), m_saved_instance(g_instance)
{
    m_instance = make_handle(HandleKind::Instance, g_next_slot);
    g_next_slot = static_cast<uint16_t>(g_next_slot % 0x0FFE + 1);
    g_image = &image;
    g_instance = m_instance;
    if (!find_previous || !ensure_windows_directory())
        return;   // nowhere to look: the task counts as the only one
    std::string base = lock_base(image);
    int gate = open_lock_file(base + ".gate");
    if (gate < 0)
        return;
    if (lock_or_say(gate, LOCK_EX, base + ".gate")) {
        m_lock_fd = open_lock_file(base);
        if (m_lock_fd >= 0) {
            int r;
            do
                r = flock(m_lock_fd, LOCK_EX | LOCK_NB);
            while (r != 0 && errno == EINTR);
            bool alone = r == 0;
            if (!alone)
                m_previous = kOtherProcessInstance;
            // Only a starter inside the gate holds it exclusively, and only for a moment; an
            // exclusive holder that stays is no instance of ours.
            if (!lock_or_say(m_lock_fd, LOCK_SH, base)) {
                m_previous = 0;
                close(m_lock_fd);
                m_lock_fd = -1;
            }
        }
    }
    close(gate);
}

TaskScope::~TaskScope()
{
    commit_profile_writes();   // the task's last writes, as when it would next have waited
    if (m_lock_fd >= 0)
        close(m_lock_fd);
    g_image = m_saved_image;
    g_instance = m_saved_instance;
}

int run_task(const ModuleImage& image, const std::string& command_tail, int show, bool find_previous)
{
    TaskScope task(image, find_previous);
    std::vector<char> tail(command_tail.begin(), command_tail.end());
    tail.push_back('\0');
    int result;
    {
        ModuleCallback guard("WinMain", Hnd{task.instance()}, Hnd{task.previous()}, Str{tail.data()}, show);
        result = image.entry(task.instance(), task.previous(), tail.data(), show);
    }
    return result & 0xFF;
}

void task_yields() { commit_profile_writes(); }

HINSTANCE current_instance() { return g_instance; }

const ModuleImage* current_module_image() { return g_image; }

HMODULE current_module() { return g_image ? make_handle(HandleKind::Module, 1) : 0; }

}  // namespace kernel
