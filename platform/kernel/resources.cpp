// Resources of the running module: LoadString, FindResource and the lookups USER builds on.
#include "resources.h"

#include <cstring>

#include "api_call.h"
#include "handle_table.h"
#include "module.h"
#include "platform/api/winkernel.h"
#include "platform/api/winuser.h"
#include "platform/base/ansi.h"
#include "task.h"

namespace kernel {

namespace {

// A resource goes by its id when that is nonzero, otherwise by its text; id 0 therefore never
// matches a number.
bool name_matches(const ResourceName& resource, LPCSTR name)
{
    // Must come before any read through name: here the pointer value is the id itself, not an
    // address.
    if (IS_INTRESOURCE(name))
        return resource.id != 0 && resource.id == reinterpret_cast<uintptr_t>(name);
    if (name[0] == '#') {
        // "#100" is the text form of id 100.
        char* end = nullptr;
        unsigned long id = std::strtoul(name + 1, &end, 10);
        // Refuses "#" alone, trailing characters ("#12x") and ids past 16 bits ("#70000"). A name
        // starting with '#' is never compared as text.
        return name[1] && *end == '\0' && id != 0 && id <= 0xFFFF && resource.id == id;
    }
    return resource.id == 0 && base::ansi_equal_nocase(resource.text, name);
}

// The first match wins. The result points into items, which lets FindResource turn it back into an
// index.
template <class T>
const T* find_in(std::span<const T> items, LPCSTR name)
{
    if (!name)
        return nullptr;
    for (const T& item : items)
        if (name_matches(item.name, name))
            return &item;
    return nullptr;
}

// HRSRC: the resource kind in the slot's top two bits, its index below.
enum class Kind : uint16_t { Dialog = 1, Icon = 2, StringBlock = 3 };
HRSRC resource_handle(Kind kind, size_t index)
{
    // The index is stored plus one in ten bits: dialog 0 gives 0x401, and 0x3FE is the last index
    // that fits. With 0x3FF the sum would be 0x400 and run into the kind bits.
    if (index >= 0x3FF)
        return 0;
    return make_handle(HandleKind::Resource, static_cast<uint16_t>((static_cast<uint16_t>(kind) << 10) | (index + 1)));
}

}  // namespace

const DialogTemplate* find_dialog(HINSTANCE instance, LPCSTR name)
{
    const ModuleImage* image = current_module_image();
    if (!image || !is_current_module(instance))
        return nullptr;
    return find_in(image->dialogs, name);
}

const IconResource* find_icon(HINSTANCE instance, LPCSTR name)
{
    const ModuleImage* image = current_module_image();
    if (!image || !is_current_module(instance))
        return nullptr;
    return find_in(image->icons, name);
}

const StringResource* find_string(HINSTANCE instance, UINT id)
{
    const ModuleImage* image = current_module_image();
    if (!image || !is_current_module(instance))
        return nullptr;
    for (const StringResource& s : image->strings)
        if (s.id == id)
            return &s;
    return nullptr;
}

}  // namespace kernel

int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    kernel::ApiCall call("LoadString", kernel::Hnd{instance}, id, kernel::Ptr{buffer}, size);
    // Without room for even the terminator nothing is written; this also keeps size - 1 below from
    // wrapping around.
    if (!buffer || size <= 0)
        return call.ret(0);
    const kernel::StringResource* s = call.fail() ? nullptr : kernel::find_string(instance, id);
    if (!s) {
        // A caller that ignores the 0 still finds an empty, terminated text.
        buffer[0] = '\0';
        return call.ret(0);
    }
    // Cuts the text to leave room for the terminator: ten characters into a buffer of 5 copy 4,
    // and 4 is returned. A size of 1 yields an empty text.
    size_t n = std::min(s->text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, s->text.data(), n);
    buffer[n] = '\0';
    call.out("buffer", kernel::StrN{buffer, static_cast<int>(n)});
    return call.ret(static_cast<int>(n));
}

HRSRC WINAPI FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    kernel::ApiCall call("FindResource", kernel::Hnd{instance}, kernel::Str{name}, kernel::Str{type});
    const kernel::ModuleImage* image = kernel::current_module_image();
    // Only numeric types are looked up; one given as text, even "#5", finds nothing.
    if (!image || !kernel::is_current_module(instance) || !name || !type || !IS_INTRESOURCE(type))
        return call.ret_handle(static_cast<HRSRC>(0));
    auto type_id = static_cast<WORD>(reinterpret_cast<uintptr_t>(type));
    if (type_id == RT_DIALOG_ID) {
        // find_dialog searches this same image, so subtracting the start of its list gives the
        // index.
        if (const auto* d = kernel::find_dialog(instance, name))
            return call.ret_handle(kernel::resource_handle(kernel::Kind::Dialog, static_cast<size_t>(d - image->dialogs.data())));
    } else if (type_id == RT_GROUP_ICON_ID || type_id == RT_ICON_ID) {
        // Both icon types search the one icon list, so a name gives the same handle under either.
        if (const auto* i = kernel::find_icon(instance, name))
            return call.ret_handle(kernel::resource_handle(kernel::Kind::Icon, static_cast<size_t>(i - image->icons.data())));
    } else if (type_id == RT_STRING_ID && IS_INTRESOURCE(name)) {
        // Strings live in blocks of sixteen: block n holds the ids 16(n-1) .. 16(n-1)+15.
        auto block = static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
        // One string in the block is enough for it to exist: id 37 gives 37 / 16 + 1 = 3, so block
        // 3 is found and its handle carries index 2.
        for (const auto& s : image->strings)
            if (block != 0 && s.id / 16 + 1u == block)
                return call.ret_handle(kernel::resource_handle(kernel::Kind::StringBlock, block - 1));
    }
    return call.ret_handle(static_cast<HRSRC>(0));
}
