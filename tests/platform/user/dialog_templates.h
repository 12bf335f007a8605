// Dialog templates made in code: a dialog of test controls without a resource file. Free of the
// test framework, so the fuzz targets build their dialogs with it too.
#pragma once

#include <utility>
#include <vector>

#include "platform/api/windows.h"
#include "platform/kernel/module_image.h"

namespace dialog_test {

using Item = kernel::DialogItemTemplate;

inline Item label(const char* text, int16_t x, int16_t y, int16_t cx = 60, int16_t id = -1, uint32_t extra = 0)
{
    return {x, y, cx, 8, id, WS_CHILD | WS_VISIBLE | SS_LEFT | extra, 0, "STATIC", text};
}
inline Item edit(int16_t id, int16_t x, int16_t y, int16_t cx = 40, uint32_t extra = 0)
{
    return {x, y, cx, 12, id, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | extra, 0, "EDIT", ""};
}
inline Item button(const char* text, int16_t id, int16_t x, int16_t y, uint32_t kind = BS_PUSHBUTTON, uint32_t extra = 0)
{
    return {x, y, 48, 14, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind | extra, 0, "BUTTON", text};
}

inline kernel::DialogTemplate dialog(uint16_t id, std::vector<Item> items, uint32_t extra_style = WS_VISIBLE)
{
    kernel::DialogTemplate t;
    t.name.id = id;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extra_style;
    t.x = 8;
    t.y = 16;
    t.cx = 184;
    t.cy = 100;
    t.caption = "Test";
    t.point_size = 8;
    t.font_name = "Arial";
    t.items = std::move(items);
    return t;
}

}  // namespace dialog_test
