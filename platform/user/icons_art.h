// The platform's own 32x32 pictures for the standard icons.
#pragma once

#include <optional>

#include "icons.h"
#include "platform/api/wingdi.h"

namespace user {

// The large bold sans the icons' characters are drawn in, at each cell height they use.
constexpr int kIconGlyphCells[] = {24, 30};
LOGFONT icon_glyph_font(int cell);

// The picture of IDI_APPLICATION_ID ... IDI_ASTERISK_ID; nothing for another id.
std::optional<IconObject> paint_standard_icon(WORD id);

}  // namespace user
