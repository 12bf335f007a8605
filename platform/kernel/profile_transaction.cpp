// The task's open profile transaction: one file, its lock and the pending text.
#include "profile_transaction.h"

#include <optional>

#include "platform/base/diagnostics.h"
#include "profile.h"
#include "profile_file.h"
#include "task.h"

namespace kernel {

namespace {

struct Transaction {
    std::string path;                   // canonical: every name of the file finds it
    std::optional<LockedProfile> file;  // nullopt: the transaction failed
    IniDocument doc;
    bool changed = false;
};

// One file at a time: a task never waits for a lock while it holds another, so two tasks can
// never wait for each other.
std::optional<Transaction> g_open;

}  // namespace

bool update_profile_file(const std::string& path, const std::function<bool(IniDocument&)>& change)
{
    std::string problem;
    std::optional<ProfileTarget> target = profile_target(path, problem);
    if (!target) {
        base::report_once(problem);
        return false;
    }
    if (g_open && g_open->path != target->path)
        commit_profile_writes();
    if (!g_open) {
        Transaction t;
        t.path = target->path;
        t.file = LockedProfile::open(*target, problem);
        if (t.file)
            t.doc = IniDocument(t.file->take_bytes());
        else
            base::report_once(problem);
        g_open = std::move(t);
    }
    bool ok = g_open->file.has_value();
    if (ok && change(g_open->doc))
        g_open->changed = true;
    if (!current_instance())
        ok = commit_profile_writes() && ok;
    return ok;
}

const IniDocument* pending_profile(const std::string& path)
{
    if (!g_open || !g_open->file)
        return nullptr;
    std::string ignored;
    std::optional<ProfileTarget> target = profile_target(path, ignored);
    return target && target->path == g_open->path ? &g_open->doc : nullptr;
}

bool commit_profile_writes()
{
    if (!g_open)
        return true;
    Transaction t = std::move(*g_open);
    g_open.reset();
    if (!t.file || !t.changed)
        return t.file.has_value();
    std::string problem;
    if (t.file->replace(t.doc.bytes(), holds_profile_secret(t.doc), problem))
        return true;
    base::report_once(problem);
    return false;
}

}  // namespace kernel
