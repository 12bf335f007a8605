// Module definitions: any text parses or fails with one FILE:LINE error.
#include <string>

#include "def_parser.h"
#include "diagnostics.h"
#include "fuzz/fuzz_input.h"

// Parses the input as a definition file under a fixed name and checks the exports of a success or
// the start of the error's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built with its size, so zero bytes in the input reach the parser too.
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const rc::ModuleDefinition def = rc::parse_def(text, "f.def");
        for (const rc::ExportDefinition& e : def.exports)
            if (e.name.empty())
                fuzz::fail("an export without a name");
    } catch (const rc::Error& e) {
        if (std::string(e.what()).rfind("f.def:", 0) != 0)
            fuzz::fail("an error that names another file");
    }
    return 0;
}
