// The platform's own 32x32 pictures for the standard icons.
#pragma once

#include <optional>

#include "icons.h"

namespace user {

// The picture of IDI_APPLICATION_ID ... IDI_ASTERISK_ID; nothing for another id.
std::optional<IconObject> paint_standard_icon(WORD id);

}  // namespace user
