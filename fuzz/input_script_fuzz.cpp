// Input scripts: any text gives events in time order or one error naming its line, never both.
#include <string>

#include "fuzz/fuzz_input.h"
#include "launcher/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const launcher::ScriptResult r = launcher::parse_input_script(text, "in");
    if (!r.error.empty()) {
        if (!r.events.empty())
            fuzz::fail("events beside an error");
        if (r.error.rfind("in:", 0) != 0)
            fuzz::fail("an error that names no line");
        return 0;
    }
    if (r.events.size() > launcher::kMaxInputEvents)
        fuzz::fail("more events than the cap");
    for (size_t i = 1; i < r.events.size(); ++i)
        if (r.events[i].time_ms < r.events[i - 1].time_ms)
            fuzz::fail("events out of time order");
    return 0;
}
