// Icon files (.ico) to ARGB images: BMP-in-ICO at 1, 4, 8, 24 and 32 bits per pixel with AND mask.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/module_image.h"

namespace rc {

// Every image of the file, in file order. A file that is not a well-formed icon throws an Error
// at the script line that names it (file, line), its message naming ico_path.
std::vector<kernel::IconImage> decode_ico(const std::string& bytes, const std::string& ico_path,
                                          const std::string& file, int line);

}  // namespace rc
