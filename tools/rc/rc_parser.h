// Parser of resource scripts: string tables, dialog templates and icon statements.
#pragma once

#include <string>
#include <vector>

#include "lexer.h"
#include "platform/kernel/module_image.h"

namespace rc {

struct IconStatement {
    kernel::ResourceName name;
    std::string path;   // the .ico file, resolved against the script's folder
    std::string file;   // where the statement stands
    int line = 0;
};

struct ResourceScript {
    std::vector<kernel::StringResource> strings;   // in id order
    std::vector<kernel::DialogTemplate> dialogs;   // in script order
    std::vector<IconStatement> icons;
};

ResourceScript parse_rc(const std::vector<Token>& tokens);
ResourceScript parse_rc_file(const std::string& path);

}  // namespace rc
