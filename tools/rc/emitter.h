// C++ source that defines tessaring_module_image() from the parsed definition and script.
#pragma once

#include <string>
#include <vector>

#include "def_parser.h"
#include "platform/kernel/module_image.h"
#include "rc_parser.h"

namespace rc {

struct EmitInput {
    const ModuleDefinition* def;
    const ResourceScript* script;
    std::vector<kernel::IconResource> icons;   // decoded, in script order
    std::string exports_header;                // as written in the #include
    std::string def_path, rc_path;             // named in the generated file's first line
};

std::string emit_module_image(const EmitInput& in);

// A C++ string literal holding exactly these bytes.
std::string cpp_literal(const std::string& bytes);

}  // namespace rc
