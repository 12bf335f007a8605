// Icons and cursors: the tables behind HICON and HCURSOR, the standard icons, module icons.
#include "icons.h"

#include <cstdlib>

#include "platform/api/winuser.h"
#include "platform/kernel/module_image.h"
#include "icons_art.h"
#include "state.h"

namespace user {

namespace {

// Owns the lookup and creation of icons and cursors, whose tables live in state().icons. Standard
// and module icons are made on first request, marked shared and remembered in a map, so a repeated
// load returns the same handle. Icons added through add_icon directly keep the flag their maker
// gave them, and live_icons counts those not shared.
kernel::HandleTable<IconObject, kernel::HandleKind::Icon>& icons() { return state().icons.icons; }
kernel::HandleTable<CursorObject, kernel::HandleKind::Cursor>& cursors() { return state().icons.cursors; }
std::map<WORD, HICON>& standard_icons() { return state().icons.standard; }

}  // namespace

IconObject* find_icon(HICON icon) { return icons().find(icon); }
CursorObject* find_cursor(HCURSOR cursor) { return cursors().find(cursor); }

HICON standard_icon(WORD id)
{
    auto it = standard_icons().find(id);
    if (it != standard_icons().end())
        return it->second;
    std::optional<IconObject> art = paint_standard_icon(id);
    if (!art)
        return 0;
    // A failed insertion gives 0 and is not remembered, so a later call tries again.
    const HICON icon = icons().emplace(std::move(*art));
    if (icon)
        standard_icons()[id] = icon;
    return icon;
}

size_t live_icons()
{
    size_t n = 0;
    icons().for_each([&](uint16_t, const IconObject& o) { n += o.shared ? 0 : 1; });
    return n;
}

HICON module_icon(const kernel::IconResource& resource)
{
    // The key is the resource's address, so the same resource object must be passed to get the
    // same handle. A remembered handle that is no longer live is replaced.
    std::map<const kernel::IconResource*, HICON>& loaded = state().icons.from_module;
    if (auto it = loaded.find(&resource); it != loaded.end() && find_icon(it->second))
        return it->second;
    // The 32x32 image, else the one nearest in size (the larger of two as near), scaled to 32x32 by nearest pixels.
    const kernel::IconImage* best = nullptr;
    for (const kernel::IconImage& img : resource.images) {
        // Images with no area or too few pixels are passed over; the copy below relies on width
        // times height pixels being there.
        if (img.width <= 0 || img.height <= 0 || img.argb.size() < size_t(img.width) * size_t(img.height))
            continue;
        // The score adds both differences from 32: 16x16 and 48x48 both score 32, and the wider
        // 48x48 wins.
        auto score = [](const kernel::IconImage& i) { return std::abs(i.width - kIconSize) + std::abs(i.height - kIconSize); };
        if (!best || score(img) < score(*best) || (score(img) == score(*best) && img.width > best->width))
            best = &img;
    }
    if (!best)
        return 0;
    IconObject icon;
    icon.shared = true;
    icon.argb.resize(kIconSize * kIconSize);
    // Integer division picks the source pixel: from a 16x16 image, x = 31 reads column 15 and each
    // source pixel fills a 2x2 block.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            icon.argb[static_cast<size_t>(y * kIconSize + x)] =
                best->argb[static_cast<size_t>((y * best->height / kIconSize) * best->width + x * best->width / kIconSize)];
    const HICON h = add_icon(std::move(icon));
    if (h)
        loaded[&resource] = h;
    return h;
}

HICON add_icon(IconObject icon) { return icons().emplace(std::move(icon)); }
bool remove_icon(HICON icon) { return icons().remove(icon); }

HCURSOR standard_cursor(WORD id)
{
    if (id < IDC_ARROW_ID || id > IDC_CROSS_ID)
        return 0;
    HCURSOR& h = state().icons.standard_cursors[id];
    // A first use and a handle no longer live both fail this lookup, and the new handle is stored
    // through the reference.
    if (!find_cursor(h))
        h = cursors().emplace(CursorObject{id});
    return h;
}

}  // namespace user
