// Icons and cursors behind HICON and HCURSOR: the platform's standard pictures and the
// module's icon resources.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/api/windef.h"

namespace kernel {
struct IconResource;
}

namespace user {

constexpr int kIconSize = 32;

struct IconObject {
    int width = kIconSize;
    int height = kIconSize;
    std::vector<uint32_t> argb;   // 0xAARRGGBB, row 0 at the top; alpha below 0x80 is see-through
    bool shared = false;          // a standard or module icon: LoadIcon hands out the same handle
};

struct CursorObject {
    uint16_t id = 0;              // IDC_ARROW_ID ...
};

IconObject* find_icon(HICON icon);
CursorObject* find_cursor(HCURSOR cursor);

// The standard icon of that IDI_*_ID, made on first use; 0 for an unknown id.
HICON standard_icon(WORD id);

// The handle of a module icon resource, made on first use and shared after.
HICON module_icon(const kernel::IconResource& resource);
HICON add_icon(IconObject icon);   // 0 when the table is full
bool remove_icon(HICON icon);
// The handle of the standard cursor IDC_*_ID, the same on every call; 0 for an unknown id.
HCURSOR standard_cursor(WORD id);

// Icons and cursors the module made and not yet destroyed (shared ones not counted).
size_t live_icons();

}  // namespace user
