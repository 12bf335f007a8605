// A task's profile writes between two points where it yields form one transaction against
// other processes, as in Windows 3.1, where no other task could run in between: the first
// write takes the file's lock, later ones change the task's pending copy (which its reads
// see), and the file is replaced once, when the task next waits for a message or ends.
#pragma once

#include <functional>
#include <string>

#include "ini_document.h"

namespace kernel {

// Applies change to the file at path as this task sees it. false when the file cannot be
// written (said once on stderr); every later write to it then fails too until the task
// yields, so that a handler's writes land all together or not at all. Outside a task each
// write is a transaction of its own, committed before this returns.
bool update_profile_file(const std::string& path, const std::function<bool(IniDocument&)>& change);

// The task's pending copy of the file at path; nullptr when it has none.
const IniDocument* pending_profile(const std::string& path);

// Replaces the file the task has changed and lets its lock go. false when the replace failed
// (said once on stderr) or the transaction had failed; the file is then as it was.
bool commit_profile_writes();

}  // namespace kernel
