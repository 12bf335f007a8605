// Module functions: GetModuleHandle, GetModuleFileName, GetProcAddress, Make/FreeProcInstance.
#include "module.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <unistd.h>

#include "api_call.h"
#include "pen_extension.h"
#include "platform/api/penwin.h"
#include "platform/api/winkernel.h"
#include "platform/base/ansi.h"
#include "task.h"

namespace kernel {

namespace {
// Without real thunks a procedure instance is the procedure itself; the count per procedure
// is what lets a leak show.
std::map<FARPROC, size_t>& proc_instances()
{
    // A local static is built on first use, so the order in which source files initialise does not
    // matter. Every stored count is above zero, because FreeProcInstance erases an entry that
    // falls to 0.
    static std::map<FARPROC, size_t> counts;
    return counts;
}
}  // namespace

size_t live_proc_instances()
{
    size_t total = 0;
    for (const auto& [proc, count] : proc_instances())
        total += count;
    return total;
}

size_t live_proc_instances(FARPROC proc)
{
    // Uses find() because operator[] would insert a zero entry for a procedure that was merely
    // asked about.
    auto it = proc_instances().find(proc);
    return it == proc_instances().end() ? 0 : it->second;
}

bool is_current_module(HANDLE handle)
{
    // The test against 0 comes first so that a null handle matches nothing, even if the task's own
    // handles are 0.
    return handle != 0 && (handle == current_instance() || handle == current_module());
}

bool is_profile_secret(LPCSTR section, LPCSTR key)
{
    const ModuleImage* image = current_module_image();
    if (!image || !section || !key)
        return false;
    return std::any_of(image->profile_secrets.begin(), image->profile_secrets.end(), [&](const ProfileSecret& s) {
        return base::ansi_equal_nocase(section, s.section) && base::ansi_equal_nocase(key, s.key);
    });
}

}  // namespace kernel

HMODULE WINAPI GetModuleHandle(LPCSTR module_name)
{
    kernel::ApiCall call("GetModuleHandle", kernel::Str{module_name});
    const kernel::ModuleImage* image = kernel::current_module_image();
    if (!module_name || IS_INTRESOURCE(module_name) || !image)
        return call.ret_handle(static_cast<HMODULE>(0));
    // A file-name form ("NAME.EXE") names the same module as its base name.
    std::string_view wanted(module_name);
    if (size_t dot = wanted.rfind('.'); dot != std::string_view::npos)
        wanted = wanted.substr(0, dot);
    if (base::ansi_equal_nocase(wanted, image->name))
        return call.ret_handle(kernel::current_module());
    return call.ret_handle(static_cast<HMODULE>(0));
}

int WINAPI GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size)
{
    kernel::ApiCall call("GetModuleFileName", kernel::Hnd{instance}, kernel::Ptr{buffer}, size);
    if (!kernel::is_current_module(instance) || !buffer || size <= 0)
        return call.ret(0);
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n < 0)
        return call.ret(0);
    // size is at least 1 here, so size - 1 cannot wrap. readlink writes no terminator, hence the
    // explicit zero below. With size 5 and "/usr/bin/x" the buffer gets "/usr" and 4 is returned.
    size_t copy = std::min(static_cast<size_t>(n), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, path, copy);
    buffer[copy] = '\0';
    call.out("buffer", kernel::Str{buffer});
    return call.ret(static_cast<int>(copy));
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name)
{
    kernel::ApiCall call("GetProcAddress", kernel::Hnd{module}, kernel::Str{name});
    if (!name || call.fail())
        return call.ret(static_cast<FARPROC>(nullptr));
    if (module != 0 && module == kernel::pen_extension_module()) {
        if (!IS_INTRESOURCE(name) && base::ansi_equal_nocase(name, "RegisterPenApp"))
            return call.ret(reinterpret_cast<FARPROC>(kernel::pen_extension_entry()));
        return call.ret(static_cast<FARPROC>(nullptr));
    }
    const kernel::ModuleImage* image = kernel::current_module_image();
    if (!image || !kernel::is_current_module(module))
        return call.ret(static_cast<FARPROC>(nullptr));
    for (const kernel::ExportEntry& e : image->exports) {
        bool match = IS_INTRESOURCE(name) ? e.ordinal == reinterpret_cast<uintptr_t>(name)
                                          : base::ansi_equal_nocase(name, e.name);
        if (match)
            return call.ret(e.proc);
    }
    return call.ret(static_cast<FARPROC>(nullptr));
}

FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE instance)
{
    kernel::ApiCall call("MakeProcInstance", proc, kernel::Hnd{instance});
    if (call.fail() || !proc || instance == 0 || instance != kernel::current_instance())
        return call.ret(static_cast<FARPROC>(nullptr));
    // Two calls for the same procedure give the same pointer and a count of 2, so both need their
    // own FreeProcInstance.
    ++kernel::proc_instances()[proc];
    return call.ret(proc);
}

void WINAPI FreeProcInstance(FARPROC proc)
{
    kernel::ApiCall call("FreeProcInstance", proc);
    auto& counts = kernel::proc_instances();
    auto it = counts.find(proc);
    // A procedure with no live instance is ignored; the decrement runs only once the entry is
    // found, so a count cannot wrap below zero.
    if (it != counts.end() && --it->second == 0)
        counts.erase(it);
    call.ret_void();
}
