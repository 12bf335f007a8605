// The platform's own 32x32 pictures for the standard icons.
#pragma once

#include <optional>

#include "icons.h"
#include "platform/api/wingdi.h"

namespace user {

// What an icon draws in the large bold sans, at that cell height. The browser build has only the
// sizes the font baker takes from kIconTexts, so every icon's text is listed there.
struct IconText {
    int cell;
    const char* text;
};
constexpr IconText kStopText{11, "STOP"};
constexpr IconText kExclamationText{26, "!"};
constexpr IconText kQuestionText{28, "?"};
constexpr IconText kInformationText{28, "i"};
constexpr IconText kIconTexts[] = {kStopText, kExclamationText, kQuestionText, kInformationText};
LOGFONT icon_glyph_font(int cell);

// The picture of IDI_APPLICATION_ID ... IDI_ASTERISK_ID; nothing for another id.
std::optional<IconObject> paint_standard_icon(WORD id);

}  // namespace user
