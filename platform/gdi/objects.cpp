// Object tables and the object calls common to every kind: stock objects, GetStockObject,
// DeleteObject, GetObject, and pens, brushes and fonts as stored descriptions.
#include "objects.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "platform/kernel/handle_table.h"
#include "state.h"

namespace gdi {

namespace {

using kernel::HandleKind;

// Keeps pens, brushes, fonts, bitmaps and regions in one handle table per kind and implements the
// calls that create, describe and delete them. The ObjectTables constructor fills in the stock
// objects first; application objects are added later to the same tables through the Create calls.
// A handle's kind picks the table, and a lookup there then tells whether the object still exists.
// Two fields guard deletion: stock marks objects that stay for good, and selections counts the
// holders that add_selection reports. Creation calls validate their input before storing anything,
// so a refused request leaves no table entry.
HBRUSH stock_brush(ObjectTables& t, UINT style, COLORREF colour)
{
    auto b = std::make_unique<BrushObject>();
    b->log = {style, colour, 0};
    b->stock = true;
    return t.brushes.add(std::move(b));
}

// Like the other stock helpers, it takes the tables as a parameter because it runs inside their
// constructor, when they are not yet ready to be reached through tables().
HPEN stock_pen(ObjectTables& t, UINT style, COLORREF colour)
{
    auto p = std::make_unique<PenObject>();
    p->log = {style, {1, 0}, colour};
    p->stock = true;
    return t.pens.add(std::move(p));
}

HFONT stock_font(ObjectTables& t, int16_t height, int16_t width, int16_t weight, BYTE charset, BYTE pitch,
                 const char* face)
{
    auto f = std::make_unique<FontObject>();
    f->log.lfHeight = height;
    f->log.lfWidth = width;
    f->log.lfWeight = weight;
    f->log.lfCharSet = charset;
    f->log.lfPitchAndFamily = pitch;
    // The log starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name keeps
    // its terminating zero.
    std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
    f->stock = true;
    return t.fonts.add(std::move(f));
}

ObjectTables& tables() { return state().objects; }

// The order of the tests matters: a stock object reports success even while it is selected, and
// only an unselected application object gets as far as the table.
template <class Obj>
bool delete_from(auto& table, HGDIOBJ h, Obj* obj)
{
    if (obj->stock)
        return true;   // deleting a stock object is harmless and does nothing
    if (obj->selections > 0)
        return false;  // still selected into a DC: the DC must not be left with a dead object
    return table.remove(h);
}

template <class T>
int copy_out(const T& value, int size, void* buffer)
{
    // A null buffer is a size query, answered before size is looked at.
    if (!buffer)
        return static_cast<int>(sizeof(T));
    // Has to come before the cast below, where a negative size would turn into a huge unsigned
    // one.
    if (size <= 0)
        return 0;
    // A short buffer gets a truncated copy: asking for 4 bytes of a larger structure copies the
    // first 4 and returns 4.
    size_t n = std::min(static_cast<size_t>(size), sizeof(T));
    std::memcpy(buffer, &value, n);
    return static_cast<int>(n);
}

HFONT add_font(const LOGFONT& lf)
{
    auto f = std::make_unique<FontObject>();
    f->log = lf;
    // The structure comes from the application and its name may fill the whole array, so the last
    // byte is forced to zero.
    f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return tables().fonts.add(std::move(f));
}

}  // namespace

ObjectTables::ObjectTables()
{
    // Every stock object has to be counted as it is added, because live_objects subtracts
    // stock_count from the table totals.
    auto add_stock = [&](int index, HGDIOBJ h) {
        stock[index] = h;
        ++stock_count;
    };
    add_stock(WHITE_BRUSH, stock_brush(*this, BS_SOLID, 0xFFFFFF));
    add_stock(LTGRAY_BRUSH, stock_brush(*this, BS_SOLID, 0xC0C0C0));
    add_stock(GRAY_BRUSH, stock_brush(*this, BS_SOLID, 0x808080));
    add_stock(DKGRAY_BRUSH, stock_brush(*this, BS_SOLID, 0x404040));
    add_stock(BLACK_BRUSH, stock_brush(*this, BS_SOLID, 0x000000));
    add_stock(NULL_BRUSH, stock_brush(*this, BS_NULL, 0));
    add_stock(WHITE_PEN, stock_pen(*this, PS_SOLID, 0xFFFFFF));
    add_stock(BLACK_PEN, stock_pen(*this, PS_SOLID, 0x000000));
    add_stock(NULL_PEN, stock_pen(*this, PS_NULL, 0));
    // The 3.1 display fonts by face name; the text renderer maps them to outline fonts.
    add_stock(OEM_FIXED_FONT, stock_font(*this, 12, 8, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"));
    add_stock(ANSI_FIXED_FONT, stock_font(*this, 12, 9, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"));
    add_stock(ANSI_VAR_FONT, stock_font(*this, 12, 5, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Helv"));
    add_stock(SYSTEM_FONT, stock_font(*this, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    add_stock(DEVICE_DEFAULT_FONT,
              stock_font(*this, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    add_stock(SYSTEM_FIXED_FONT,
              stock_font(*this, 15, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"));

    // This bitmap has no GetStockObject index, so its handle goes into default_bitmap and it is
    // counted by hand instead of through add_stock.
    auto bm = std::make_unique<BitmapObject>();
    bm->surface.resize(1, 1, 0);
    bm->bits_pixel = 1;
    bm->stock = true;
    default_bitmap = bitmaps.add(std::move(bm));
    ++stock_count;
}

PenObject* find_pen(HPEN pen) { return tables().pens.find(pen); }
BrushObject* find_brush(HBRUSH brush) { return tables().brushes.find(brush); }
FontObject* find_font_object(HFONT font) { return tables().fonts.find(font); }
BitmapObject* find_bitmap(HBITMAP bitmap) { return tables().bitmaps.find(bitmap); }
RegionObject* find_region(HRGN region) { return tables().regions.find(region); }

// The result points into the stored object, so it must not be used after the font is deleted.
const LOGFONT* find_font(HFONT font)
{
    FontObject* f = find_font_object(font);
    return f ? &f->log : nullptr;
}

HGDIOBJ stock_object(int index)
{
    // The index comes straight from GetStockObject's caller and is checked before it reaches the
    // array.
    if (index < 0 || index > SYSTEM_FIXED_FONT)
        return 0;
    return tables().stock[index];
}

HBITMAP stock_bitmap() { return tables().default_bitmap; }

// Stale handles and kinds without a count, such as regions, are ignored. Each +1 needs a matching
// -1 later: a missing one leaves delete_from refusing the object for good.
void add_selection(HGDIOBJ obj, int delta)
{
    int* count = nullptr;
    switch (kernel::handle_kind(obj)) {
    case HandleKind::Pen: if (auto* o = find_pen(obj)) count = &o->selections; break;
    case HandleKind::Brush: if (auto* o = find_brush(obj)) count = &o->selections; break;
    case HandleKind::Font: if (auto* o = find_font_object(obj)) count = &o->selections; break;
    case HandleKind::Bitmap: if (auto* o = find_bitmap(obj)) count = &o->selections; break;
    default: break;
    }
    // Clamped at zero, so one deselect too many cannot go negative and cancel out a later
    // selection.
    if (count)
        *count = std::max(0, *count + delta);
}

size_t live_objects()
{
    ObjectTables& t = tables();
    size_t all = t.pens.live_count() + t.brushes.live_count() + t.fonts.live_count() + t.bitmaps.live_count() +
                 t.regions.live_count();
    // Stock objects share the tables and DeleteObject does not remove them, so the subtraction
    // leaves just the application's objects.
    return all - t.stock_count;
}

// The region and bitmap tables are filled by their own files through these.
HRGN add_region(Region r) { return tables().regions.add(std::make_unique<RegionObject>(RegionObject{std::move(r)})); }
HBITMAP add_bitmap(std::unique_ptr<BitmapObject> bm) { return tables().bitmaps.add(std::move(bm)); }

}  // namespace gdi

using gdi::tables;

HGDIOBJ WINAPI GetStockObject(int index)
{
    kernel::ApiCall call("GetStockObject", index);
    if (call.fail())
        return call.ret_handle(HGDIOBJ{0});
    return call.ret_handle(gdi::stock_object(index));
}

// The handle's kind alone does not prove the object is alive, hence the find before delete_from
// reads its fields. A stale handle or an unknown kind leaves ok false.
BOOL WINAPI DeleteObject(HGDIOBJ obj)
{
    kernel::ApiCall call("DeleteObject", kernel::Hnd{obj});
    if (call.fail())
        return call.ret(FALSE);
    auto& t = tables();
    bool ok = false;
    switch (kernel::handle_kind(obj)) {
    case kernel::HandleKind::Pen: if (auto* o = t.pens.find(obj)) ok = gdi::delete_from(t.pens, obj, o); break;
    case kernel::HandleKind::Brush: if (auto* o = t.brushes.find(obj)) ok = gdi::delete_from(t.brushes, obj, o); break;
    case kernel::HandleKind::Font: if (auto* o = t.fonts.find(obj)) ok = gdi::delete_from(t.fonts, obj, o); break;
    case kernel::HandleKind::Bitmap: if (auto* o = t.bitmaps.find(obj)) ok = gdi::delete_from(t.bitmaps, obj, o); break;
    // Regions carry neither a stock flag nor a selection count, so they are removed directly.
    case kernel::HandleKind::Region: ok = t.regions.remove(obj); break;
    default: break;
    }
    return call.ret(ok ? TRUE : FALSE);
}

// Returns the number of bytes copied, the full structure size for a null buffer, or 0 for a handle
// that finds nothing. Regions have no case here and give 0.
int WINAPI GetObject(HGDIOBJ obj, int size, void* buffer)
{
    kernel::ApiCall call("GetObject", kernel::Hnd{obj}, size, kernel::Ptr{buffer});
    if (call.fail())
        return call.ret(0);
    switch (kernel::handle_kind(obj)) {
    case kernel::HandleKind::Pen:
        if (auto* o = gdi::find_pen(obj))
            return call.ret(gdi::copy_out(o->log, size, buffer));
        break;
    case kernel::HandleKind::Brush:
        if (auto* o = gdi::find_brush(obj))
            return call.ret(gdi::copy_out(o->log, size, buffer));
        break;
    case kernel::HandleKind::Font:
        if (auto* o = gdi::find_font_object(obj))
            return call.ret(gdi::copy_out(o->log, size, buffer));
        break;
    case kernel::HandleKind::Bitmap:
        if (auto* o = gdi::find_bitmap(obj)) {
            // Bitmaps store no BITMAP, so one is built from the surface. It describes the format
            // asked for at creation, not the XRGB pixels held in memory.
            BITMAP bm{};
            bm.bmWidth = static_cast<int16_t>(o->surface.width());
            bm.bmHeight = static_cast<int16_t>(o->surface.height());
            bm.bmPlanes = 1;
            bm.bmBitsPixel = static_cast<BYTE>(o->bits_pixel);
            int bits_row = o->surface.width() * o->bits_pixel;
            // Rounds the bits up to whole 16-bit words, then counts two bytes for each: 10 pixels
            // at 1 bit give 25 / 16 = 1 word, 2 bytes; 17 pixels give 2 words, 4 bytes.
            bm.bmWidthBytes = static_cast<int16_t>((bits_row + 15) / 16 * 2);   // rows are word-aligned
            return call.ret(gdi::copy_out(bm, size, buffer));
        }
        break;
    default: break;
    }
    return call.ret(0);
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour)
{
    kernel::ApiCall call("CreatePen", style, width, kernel::Hex{colour});
    if (call.fail() || style < 0 || style > static_cast<int>(PS_INSIDEFRAME))
        return call.ret_handle(HPEN{0});
    auto p = std::make_unique<gdi::PenObject>();
    // The mask keeps the three colour bytes and drops the top one, so 0x020000FF is stored as
    // 0x0000FF. The width's y is unused and set to 0.
    p->log = {static_cast<UINT>(style), {static_cast<int16_t>(width), 0}, colour & 0xFFFFFF};
    return call.ret_handle(tables().pens.add(std::move(p)));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* pen)
{
    kernel::ApiCall call("CreatePenIndirect", kernel::Ptr{pen});
    if (call.fail() || !pen || pen->lopnStyle > PS_INSIDEFRAME)
        return call.ret_handle(HPEN{0});
    auto p = std::make_unique<gdi::PenObject>();
    // The caller's structure is copied and the colour masked in the copy, so the input stays
    // untouched.
    p->log = *pen;
    p->log.lopnColor &= 0xFFFFFF;
    return call.ret_handle(tables().pens.add(std::move(p)));
}

namespace {
// Shared by the three brush calls, which leave style and hatch checks to it. It clears the fields
// a style does not use, so GetObject reports 0 for them, and returns 0 for a style it cannot
// store.
HBRUSH make_brush(const LOGBRUSH& lb)
{
    LOGBRUSH b = lb;
    switch (b.lbStyle) {
    case BS_SOLID:
        b.lbHatch = 0;
        break;
    case BS_NULL:
        b.lbColor = 0;   // colour and hatch mean nothing for a hollow brush
        b.lbHatch = 0;
        break;
    case BS_HATCHED:
        if (b.lbHatch < HS_HORIZONTAL || b.lbHatch > HS_DIAGCROSS)
            return 0;
        break;
    case BS_PATTERN:
        kernel::fixme("CreateBrushIndirect: pattern brushes (BS_PATTERN) not supported");
        return 0;
    default:
        return 0;   // no such style
    }
    b.lbColor &= 0xFFFFFF;
    auto o = std::make_unique<gdi::BrushObject>();
    o->log = b;
    return tables().brushes.add(std::move(o));
}
}  // namespace

HBRUSH WINAPI CreateSolidBrush(COLORREF colour)
{
    kernel::ApiCall call("CreateSolidBrush", kernel::Hex{colour});
    if (call.fail())
        return call.ret_handle(HBRUSH{0});
    return call.ret_handle(make_brush({BS_SOLID, colour, 0}));
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF colour)
{
    kernel::ApiCall call("CreateHatchBrush", hatch, kernel::Hex{colour});
    if (call.fail())
        return call.ret_handle(HBRUSH{0});
    return call.ret_handle(make_brush({BS_HATCHED, colour, static_cast<int16_t>(hatch)}));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush)
{
    kernel::ApiCall call("CreateBrushIndirect", kernel::Ptr{brush});
    if (call.fail() || !brush)
        return call.ret_handle(HBRUSH{0});
    return call.ret_handle(make_brush(*brush));
}

HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                        BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision,
                        BYTE quality, BYTE pitch_and_family, LPCSTR face)
{
    kernel::ApiCall call("CreateFont", height, width, escapement, orientation, weight, italic, underline,
                         strike_out, charset, out_precision, clip_precision, quality, pitch_and_family,
                         kernel::Str{face});
    if (call.fail())
        return call.ret_handle(HFONT{0});
    // Zeroed first, so a null face leaves an empty name and a long one, cut by the copy below,
    // still ends in a zero.
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWidth = static_cast<int16_t>(width);
    lf.lfEscapement = static_cast<int16_t>(escapement);
    lf.lfOrientation = static_cast<int16_t>(orientation);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strike_out;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = out_precision;
    lf.lfClipPrecision = clip_precision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitch_and_family;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return call.ret_handle(gdi::add_font(lf));
}

HFONT WINAPI CreateFontIndirect(const LOGFONT* font)
{
    kernel::ApiCall call("CreateFontIndirect", kernel::Ptr{font});
    if (call.fail() || !font)
        return call.ret_handle(HFONT{0});
    return call.ret_handle(gdi::add_font(*font));
}
