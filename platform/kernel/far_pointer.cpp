// Far addresses: 32-bit stand-ins for native pointers carried in LPARAMs and LONGs.
#include "platform/api/windef.h"
#include "state.h"

namespace {

// Data and code pointers share one numbering; values start high so that a small integer
// that was never a pointer does not map to one by accident.
constexpr uint32_t kFirstFar = 0x7E000001;

kernel::FarTable& table() { return kernel::state().far; }

LONG far_from(const void* p)
{
    if (!p)
        return 0;
    kernel::FarTable& t = table();
    auto [it, added] = t.by_pointer.try_emplace(p, 0u);
    if (added) {
        it->second = kFirstFar + static_cast<uint32_t>(t.pointers.size());
        t.pointers.push_back(p);
    }
    return static_cast<LONG>(it->second);
}

const void* pointer_from(LONG far_address)
{
    uint32_t v = static_cast<uint32_t>(far_address);
    kernel::FarTable& t = table();
    if (v < kFirstFar || v - kFirstFar >= t.pointers.size())
        return nullptr;
    return t.pointers[v - kFirstFar];
}

}  // namespace

LONG WINAPI FarFromPtr(const void* p) { return far_from(p); }

void* WINAPI PtrFromFar(LONG far_address) { return const_cast<void*>(pointer_from(far_address)); }

LONG WINAPI FarFromProc(FARPROC proc) { return far_from(reinterpret_cast<const void*>(proc)); }

FARPROC WINAPI ProcFromFar(LONG far_address)
{
    return reinterpret_cast<FARPROC>(const_cast<void*>(pointer_from(far_address)));
}
