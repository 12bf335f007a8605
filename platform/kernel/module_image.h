// A module as the resource compiler builds it from module/resources/ (.def, .rc): identity, exports,
// entry point, string table, dialog templates, icons and the profile entries it keeps secret.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/api/windef.h"

namespace kernel {

using EntryPoint = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR command_tail, int show);

struct ExportEntry {
    uint16_t ordinal;
    const char* name;
    FARPROC proc;
};

// A resource is named by a 16-bit id or by a text (upper case, as the compiler keeps names).
struct ResourceName {
    uint16_t id = 0;        // nonzero: named by id
    std::string text;       // otherwise: named by this text
};

struct StringResource {
    uint16_t id;
    std::string text;       // Windows-1252 bytes
};

struct DialogItemTemplate {
    int16_t x, y, cx, cy;          // dialog units
    int16_t id;                    // -1 for the usual static
    uint32_t style;                // WS_CHILD | WS_VISIBLE | ... as the script gives them
    uint32_t ex_style;
    std::string class_name;        // "BUTTON", "EDIT", "STATIC", "LISTBOX", ... or a registered class
    std::string text;              // Windows-1252; "#n" style names are kept as text
};

struct DialogTemplate {
    ResourceName name;
    uint32_t style;
    uint32_t ex_style;
    int16_t x, y, cx, cy;          // dialog units
    std::string caption;           // Windows-1252
    std::string class_name;        // empty: the dialog class
    std::string menu;              // empty: none
    uint16_t point_size = 0;       // 0: no FONT statement (the system font)
    std::string font_name;
    std::vector<DialogItemTemplate> items;
    int source_line = 0;           // where the script defines it, for messages
};

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;    // 0xAARRGGBB, row 0 at the top; alpha 0 is transparent
};

struct IconResource {
    ResourceName name;
    std::vector<IconImage> images;   // every size the icon file holds
};

// A profile entry whose value is a secret of the module (its stored password): the platform never
// shows it in the trace, and keeps a file that holds it from group and others.
struct ProfileSecret {
    const char* section;
    const char* key;
};

struct ModuleImage {
    const char* name;                // module name, e.g. "KORVANE-SCRNSAVE"
    const char* description;
    uint16_t heap_size;
    uint16_t stack_size;
    EntryPoint entry;
    std::span<const ExportEntry> exports;
    std::span<const StringResource> strings;
    std::span<const DialogTemplate> dialogs;
    std::span<const IconResource> icons;
    std::span<const ProfileSecret> profile_secrets = {};
};

}  // namespace kernel

// The module this program carries; defined by the source the resource compiler generates.
const kernel::ModuleImage& tessaring_module_image();
