// Task start: the instance handle, the previous-instance lock and the call of the entry point.
#include "task.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "api_call.h"
#include "handle_table.h"
#include "profile.h"

namespace kernel {

namespace {

const ModuleImage* g_image = nullptr;
HINSTANCE g_instance = 0;
uint16_t g_next_slot = 1;

// Handed to a second instance: nonzero and of the instance kind, but naming nothing in this
// process (the first instance lives in another one).
constexpr HINSTANCE kOtherProcessInstance = make_handle(HandleKind::Instance, 0x0FFF);

int lock_retrying(int fd, int op)
{
    int r;
    do
        r = flock(fd, op);
    while (r != 0 && errno == EINTR);
    return r;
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
    int gate = open((base + ".gate").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (gate < 0)
        return;
    if (lock_retrying(gate, LOCK_EX) == 0) {
        m_lock_fd = open(base.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lock_fd >= 0) {
            bool alone = lock_retrying(m_lock_fd, LOCK_EX | LOCK_NB) == 0;
            if (!alone)
                m_previous = kOtherProcessInstance;
            lock_retrying(m_lock_fd, LOCK_SH);
        }
    }
    close(gate);
}

TaskScope::~TaskScope()
{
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

HINSTANCE current_instance() { return g_instance; }

const ModuleImage* current_module_image() { return g_image; }

HMODULE current_module() { return g_image ? make_handle(HandleKind::Module, 1) : 0; }

}  // namespace kernel
