// The task's open profile transaction: one file, its lock and the pending text.
#include "profile_transaction.h"

#include <optional>

#include "platform/base/diagnostics.h"
#include "profile.h"
#include "profile_file.h"
#include "state.h"
#include "task.h"

namespace kernel {

namespace {
std::optional<ProfileTransaction>& pending() { return state().profile.open; }
}  // namespace

bool update_profile_file(const std::string& path, const std::function<bool(IniDocument&)>& change)
{
    const base::Result<ProfileTarget> target = profile_target(path);
    if (!target) {
        base::report_once(target.error().message);
        return false;
    }
    // The commit leaves pending() empty, so the test below opens a transaction for the new file.
    if (pending() && pending()->path != target->path)
        commit_profile_writes();
    if (!pending()) {
        ProfileTransaction t;
        t.path = target->path;
        if (base::Result<LockedProfile> opened = LockedProfile::open(*target)) {
            t.file = std::move(*opened);
            t.doc = IniDocument(t.file->take_bytes());
        } else {
            base::report_once(opened.error().message);
        }
        // A failed open is stored too, with no file: later writes to this path then fail at once
        // instead of trying for the lock again.
        pending() = std::move(t);
    }
    bool ok = pending()->file.has_value();
    // When change returns false nothing is marked, so the commit lets the lock go without
    // rewriting the file, and the call still succeeds.
    if (ok && change(pending()->doc)) {
        pending()->changed = true;
        // A file past the read limit would read as the defaults from then on, and refuse
        // every later write: the handler's writes fail instead, all of them.
        if (pending()->doc.bytes().size() > kMaxProfileBytes) {
            base::report_once("not writing " + target->path + ": it would be larger than " +
                        std::to_string(kMaxProfileBytes >> 20) + " MiB, more than a profile is read to");
            // Lets the lock go and marks the transaction failed; pending_profile() no longer shows
            // the oversized text.
            pending()->file.reset();
            ok = false;
        }
    }
    // The commit stands first in the &&: a failed transaction must be cleared too, or it would
    // outlive this call and fail the next write to the file.
    if (!current_instance())
        ok = commit_profile_writes() && ok;
    return ok;
}

const IniDocument* pending_profile(const std::string& path)
{
    if (!pending() || !pending()->file)
        return nullptr;
    const base::Result<ProfileTarget> target = profile_target(path);
    return target && target->path == pending()->path ? &pending()->doc : nullptr;
}

bool commit_profile_writes()
{
    if (!pending())
        return true;
    // A moved-from optional still holds a value, hence the reset; t keeps the lock until the
    // replace is done.
    ProfileTransaction t = std::move(*pending());
    pending().reset();
    if (!t.file || !t.changed)
        return t.file.has_value();
    const base::Result<void> replaced = t.file->replace(t.doc.bytes(), holds_profile_secret(t.doc));
    if (!replaced)
        base::report_once(replaced.error().message);
    return bool(replaced);
}

}  // namespace kernel
