// KERNEL's state, all of it in one struct: the running task, procedure instances, far
// addresses, the pen extension, the Windows directory, the profile overrides and the open
// profile transaction, and the call guard's fault rules, open trace lines and secret ranges.
// The guard's own counters stay in api_call.h, which every call reads inline; a reset
// replaces both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "api_call_failable.h"
#include "ini_document.h"
#include "module_image.h"
#include "platform/api/penwin.h"
#include "platform/api/windef.h"
#include "platform/base/state_slot.h"
#include "profile_file.h"

namespace kernel {

struct TaskState {
    const ModuleImage* image = nullptr;   // the running task's module
    HINSTANCE instance = 0;
    uint16_t next_slot = 1;               // of the next task's instance handle
};

// Far addresses: data and code pointers share one numbering, from kFirstFar up.
struct FarTable {
    std::unordered_map<const void*, uint32_t> by_pointer;
    std::vector<const void*> pointers;   // index = value - kFirstFar
};

struct ProfileOverride {
    std::string file;
    std::string section;
    std::string key;
    std::string value;
};

struct ProfileTransaction {
    std::string path;                   // canonical: every name of the file finds it
    std::optional<LockedProfile> file;  // nullopt: the transaction failed
    IniDocument doc;
    bool changed = false;
};

struct ProfileState {
    std::string windir;           // empty: the default
    std::string default_windir;   // the default, as last worked out
    std::vector<ProfileOverride> overrides;
    // One file at a time: a task never waits for a lock while it holds another, so two tasks
    // can never wait for each other.
    std::optional<ProfileTransaction> open;
};

// Fault rules by id (a function's place in faults::kFailable), counted in the guard's calls.
struct FaultRule {
    unsigned nth = 0;   // 0: not armed
    bool every_after = false;
};

struct OpenCall {
    size_t index;   // absolute line number in the trace
    std::string head;
    std::string result;
    std::vector<std::pair<const char*, std::string>> outs;
};

struct CallState {
    FaultRule rules[faults::kFailableCount];
    std::vector<OpenCall> open;                               // calls still running, traced
    std::vector<std::pair<uintptr_t, uintptr_t>> secrets;     // [begin, end) of masked bytes
};

struct KernelState {
    TaskState task;
    std::map<FARPROC, size_t> proc_instances;   // live procedure instances per procedure
    FarTable far;
    REGISTERPENAPP pen_entry = nullptr;         // the pen extension, while installed
    ProfileState profile;
    CallState calls;
};

namespace detail {
extern base::StateSlot<KernelState> g_state;
}

inline KernelState& state() { return detail::g_state.get(); }

// A fresh state and cleared guard counters, for tests: no task, no overrides, no faults armed,
// the default Windows directory, and a fresh base under it (base::reset_for_tests). An open
// transaction is dropped unwritten.
void reset_for_tests();

}  // namespace kernel
