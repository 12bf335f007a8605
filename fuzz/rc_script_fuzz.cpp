// Resource scripts: any text compiles or fails with one FILE:LINE error, whatever its macros,
// conditionals and includes ask for.
#include <string>

#include "diagnostics.h"
#include "fuzz/fuzz_input.h"
#include "lexer.h"
#include "rc_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        rc::parse_rc(rc::tokenize_text(text, "f.rc"));
    } catch (const rc::Error& e) {
        if (e.line() < 0 || std::string(e.what()).find(':') == std::string::npos)
            fuzz::fail("an error without its place");
    }
    return 0;
}
