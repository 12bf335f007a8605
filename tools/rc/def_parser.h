// Parser of module-definition files: the module's name, description, heap, stack, exports and the
// profile entries it declares secret.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct ExportDefinition {
    std::string name;
    uint16_t ordinal = 0;
    int line = 0;
};

struct ProfileSecretDefinition {
    std::string section;
    std::string key;
};

struct ModuleDefinition {
    std::string name;
    std::string description;
    std::string exe_type;
    uint16_t heap_size = 0;
    uint16_t stack_size = 0;
    std::vector<ExportDefinition> exports;   // in file order
    std::vector<ProfileSecretDefinition> profile_secrets;
};

ModuleDefinition parse_def(const std::string& text, const std::string& file_name);
ModuleDefinition parse_def_file(const std::string& path);

}  // namespace rc
