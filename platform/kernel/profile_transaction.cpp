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
    std::string problem;
    std::optional<ProfileTarget> target = profile_target(path, problem);
    if (!target) {
        base::report_once(problem);
        return false;
    }
    if (pending() && pending()->path != target->path)
        commit_profile_writes();
    if (!pending()) {
        ProfileTransaction t;
        t.path = target->path;
        t.file = LockedProfile::open(*target, problem);
        if (t.file)
            t.doc = IniDocument(t.file->take_bytes());
        else
            base::report_once(problem);
        pending() = std::move(t);
    }
    bool ok = pending()->file.has_value();
    if (ok && change(pending()->doc)) {
        pending()->changed = true;
        // A file past the read limit would read as the defaults from then on, and refuse
        // every later write: the handler's writes fail instead, all of them.
        if (pending()->doc.bytes().size() > kMaxProfileBytes) {
            base::report_once("not writing " + target->path + ": it would be larger than " +
                        std::to_string(kMaxProfileBytes >> 20) + " MiB, more than a profile is read to");
            pending()->file.reset();
            ok = false;
        }
    }
    if (!current_instance())
        ok = commit_profile_writes() && ok;
    return ok;
}

const IniDocument* pending_profile(const std::string& path)
{
    if (!pending() || !pending()->file)
        return nullptr;
    std::string ignored;
    std::optional<ProfileTarget> target = profile_target(path, ignored);
    return target && target->path == pending()->path ? &pending()->doc : nullptr;
}

bool commit_profile_writes()
{
    if (!pending())
        return true;
    ProfileTransaction t = std::move(*pending());
    pending().reset();
    if (!t.file || !t.changed)
        return t.file.has_value();
    std::string problem;
    if (t.file->replace(t.doc.bytes(), holds_profile_secret(t.doc), problem))
        return true;
    base::report_once(problem);
    return false;
}

}  // namespace kernel
